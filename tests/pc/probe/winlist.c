/* Lists the top-level windows of the test PC as the programs in it see them, one JSON object a line:
 * {"hwnd", "pid", "title", "class", "visible", "layered", "transparent", "topmost", "noactivate",
 *  "x", "y", "width", "height"}. The end-to-end tests read the Windows side of a window here (a layered,
 * click-through window is a flag that X does not show). Titles are written as UTF-8. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <stdio.h>

static void put_json_text(const wchar_t* text) {
  char utf8[1024];
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
  if (length <= 0) utf8[0] = 0;
  putchar('"');
  for (const unsigned char* c = (const unsigned char*)utf8; *c; ++c) {
    if (*c == '"' || *c == '\\') {
      printf("\\%c", *c);
    } else if (*c < 0x20) {
      printf("\\u%04x", *c);
    } else {
      putchar(*c);
    }
  }
  putchar('"');
}

static BOOL CALLBACK list_window(HWND window, LPARAM unused) {
  (void)unused;
  wchar_t title[256] = {0}, class_name[256] = {0};
  GetWindowTextW(window, title, 256);
  GetClassNameW(window, class_name, 256);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  RECT rect = {0};
  GetWindowRect(window, &rect);
  printf("{\"hwnd\":%llu,\"pid\":%lu,\"title\":", (unsigned long long)(UINT_PTR)window, pid);
  put_json_text(title);
  printf(",\"class\":");
  put_json_text(class_name);
  printf(
      ",\"visible\":%s,\"layered\":%s,\"transparent\":%s,\"topmost\":%s,\"noactivate\":%s,\"x\":%ld,\"y\":%ld,"
      "\"width\":%ld,\"height\":%ld}\n",
      IsWindowVisible(window) ? "true" : "false", (ex_style & WS_EX_LAYERED) ? "true" : "false",
      (ex_style & WS_EX_TRANSPARENT) ? "true" : "false", (ex_style & WS_EX_TOPMOST) ? "true" : "false",
      (ex_style & WS_EX_NOACTIVATE) ? "true" : "false", rect.left, rect.top, rect.right - rect.left,
      rect.bottom - rect.top);
  return TRUE;
}

int main(void) {
  EnumWindows(list_window, 0);
  fflush(stdout);
  return 0;
}
