// The services and scheduled tasks of the test PC, shared by the sc, schtasks, net and PowerShell
// stand-ins. State under C:\ProgramData\VQStandIns\services, or the folder named by
// VQ_STANDIN_SERVICES (a test that wants a store of its own):
//   services.txt  one service a line: name, display name, executable path, RUNNING or STOPPED,
//                 separated by tabs; its start type is the registry's, under
//                 HKLM\SYSTEM\CurrentControlSet\Services\<name> (Start, DelayedAutostart)
//   tasks.txt     one task a line: full path, Ready or Disabled, separated by a tab
//   logon_tasks.txt  the names of the logon tasks registered through PowerShell, one a line
//   refuse.txt    names of services whose start type sc.exe refuses to change, and task paths that
//                 schtasks refuses to change, one a line; after a tab, the text schtasks prints
//   hold.txt      names of services that sc.exe config, start and stop wait on while the file names
//                 them (a change that takes long), one a line
//   calls.log     every call: the program and its arguments
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace standin {

inline std::string state_file(const char* name) {
  if (const char* own = std::getenv("VQ_STANDIN_SERVICES"); own && *own) {
    CreateDirectoryA(own, nullptr);
    return std::string(own) + "\\" + name;
  }
  CreateDirectoryA("C:\\ProgramData\\VQStandIns", nullptr);
  CreateDirectoryA("C:\\ProgramData\\VQStandIns\\services", nullptr);
  return std::string("C:\\ProgramData\\VQStandIns\\services\\") + name;
}

inline std::vector<std::vector<std::string>> read_rows(const char* name) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(state_file(name), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

// Through a staging file and a rename, as Windows keeps its services and tasks: a stand-in ended
// part way, with the program that started it, leaves the store as it was.
inline void write_rows(const char* name, const std::vector<std::vector<std::string>>& rows) {
  const std::string file = state_file(name);
  const std::string staged = file + ".new";
  {
    std::ofstream out(staged, std::ios::binary | std::ios::trunc);
    for (const auto& fields : rows) {
      for (std::size_t i = 0; i < fields.size(); ++i) out << (i ? "\t" : "") << fields[i];
      out << "\n";
    }
    if (!out.flush()) return;
  }
  MoveFileExA(staged.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
}

inline bool is_refused(const std::string& name) {
  for (const auto& row : read_rows("refuse.txt")) {
    if (!row.empty() && row[0] == name) return true;
  }
  return false;
}

// What a refusal of the name prints: the line's second field when it has one, else Windows' own text.
inline std::string refusal_text(const std::string& name) {
  for (const auto& row : read_rows("refuse.txt")) {
    if (row.size() > 1 && row[0] == name) return row[1];
  }
  return "ERROR: Access is denied.";
}

inline bool is_held(const std::string& name) {
  for (const auto& row : read_rows("hold.txt")) {
    if (!row.empty() && row[0] == name) return true;
  }
  return false;
}

// A change Windows takes long over: it waits while hold.txt names the service, two minutes at most.
inline void wait_while_held(const std::string& name) {
  constexpr int kPollMs = 50;
  constexpr int kMostMs = 120000;
  for (int waited = 0; waited < kMostMs && is_held(name); waited += kPollMs) Sleep(kPollMs);
}

inline void log_call(int argc, char** argv) {
  if (FILE* log = std::fopen(state_file("calls.log").c_str(), "a")) {
    for (int i = 0; i < argc; ++i) std::fprintf(log, i ? " %s" : "%s", argv[i]);
    std::fputs("\n", log);
    std::fclose(log);
  }
}

inline std::string service_key(const std::string& name) {
  return "SYSTEM\\CurrentControlSet\\Services\\" + name;
}

inline DWORD read_dword(const std::string& name, const char* value, DWORD fallback) {
  DWORD data = 0;
  DWORD size = sizeof(data);
  if (RegGetValueA(HKEY_LOCAL_MACHINE, service_key(name).c_str(), value, RRF_RT_REG_DWORD, nullptr, &data,
                   &size) != ERROR_SUCCESS) {
    return fallback;
  }
  return data;
}

inline void write_dword(const std::string& name, const char* value, DWORD data) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, service_key(name).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
  RegCloseKey(key);
}

inline bool same_name(const std::string& a, const std::string& b) {
  return _stricmp(a.c_str(), b.c_str()) == 0;
}

// The row of a service (names compared without case, as Windows does); -1 when unknown.
inline int find_row(const std::vector<std::vector<std::string>>& rows, const std::string& name) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].empty() && same_name(rows[i][0], name)) return static_cast<int>(i);
  }
  return -1;
}

inline void set_state(const std::string& name, const char* state) {
  auto rows = read_rows("services.txt");
  const int row = find_row(rows, name);
  if (row < 0) return;
  rows[row].resize(4);
  rows[row][3] = state;
  write_rows("services.txt", rows);
}

}  // namespace standin
