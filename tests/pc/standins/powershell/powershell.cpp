// A stand-in for Windows PowerShell: answers the machine-profile script with the facts of a gaming
// PC chosen by VQ_POWERSHELL_STANDIN (see README.md).
#include <direct.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "../services/service_store.h"
#include "analysis_answers.h"
#include "fix_commands.h"

namespace {

constexpr const char* kStateFolder = "C:\\ProgramData\\VQStandIns\\powershell";
constexpr std::string_view kProfileMarker = "Win32_PhysicalMemoryArray";

constexpr std::string_view kIntelNvidia =
    R"json({"cpu":{"Name":"13th Gen Intel(R) Core(TM) i7-13700K","Cores":16,"Threads":24,"MaxMHz":3400,"L2":24576,"L3":30720,"Socket":"LGA1700","Maker":"GenuineIntel"},"gpus":[{"Name":"Intel(R) UHD Graphics 770","Driver":"31.0.101.4502","Date":"2023-06-14"},{"Name":"NVIDIA GeForce RTX 4070","Driver":"32.0.15.6094","Date":"2024-08-14"}],"vram":[{"D":"Intel(R) UHD Graphics 770","M":134217728},{"D":"NVIDIA GeForce RTX 4070","M":12884901888}],"mem":[{"Slot":"DIMM_A2","Cap":17179869184,"Speed":6000,"Cfg":6000,"Maker":"Kingston","Part":"KF560C36-16","Type":34,"Volt":1350},{"Slot":"DIMM_B2","Cap":17179869184,"Speed":6000,"Cfg":6000,"Maker":"Kingston","Part":"KF560C36-16","Type":34,"Volt":1350}],"slots":4,"board":{"Maker":"ASUSTeK COMPUTER INC.","Product":"ROG STRIX Z790-F GAMING WIFI","Bios":"2801","BiosDate":"2024-09-20","BiosMaker":"American Megatrends Inc.","BoardVer":"Rev 1.xx"},"tpm":{"Spec":"2.0, 0, 1.59","On":true},"virt":{"Fw":true,"Hv":false},"os":{"Caption":"Microsoft Windows 11 Pro","Version":"10.0.26100","Build":"26100","Display":"24H2","Boot":"2026-12-28 18:02","PC":"ESCRITORIO-GAMER","Model":"System Product Name","Maker":"ASUS","Ram":34173042688},"disks":[{"Id":"0","Name":"Samsung SSD 990 PRO 2TB","Media":"SSD","Bus":"NVMe","Size":2000398934016,"Health":"Healthy","Fw":"4B2QJXD7","Temp":38,"Wear":1,"Hours":2210,"Letters":["C"]},{"Id":"1","Name":"CT1000MX500SSD1","Media":"SSD","Bus":"SATA","Size":1000204886016,"Health":"Healthy","Fw":"M3CR046","Temp":31,"Wear":4,"Hours":9120,"Letters":["D"]}],"vols":[{"L":"C","Size":1999599824896,"Free":812345679872,"Label":"Windows","FS":"NTFS","Type":"Fixed"},{"L":"D","Size":1000186310656,"Free":401234567168,"Label":"Juegos","FS":"NTFS","Type":"Fixed"}],"net":[{"Name":"Ethernet","Desc":"Intel(R) Ethernet Controller I226-V","Speed":"2.5 Gbps","Ndis":"802.3","Media":"802.3"},{"Name":"Wi-Fi","Desc":"Intel(R) Wi-Fi 6E AX211 160MHz","Speed":"1.2 Gbps","Ndis":"Native 802.11","Media":"Native 802.11"}]})json";

constexpr std::string_view kAmdRadeon =
    R"json({"cpu":{"Name":"AMD Ryzen 7 7800X3D 8-Core Processor           ","Cores":8,"Threads":16,"MaxMHz":4201,"L2":8192,"L3":98304,"Socket":"AM5","Maker":"AuthenticAMD"},"gpus":[{"Name":"AMD Radeon(TM) Graphics","Driver":"31.0.24033.1003","Date":"2024-05-02"},{"Name":"AMD Radeon RX 7800 XT","Driver":"32.0.12011.1036","Date":"2024-10-01"}],"vram":[{"D":"AMD Radeon(TM) Graphics","M":536870912},{"D":"AMD Radeon RX 7800 XT","M":17163091968}],"mem":[{"Slot":"DIMM 1","Cap":17179869184,"Speed":6000,"Cfg":6000,"Maker":"G Skill Intl","Part":"F5-6000J3038F16G","Type":34,"Volt":1350},{"Slot":"DIMM 1","Cap":17179869184,"Speed":6000,"Cfg":6000,"Maker":"G Skill Intl","Part":"F5-6000J3038F16G","Type":34,"Volt":1350}],"slots":4,"board":{"Maker":"Micro-Star International Co., Ltd.","Product":"MAG B650 TOMAHAWK WIFI (MS-7D75)","Bios":"1.A0","BiosDate":"2024-08-21","BiosMaker":"American Megatrends International, LLC.","BoardVer":"1.0"},"tpm":{"Spec":"2.0, 0, 1.38","On":true},"virt":{"Fw":false,"Hv":true},"os":{"Caption":"Microsoft Windows 11 Home","Version":"10.0.22631","Build":"22631","Display":"23H2","Boot":"2026-12-27 21:40","PC":"RYZEN-PC","Model":"MS-7D75","Maker":"Micro-Star International Co., Ltd.","Ram":33450496000},"disks":[{"Id":"0","Name":"WD_BLACK SN850X 2000GB","Media":"SSD","Bus":"NVMe","Size":2000398934016,"Health":"Healthy","Fw":"620281WD","Temp":44,"Wear":2,"Hours":1530,"Letters":["C","E"]}],"vols":[{"L":"C","Size":999653638144,"Free":402653184000,"Label":"","FS":"NTFS","Type":"Fixed"},{"L":"E","Size":1000186310656,"Free":550000000000,"Label":"Juegos","FS":"NTFS","Type":"Fixed"}],"net":[{"Name":"Ethernet","Desc":"Realtek Gaming 2.5GbE Family Controller","Speed":"1 Gbps","Ndis":"802.3","Media":"802.3"}]})json";

constexpr std::string_view kMistyped =
    R"json({"cpu":{"Name":7800,"Cores":"ocho","Threads":null,"MaxMHz":"4.2 GHz","L2":[],"L3":{},"Socket":5,"Maker":false},"gpus":{"Name":"NVIDIA GeForce RTX 3060","Driver":31,"Date":20240101},"vram":"12 GB","mem":[{"Slot":1,"Cap":"17179869184","Speed":"3200","Cfg":3200.0,"Maker":null,"Part":7,"Type":"26","Volt":"1.35"},"DIMM2",null],"slots":"cuatro","board":["ASUS","PRIME"],"tpm":{"Spec":2.0,"On":"yes"},"virt":"on","os":{"Caption":11,"Version":10,"Build":22631,"Display":null,"Boot":false,"PC":["x"],"Model":{},"Maker":0,"Ram":"16 GB"},"disks":[{"Id":0,"Name":42,"Media":4,"Bus":17,"Size":"1 TB","Health":0,"Fw":null,"Temp":"38 C","Wear":"bajo","Hours":-1,"Letters":"C"},7],"vols":{"L":"C","Size":"x"},"net":[{"Name":null,"Desc":0,"Speed":1000000000,"Ndis":14,"Media":null}]})json";

// PowerShell ran, but every hardware query of Windows failed: each field is left empty.
constexpr std::string_view kQueriesFailed =
    R"json({"cpu":{"Name":"","Cores":null,"Threads":null,"MaxMHz":null,"L2":null,"L3":null,"Socket":"","Maker":""},"gpus":null,"vram":null,"mem":null,"slots":null,"board":{"Maker":"","Product":"","Bios":"","BiosDate":null,"BiosMaker":"","BoardVer":""},"tpm":{"Spec":"","On":null},"virt":{"Fw":null,"Hv":null},"os":{"Caption":"","Version":"","Build":"","Display":"","Boot":null,"PC":"","Model":"","Maker":"","Ram":0},"disks":null,"vols":null,"net":null})json";

constexpr std::string_view kGarbage =
    "WARNING: Get-CimInstance : Acceso denegado.\r\n{\"cpu\": {\"Name\": \"Intel\"";

std::string state_path(const char* file) {
  _mkdir("C:\\ProgramData\\VQStandIns");
  _mkdir(kStateFolder);
  return std::string(kStateFolder) + "\\" + file;
}

std::string chosen_pc() {
  if (const char* chosen = std::getenv("VQ_POWERSHELL_STANDIN"); chosen && *chosen) return chosen;
  std::ifstream in(state_path("pc.txt"));
  std::string line;
  if (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) return line;
  }
  return "intel-nvidia";
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The script of -EncodedCommand: Base64 of UTF-16LE, kept here as its low bytes (the script is ASCII).
std::string decoded_script(std::string_view encoded) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : encoded) {
    const int value = base64_value(c);
    if (value < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  std::string script;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) script.push_back(bytes[i]);
  return script;
}

void log_call(int argc, char** argv, const std::string& script) {
  if (FILE* log = std::fopen(state_path("calls.log").c_str(), "a")) {
    bool skip_next = false;
    for (int i = 1; i < argc; ++i) {
      if (skip_next) {
        skip_next = false;
        continue;
      }
      std::fprintf(log, "%s ", argv[i]);
      skip_next = _stricmp(argv[i], "-EncodedCommand") == 0;
    }
    const std::size_t line_end = script.find('\n');
    std::fprintf(log, "| %s\n",
                 script.substr(0, line_end == std::string::npos ? script.size() : line_end).c_str());
    std::fclose(log);
  }
}

// The service snapshot of Windows ligero, from the store the sc and schtasks stand-ins keep.
constexpr std::string_view kServiceSnapshotMarker = "Win32_Service";
constexpr std::string_view kRestorePointQueryMarker = "Get-ComputerRestorePoint";
constexpr std::string_view kRestorePointCreateMarker = "Checkpoint-Computer";

std::string json_text(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

std::string start_mode(const std::string& name) {
  switch (standin::read_dword(name, "Start", 3)) {
    case 2:
      return "Auto";
    case 4:
      return "Disabled";
    default:
      return "Manual";
  }
}

std::string quoted_task(const std::string& path) {
  std::string out = "'";
  for (const char c : path) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out + "'";
}

// snapshot.txt: a line "wait N" makes the snapshot take N seconds (Windows busy listing its services).
std::string service_snapshot(const std::string& script) {
  for (const auto& row : standin::read_rows("snapshot.txt")) {
    if (row[0].rfind("wait ", 0) == 0) Sleep(static_cast<DWORD>(std::atoi(row[0].c_str() + 5)) * 1000);
  }
  std::string out = "{\"svc\":[";
  bool first = true;
  for (const auto& row : standin::read_rows("services.txt")) {
    if (!first) out += ",";
    first = false;
    const std::string state = row.size() > 3 && row[3] == "RUNNING" ? "Running" : "Stopped";
    out += "{\"n\":" + json_text(row[0]) + ",\"d\":" + json_text(row.size() > 1 ? row[1] : "") +
           ",\"m\":" + json_text(start_mode(row[0])) + ",\"s\":" + json_text(state) +
           ",\"p\":" + json_text(row.size() > 2 ? row[2] : "") + "}";
  }
  out += "],\"tasks\":[";
  first = true;
  for (const auto& row : standin::read_rows("tasks.txt")) {
    if (script.find(quoted_task(row[0])) == std::string::npos) continue;
    if (!first) out += ",";
    first = false;
    out += "{\"id\":" + json_text(row[0]) + ",\"st\":" + json_text(row.size() > 1 ? row[1] : "Ready") + "}";
  }
  return out + "]}";
}

// restorepoint.txt: "when<TAB>age in minutes<TAB>description" of the newest point; none: no point.
// A line "wait N" before it makes the query take N seconds; "fail TEXT" makes Windows refuse the
// list with TEXT, and "silent" makes PowerShell print nothing (it failed or ran past its limit).
// checkpoint.txt: the failure text of Checkpoint-Computer, and a first line "wait N" that makes it
// take N seconds.
std::string restore_point_query() {
  for (const auto& row : standin::read_rows("restorepoint.txt")) {
    if (row[0].rfind("wait ", 0) == 0) {
      Sleep(static_cast<DWORD>(std::atoi(row[0].c_str() + 5)) * 1000);
    } else if (row[0].rfind("fail ", 0) == 0) {
      return "{\"err\":" + json_text(row[0].substr(5)) + "}";
    } else if (row[0] == "silent") {
      return "";
    } else if (row.size() >= 3) {
      return "{\"when\":" + json_text(row[0]) + ",\"age_min\":" + row[1] + ",\"desc\":" + json_text(row[2]) +
             "}";
    }
  }
  return "{}";
}

std::string restore_point_create() {
  std::string failure;
  for (const auto& row : standin::read_rows("checkpoint.txt")) {
    if (row[0].rfind("wait ", 0) == 0) {
      Sleep(static_cast<DWORD>(std::atoi(row[0].c_str() + 5)) * 1000);
    } else {
      failure = row[0];
    }
  }
  if (!failure.empty()) return "{\"ok\":false,\"err\":" + json_text(failure) + "}";
  standin::write_rows("restorepoint.txt", {{"2026-12-29 05:00", "0", "VQ Control - antes de optimizar"}});
  return "{\"ok\":true}";
}

// Register-ScheduledTask -TaskName '<name>': the logon task that schtasks /Query then finds, or, for a
// name in the services store's refuse.txt, Windows' refusal (exit code 1).
std::optional<int> register_logon_task(const std::string& script) {
  constexpr std::string_view kMarker = "Register-ScheduledTask -TaskName '";
  const std::size_t at = script.find(kMarker);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + kMarker.size();
  const std::string name = script.substr(from, script.find('\'', from) - from);
  if (standin::is_refused(name)) {
    std::puts("Register-ScheduledTask : Access is denied.");
    return 1;
  }
  auto rows = standin::read_rows("logon_tasks.txt");
  for (const auto& row : rows) {
    if (row[0] == name) return 0;
  }
  rows.push_back({name});
  standin::write_rows("logon_tasks.txt", rows);
  return 0;
}

// A second line "wait N" of pc.txt makes the machine-profile script take N seconds, as a PC whose
// Windows answers slowly.
void wait_as_the_profile_script() {
  std::ifstream in(state_path("pc.txt"));
  std::string line;
  if (!std::getline(in, line) || !std::getline(in, line)) return;
  if (line.rfind("wait ", 0) == 0) Sleep(static_cast<DWORD>(std::atoi(line.c_str() + 5)) * 1000);
}

std::string_view answer_of(const std::string& pc) {
  if (pc == "amd-radeon") return kAmdRadeon;
  if (pc == "mistyped") return kMistyped;
  if (pc == "garbage") return kGarbage;
  if (pc == "queries-failed") return kQueriesFailed;
  if (pc == "silent") return {};
  return kIntelNvidia;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script;
  for (int i = 1; i + 1 < argc; ++i) {
    if (_stricmp(argv[i], "-EncodedCommand") == 0) script = decoded_script(argv[i + 1]);
    if (_stricmp(argv[i], "-Command") == 0) script = argv[i + 1];
  }
  log_call(argc, argv, script);
  // The fixes' commands change and read one store of policies and exclusions; the PC without Defender
  // refuses Defender's, as the analysis' answers say.
  if (chosen_pc() != "no-defender") {
    if (const auto code = answer_fix_command()) return *code;
  }
  if (const auto answer = analysis_answer(chosen_pc(), script)) {
    std::fwrite(answer->text.data(), 1, answer->text.size(), stdout);
    return answer->code;
  }
  if (const auto registered = register_logon_task(script)) return *registered;
  std::string machine_answer;
  if (script.find(kServiceSnapshotMarker) != std::string::npos) machine_answer = service_snapshot(script);
  if (script.find(kRestorePointQueryMarker) != std::string::npos) machine_answer = restore_point_query();
  if (script.find(kRestorePointCreateMarker) != std::string::npos) machine_answer = restore_point_create();
  if (!machine_answer.empty()) {
    std::fwrite(machine_answer.data(), 1, machine_answer.size(), stdout);
    std::fputs("\r\n", stdout);
    return 0;
  }
  if (script.find(kProfileMarker) == std::string::npos) return 0;
  wait_as_the_profile_script();
  const std::string_view answer = answer_of(chosen_pc());
  std::fwrite(answer.data(), 1, answer.size(), stdout);
  if (!answer.empty()) std::fputs("\r\n", stdout);
  return 0;
}
