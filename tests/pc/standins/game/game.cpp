// Stands in for the game on the test PC: a process named cod25-cod.exe with one visible window that
// keeps repainting, until its window is closed or, with --seconds N, after N seconds; with
// --close-seconds N a close asked of its window takes N seconds, as an app that saves its work first.
// Starts and ends are appended to game.log beside the executable.
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT_PTR kEndTimer = 2;
constexpr UINT kFramePeriodMs = 16;
unsigned long g_frame = 0;
unsigned g_close_seconds = 0;

void log_line(const char* text) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring log(path, n);
  log = log.substr(0, log.find_last_of(L"\\/") + 1) + L"game.log";
  if (FILE* f = _wfopen(log.c_str(), L"ab")) {
    std::fprintf(f, "%lu %s\n", GetCurrentProcessId(), text);
    std::fclose(f);
  }
}

// A dark scene with a bar that sweeps across it, so a screenshot shows the game is alive.
void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT area;
  GetClientRect(window, &area);
  HBRUSH ground = CreateSolidBrush(RGB(24, 30, 26));
  FillRect(dc, &area, ground);
  DeleteObject(ground);
  const int width = area.right - area.left;
  const int x = width > 0 ? static_cast<int>(g_frame * 6 % static_cast<unsigned long>(width)) : 0;
  RECT bar{x, area.bottom - 40, x + 60, area.bottom - 20};
  HBRUSH amber = CreateSolidBrush(RGB(255, 182, 39));
  FillRect(dc, &bar, amber);
  DeleteObject(amber);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(237, 243, 236));
  wchar_t text[64];
  std::swprintf(text, 64, L"Partida en curso — cuadro %lu", g_frame);
  TextOutW(dc, 24, 24, text, static_cast<int>(std::wcslen(text)));
  EndPaint(window, &ps);
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == kEndTimer) {
        DestroyWindow(window);
      } else {
        ++g_frame;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_CLOSE:
      if (g_close_seconds == 0) break;
      SetTimer(window, kEndTimer, g_close_seconds * 1000, nullptr);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The number after the option `name` on the command line, or 0.
unsigned seconds_argument(const wchar_t* name) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  unsigned seconds = 0;
  for (int i = 1; argv && i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], name) == 0)
      seconds = static_cast<unsigned>(std::wcstoul(argv[i + 1], nullptr, 10));
  }
  LocalFree(argv);
  return seconds;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  log_line("start");
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = L"VQStandInGame";
  RegisterClassW(&window_class);
  HWND window =
      CreateWindowExW(0, window_class.lpszClassName, L"Call of Duty\u00AE", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      80, 60, 960, 540, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SetTimer(window, kFrameTimer, kFramePeriodMs, nullptr);
  if (const unsigned seconds = seconds_argument(L"--seconds"))
    SetTimer(window, kEndTimer, seconds * 1000, nullptr);
  g_close_seconds = seconds_argument(L"--close-seconds");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  log_line("end");
  return 0;
}
