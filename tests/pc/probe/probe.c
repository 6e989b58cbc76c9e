/* A tiny Windows program with the edges of vqcontrol.exe, for checking the test PC and the end-to-end
 * harness themselves (tests/e2e/run uses it when there is no product build to drive).
 *
 * Like the product it takes the first port from --port N and tries twenty ports from there, writes
 * data\instancia.json {port, pid, version} beside itself, hands over to a copy that already answers
 * on the recorded port (GET / holding "VQ Control", then GET /api/show), serves a page holding the
 * session token, answers 403 to a POST without it, shows a tray icon and a click-through layered text
 * window, switches that window with the hotkey Ctrl+Shift+L, and ends on POST /api/quit with code 0,
 * removing instancia.json. It is no part of the product. */
#define WIN32_LEAN_AND_MEAN
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define VERSION "2.3.107"
/* tray_proc hands this message to the default handler, so clicks on the icon do nothing. */
#define WM_TRAY (WM_APP + 1)

/* The token and both paths are filled in by WinMain before it starts any thread and only read
   afterwards, so they need no lock. The token is 32 hex digits and a terminator. */
static char g_token[33];
static char g_data_dir[MAX_PATH];
static char g_instance_file[MAX_PATH];
/* Created after the server thread starts, so an early GET /api/probe can find it still NULL and
   reports "layered":false. */
static HWND g_layered;
/* Raised on the server thread and the hotkey thread respectively, hence the interlocked
   increments. */
static volatile LONG g_shows;
static volatile LONG g_hotkeys;

/* Opens and closes the file for each line, so what is logged is already written when ExitProcess
   ends the program. It needs data_paths to have run, and a file that cannot be opened just loses
   the line. */
static void log_line(const char* text) {
  char path[MAX_PATH];
  snprintf(path, sizeof path, "%s\\probe.log", g_data_dir);
  FILE* file = fopen(path, "a");
  if (file) {
    fprintf(file, "%s\n", text);
    fclose(file);
  }
}

static void make_token(void) {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  srand((unsigned)(counter.QuadPart ^ GetCurrentProcessId()));
  for (int i = 0; i < 32; ++i) g_token[i] = "0123456789abcdef"[rand() % 16];
  g_token[32] = 0;
}

/* Cuts the program's own path at the last backslash and appends the folder: C:\x\probe.exe gives
   C:\x\data. A folder that already exists only makes CreateDirectoryA fail, which changes nothing
   here. */
static void data_paths(void) {
  GetModuleFileNameA(NULL, g_data_dir, MAX_PATH);
  char* slash = strrchr(g_data_dir, '\\');
  if (slash) *slash = 0;
  strncat(g_data_dir, "\\data", MAX_PATH - strlen(g_data_dir) - 1);
  CreateDirectoryA(g_data_dir, NULL);
  snprintf(g_instance_file, sizeof g_instance_file, "%s\\instancia.json", g_data_dir);
}

/* GET path from 127.0.0.1:port; the whole reply, or NULL when nobody answers. */
static char* ask(int port, const char* path) {
  /* Needs WSAStartup to have run. The caller frees the reply; a peer that accepts but sends
     nothing gives an empty string, not NULL. */
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in address = {0};
  address.sin_family = AF_INET;
  address.sin_port = htons((u_short)port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, (struct sockaddr*)&address, sizeof address) != 0) {
    closesocket(s);
    return NULL;
  }
  /* Two seconds for each receive, so a silent program on the recorded port cannot hold up the
     start for good. */
  DWORD timeout = 2000;
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeout, sizeof timeout);
  char request[256];
  int length = snprintf(request, sizeof request, "GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n", path);
  send(s, request, length, 0);
  size_t size = 0;
  /* One zeroed byte more than the loop may fill, so the reply is always a terminated string for
     strstr. */
  char* reply = calloc(65537, 1);
  int got;
  while (size < 65536 && (got = recv(s, reply + size, (int)(65536 - size), 0)) > 0) size += (size_t)got;
  closesocket(s);
  return reply;
}

/* Must run before this copy writes its own record, which would replace the port of the one already
   running. Returns 1 when that copy was asked to show itself and this one should end. */
static int handed_over(void) {
  FILE* file = fopen(g_instance_file, "rb");
  if (!file) return 0;
  char text[512] = {0};
  fread(text, 1, sizeof text - 1, file);
  fclose(file);
  const char* port_key = strstr(text, "\"port\":");
  if (!port_key) return 0;
  /* Seven characters skip the key and its colon; atoi then stops at the comma, so
     "port":8765,"pid" gives 8765. */
  int port = atoi(port_key + 7);
  char* home = ask(port, "/");
  /* The record outlives a copy that ended without quit(), and another program may hold that port
     by now, so an answer alone is not enough: the page must carry the name. */
  int running = home && strstr(home, "VQ Control");
  free(home);
  if (!running) return 0;
  free(ask(port, "/api/show"));
  return 1;
}

/* The length comes from strlen, so a body must be terminated text. A status other than 200 or 403
   is worded "Not Found". */
static void send_reply(SOCKET s, int status, const char* type, const char* body) {
  char head[256];
  const char* reason = status == 200 ? "OK" : status == 403 ? "Forbidden" : "Not Found";
  int length = snprintf(head, sizeof head,
                        "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %u\r\nConnection: close\r\n\r\n",
                        status, reason, type, (unsigned)strlen(body));
  send(s, head, length, 0);
  send(s, body, (int)strlen(body), 0);
}

static int has_token(const char* request) {
  char expected[64];
  snprintf(expected, sizeof expected, "x-token: %s", g_token);
  /* Each step looks for the next line end first, so the request line itself is never compared.
     Letter case is ignored because header names may arrive in any case. */
  for (const char* line = request; (line = strstr(line, "\r\n")) != NULL;) {
    line += 2;
    if (_strnicmp(line, expected, strlen(expected)) == 0) return 1;
  }
  return 0;
}

/* Runs on the server thread and does not return. The record goes first, so a copy started
   meanwhile does not find this one; the pause gives the reply time to leave before ExitProcess
   ends every thread. */
static void quit(void) {
  DeleteFileA(g_instance_file);
  log_line("exit");
  Sleep(200);
  ExitProcess(0);
}

/* Takes one connection at a time; others wait in the listen backlog until the current one is
   closed. */
static void serve(SOCKET listener) {
  for (;;) {
    SOCKET s = accept(listener, NULL, NULL);
    if (s == INVALID_SOCKET) continue;
    char request[8192] = {0};
    int size = 0, got;
    /* Reads up to the blank line that ends the headers, or until the peer stops or the buffer is
       full. The last byte stays zero so that strstr has an end to find. */
    while (size < (int)sizeof request - 1 && !strstr(request, "\r\n\r\n") &&
           (got = recv(s, request + size, (int)sizeof request - 1 - size, 0)) > 0)
      size += got;
    char method[8] = {0}, path[512] = {0};
    sscanf(request, "%7s %511s", method, path);
    /* Drops the query, so "/?a=1" is matched as "/". */
    char* query = strchr(path, '?');
    if (query) *query = 0;
    if (strcmp(method, "POST") == 0) {
      /* The token is checked before the path, so a POST to an unknown path without it gets 403,
         and with it the pending answer, never 404. */
      if (!has_token(request)) {
        send_reply(s, 403, "application/json", "{\"ok\":false,\"msg\":\"token\"}");
      } else if (strcmp(path, "/api/quit") == 0) {
        send_reply(s, 200, "application/json", "{\"ok\":true}");
        /* Closed here because quit() never comes back to the close at the end of the loop. */
        closesocket(s);
        quit();
      } else {
        send_reply(s, 200, "application/json", "{\"ok\":false,\"pending\":true}");
      }
    } else if (strcmp(path, "/") == 0 || strcmp(path, "/index.html") == 0) {
      char page[1024];
      snprintf(page, sizeof page,
               "<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"vq-token\" content=\"%s\">"
               "<title>VQ Control</title></head>"
               "<body style=\"background:#111814;color:#EDF3EC;font-family:sans-serif\">"
               "<h1>VQ Control</h1><p>v" VERSION " (probe)</p></body></html>",
               g_token);
      send_reply(s, 200, "text/html; charset=utf-8", page);
    } else if (strcmp(path, "/api/show") == 0) {
      InterlockedIncrement(&g_shows);
      log_line("show");
      send_reply(s, 200, "application/json", "{\"ok\":true}");
    } else if (strcmp(path, "/api/probe") == 0) {
      char body[128];
      snprintf(body, sizeof body, "{\"shows\":%ld,\"hotkeys\":%ld,\"layered\":%s}", g_shows, g_hotkeys,
               IsWindowVisible(g_layered) ? "true" : "false");
      send_reply(s, 200, "application/json", body);
    } else {
      send_reply(s, 404, "text/plain", "no encontrado");
    }
    closesocket(s);
  }
}

static DWORD WINAPI server_thread(LPVOID listener) {
  serve((SOCKET)(UINT_PTR)listener);
  return 0;
}

static DWORD WINAPI hotkey_thread(LPVOID unused) {
  (void)unused;
  MSG message;
  /* Wine 8.0's wineserver crashes when a hotkey registered by a thread without a message queue is
   * pressed; a look at the queue makes one. VQ_PROBE_HOTKEY=noqueue leaves it out, to show the crash. */
  const char* mode = getenv("VQ_PROBE_HOTKEY");
  if (!mode || strcmp(mode, "noqueue") != 0) PeekMessageW(&message, NULL, 0, 0, PM_NOREMOVE);
  /* With no window given, WM_HOTKEY goes to the queue of the registering thread, so this call and
     the loop below must stay on one thread. MOD_NOREPEAT keeps a held key from switching the
     window over and over. */
  if (!RegisterHotKey(NULL, 0xA11, MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, 'L')) {
    log_line("hotkey not registered");
    return 1;
  }
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    if (message.message == WM_HOTKEY) {
      InterlockedIncrement(&g_hotkeys);
      log_line("hotkey");
      /* Shown without activation, so the program in front keeps the focus. The window belongs to
         the main thread, whose message loop has to be running for this to take effect. */
      ShowWindow(g_layered, IsWindowVisible(g_layered) ? SW_HIDE : SW_SHOWNOACTIVATE);
    }
  }
  return 0;
}

static LRESULT CALLBACK layered_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PAINT) {
    /* BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT. */
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    HBRUSH background = CreateSolidBrush(RGB(0x11, 0x18, 0x14));
    FillRect(dc, &area, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xB6, 0x27));
    HFONT font = CreateFontW(28, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Segoe UI");
    HGDIOBJ old = SelectObject(dc, font);
    DrawTextW(dc, L"VQ Control  144 FPS", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    /* A font must not be deleted while selected into a device context, so the old one goes back
       first. */
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

static LRESULT CALLBACK tray_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)previous;
  (void)command_line;
  (void)show;
  data_paths();
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  if (handed_over()) return 0;

  int first_port = 8765;
  /* The bound leaves room for a value, so a trailing --port with nothing after it is ignored and
     8765 stands. */
  for (int i = 1; i + 1 < __argc; ++i)
    if (strcmp(__argv[i], "--port") == 0) {
      first_port = atoi(__argv[i + 1]);
      break;
    }
  make_token();
  SOCKET listener = INVALID_SOCKET;
  int port = first_port;
  /* From 8765 this tries 8765 to 8784. The break leaves port at the number that worked, which is
     the one recorded below. */
  for (; port < first_port + 20; ++port) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address = {0};
    address.sin_family = AF_INET;
    address.sin_port = htons((u_short)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, (struct sockaddr*)&address, sizeof address) == 0 && listen(listener, 128) == 0) break;
    closesocket(listener);
    listener = INVALID_SOCKET;
  }
  if (listener == INVALID_SOCKET) return 0;
  /* Written only once the socket listens: a second copy that reads it can connect at once, even
     before the server thread accepts. */
  FILE* record = fopen(g_instance_file, "wb");
  if (record) {
    fprintf(record, "{\"port\":%d,\"pid\":%lu,\"version\":\"" VERSION "\"}", port, GetCurrentProcessId());
    fclose(record);
  }
  CreateThread(NULL, 0, server_thread, (LPVOID)(UINT_PTR)listener, 0, NULL);

  WNDCLASSW layered_class = {0};
  layered_class.lpfnWndProc = layered_proc;
  layered_class.hInstance = instance;
  layered_class.lpszClassName = L"VQProbeLayered";
  RegisterClassW(&layered_class);
  /* Layered and transparent together let mouse clicks through to what lies beneath; the
     tool-window style keeps it off the taskbar. */
  g_layered = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                                  WS_EX_NOACTIVATE,
                              L"VQProbeLayered", L"VQ Control Overlay", WS_POPUP, 40, 40, 360, 60, NULL, NULL,
                              instance, NULL);
  /* A layered window stays invisible until its attributes are set. 230 of 255 is about 90% opaque. */
  SetLayeredWindowAttributes(g_layered, 0, 230, LWA_ALPHA);
  ShowWindow(g_layered, SW_SHOWNOACTIVATE);

  WNDCLASSW tray_class = {0};
  tray_class.lpfnWndProc = tray_proc;
  tray_class.hInstance = instance;
  tray_class.lpszClassName = L"VQ Control";
  RegisterClassW(&tray_class);
  /* Never shown; it exists to own the tray icon and receive its messages. */
  HWND tray_window = CreateWindowExW(0, L"VQ Control", L"VQ Control", 0, 0, 0, 0, 0, NULL, NULL, instance, NULL);
  NOTIFYICONDATAW icon = {0};
  icon.cbSize = sizeof icon;
  icon.hWnd = tray_window;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  icon.uCallbackMessage = WM_TRAY;
  icon.hIcon = LoadIconW(NULL, (LPCWSTR)IDI_APPLICATION);
  wcscpy(icon.szTip, L"VQ Control v" VERSION);
  Shell_NotifyIconW(NIM_ADD, &icon);

  /* Started after g_layered exists, since the hotkey acts on that window. */
  CreateThread(NULL, 0, hotkey_thread, NULL, 0, NULL);
  log_line("serving");
  MSG message;
  /* Serves the painting of the layered window. Nothing here posts a quit message, so the program
     normally ends through quit() on the server thread. */
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
