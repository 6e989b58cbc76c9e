// Stands in for another program of the PC that holds a file open: `filelock.exe PATH SECONDS` opens
// PATH for reading, sharing only reading, so that the file can be neither renamed nor deleted, prints
// "locked" once it holds it, and lets go after SECONDS (or when it is ended). `filelock.exe PATH SECONDS
// alone` shares nothing, so that no other program can even read it. It exits with 1 when the file
// cannot be opened.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: filelock PATH SECONDS\n", stderr);
    return 2;
  }
  const bool alone = argc > 3 && std::wcscmp(argv[3], L"alone") == 0;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, alone ? 0 : FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "filelock: cannot open the file (error %lu)\n", GetLastError());
    return 1;
  }
  std::puts("locked");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000);
  CloseHandle(file);
  return 0;
}
