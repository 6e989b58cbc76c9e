// QoS policies live under HKLM\SOFTWARE\Policies\Microsoft\Windows\QoS\<name>, so that `reg delete`
// removes them as it does on Windows; Defender's exclusions are the values of
// HKLM\SOFTWARE\Microsoft\Windows Defender\Exclusions\Paths. VQ_POWERSHELL_REFUSE=1, or a first line
// "refuse" in C:\ProgramData\VQStandIns\powershell\fixes.txt, refuses every change as Windows does
// without administrator rights. As Windows PowerShell does, it reads its command line as UTF-16 and
// prints to a pipe in the console's code page unless the script asked for UTF-8.
#include "fix_commands.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kQosKey = L"SOFTWARE\\Policies\\Microsoft\\Windows\\QoS";
constexpr const wchar_t* kExclusionsKey = L"SOFTWARE\\Microsoft\\Windows Defender\\Exclusions\\Paths";

std::wstring wide(const std::string& text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), units);
  return out;
}

std::string narrow(const std::wstring& text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr,
                      nullptr);
  return out;
}

// Every single-quoted argument that follows `option` in the script, quotes undoubled.
std::vector<std::string> quoted_after(const std::string& script, const std::string& option) {
  std::vector<std::string> found;
  for (std::size_t at = script.find(option); at != std::string::npos; at = script.find(option, at + 1)) {
    std::size_t i = script.find('\'', at + option.size());
    if (i == std::string::npos) break;
    std::string text;
    for (++i; i < script.size(); ++i) {
      if (script[i] == '\'') {
        if (i + 1 < script.size() && script[i + 1] == '\'') {
          text.push_back('\'');
          ++i;
          continue;
        }
        break;
      }
      text.push_back(script[i]);
    }
    found.push_back(text);
  }
  return found;
}

bool refusing() {
  if (const char* refuse = std::getenv("VQ_POWERSHELL_REFUSE"); refuse && *refuse == '1') return true;
  std::ifstream in("C:\\ProgramData\\VQStandIns\\powershell\\fixes.txt");
  std::string line;
  return std::getline(in, line) && line.rfind("refuse", 0) == 0;
}

void set_text(HKEY key, const wchar_t* name, const std::wstring& text) {
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void make_policy(const std::string& name, const std::string& exe) {
  HKEY key = nullptr;
  const std::wstring path = std::wstring(kQosKey) + L"\\" + wide(name);
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  set_text(key, L"Version", L"1.0");
  set_text(key, L"Application Name", wide(exe));
  set_text(key, L"Protocol", L"UDP");
  set_text(key, L"DSCP Value", L"46");
  set_text(key, L"Throttle Rate", L"-1");
  RegCloseKey(key);
}

void remove_policy(const std::string& name) {
  const std::wstring path = std::wstring(kQosKey) + L"\\" + wide(name);
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_64KEY, 0);
}

std::vector<std::string> exclusions() {
  std::vector<std::string> paths;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kExclusionsKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
      ERROR_SUCCESS) {
    return paths;
  }
  wchar_t name[1024];
  for (DWORD index = 0;; ++index) {
    DWORD length = 1024;
    if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    paths.push_back(narrow(std::wstring(name, length)));
  }
  RegCloseKey(key);
  return paths;
}

void set_exclusion(const std::string& path, bool add) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kExclusionsKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (add) {
    const DWORD zero = 0;
    RegSetValueExW(key, wide(path).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
  } else {
    RegDeleteValueW(key, wide(path).c_str());
  }
  RegCloseKey(key);
}

bool has(const std::string& script, const char* word) { return script.find(word) != std::string::npos; }

// A console starts in the system's OEM code page (850 on a Spanish Windows).
constexpr UINT kConsoleCodePage = CP_OEMCP;

// One line of output, in the code page the script left the console in.
void print_line(const std::string& script, const std::string& text) {
  std::string line = text;
  if (!has(script, "[Console]::OutputEncoding=[System.Text.Encoding]::UTF8")) {
    const std::wstring units = wide(text);
    const int bytes = WideCharToMultiByte(kConsoleCodePage, 0, units.data(), static_cast<int>(units.size()),
                                          nullptr, 0, nullptr, nullptr);
    line.assign(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(kConsoleCodePage, 0, units.data(), static_cast<int>(units.size()), line.data(), bytes,
                        nullptr, nullptr);
  }
  std::printf("%s\r\n", line.c_str());
}

// The script after -Command, from the command line as Windows passes it.
std::string command_script() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::string script;
  for (int i = 1; args != nullptr && i + 1 < count; ++i) {
    if (_wcsicmp(args[i], L"-Command") == 0) script = narrow(args[i + 1]);
  }
  LocalFree(args);
  return script;
}

int refused() {
  std::fputs("Acceso denegado.\r\n", stdout);
  return 1;
}

}  // namespace

std::vector<std::string> qos_policies() {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kQosKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return names;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(narrow(std::wstring(name, length)));
  }
  RegCloseKey(key);
  return names;
}

unsigned long msi_supported(const std::string& key) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, wide(key).c_str(), L"MSISupported",
                   RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY, nullptr, &value, &size) != ERROR_SUCCESS) {
    return 0;
  }
  return value;
}

std::optional<int> answer_fix_command() {
  const std::string script = command_script();
  if (script.empty()) return std::nullopt;
  if (has(script, "Get-MpPreference")) {
    // The PC comes with one exclusion of its own.
    print_line(script, "C:\\Juegos\\Steam");
    for (const std::string& path : exclusions()) print_line(script, path);
    return 0;
  }
  const bool changes = has(script, "New-NetQosPolicy") || has(script, "Remove-NetQosPolicy") ||
                       has(script, "Add-MpPreference") || has(script, "Remove-MpPreference");
  if (!changes) return std::nullopt;
  if (refusing()) return refused();
  if (has(script, "New-NetQosPolicy")) {
    const std::vector<std::string> names = quoted_after(script, "New-NetQosPolicy -Name");
    const std::vector<std::string> exes = quoted_after(script, "-AppPathNameMatchCondition");
    for (std::size_t i = 0; i < names.size() && i < exes.size(); ++i) {
      remove_policy(names[i]);
      make_policy(names[i], exes[i]);
    }
    return 0;
  }
  for (const std::string& name : quoted_after(script, "Remove-NetQosPolicy -Name")) remove_policy(name);
  for (const std::string& path : quoted_after(script, "Add-MpPreference -ExclusionPath"))
    set_exclusion(path, true);
  for (const std::string& path : quoted_after(script, "Remove-MpPreference -ExclusionPath"))
    set_exclusion(path, false);
  return 0;
}
