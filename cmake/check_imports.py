#!/usr/bin/env python3
"""The installed vqcontrol.exe imports only DLLs that every Windows 10 and 11 has in System32.

A DLL of the toolchain (libstdc++, libgcc, winpthread) or of anything else would be missing on a
player's PC, where the program is one file and a folder of pages. Run after the install:
    python3 cmake/check_imports.py [EXE]
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OBJDUMP = "x86_64-w64-mingw32-objdump"

# The system's own DLLs the program may link against, in lower case.
ALLOWED = {
    "advapi32.dll", "bcrypt.dll", "cfgmgr32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll",
    "d3d11.dll", "dbghelp.dll", "dwmapi.dll", "dxgi.dll", "gdi32.dll", "gdiplus.dll", "hid.dll",
    "iphlpapi.dll", "kernel32.dll", "msvcrt.dll", "mswsock.dll", "ntdll.dll", "ole32.dll",
    "oleaut32.dll", "pdh.dll", "powrprof.dll", "psapi.dll", "setupapi.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "uxtheme.dll", "version.dll", "winhttp.dll", "winmm.dll",
    "ws2_32.dll", "wtsapi32.dll", "api-ms-win-core-winrt-l1-1-0.dll",
    "api-ms-win-core-winrt-string-l1-1-0.dll", "api-ms-win-core-winrt-error-l1-1-0.dll",
}


def imported_dlls(exe: pathlib.Path) -> list[str]:
    dump = subprocess.run([OBJDUMP, "-p", str(exe)], check=True, capture_output=True, text=True).stdout
    return sorted({name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)})


def main() -> int:
    exe = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/VQControl/vqcontrol.exe"
    if not exe.is_file():
        print(f"check_imports: {exe} is not built", file=sys.stderr)
        return 1
    dlls = imported_dlls(exe)
    if not dlls:
        print(f"check_imports: {exe} shows no import table", file=sys.stderr)
        return 1
    foreign = [dll for dll in dlls if dll not in ALLOWED]
    for dll in foreign:
        print(f"check_imports: {exe.name} imports {dll}, which Windows does not have", file=sys.stderr)
    return 1 if foreign else 0


if __name__ == "__main__":
    sys.exit(main())
