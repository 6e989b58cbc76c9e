// The analysis probe gets the facts of the chosen PC, with a disk for every drive letter it asks
// about; the checks' queries get that PC's adapters and devices. "silent" and "garbage" answer the
// probe as they answer the machine profile; "no-defender" refuses the Defender query.
#include "analysis_answers.h"

#include <string_view>

#include "fix_commands.h"

namespace {

constexpr std::string_view kProbeMarker = "Confirm-SecureBootUEFI";

constexpr std::string_view kIntelNvidiaProbe =
    R"json({"secureboot":true,"tpm":{"IsEnabled_InitialValue":true,"IsActivated_InitialValue":true,"SpecVersion":"2.0, 0, 1.59"},"devguard":{"VirtualizationBasedSecurityStatus":2,"Running":[2]},"mem":[{"Capacity":17179869184,"Speed":6000,"ConfiguredClockSpeed":4800,"SMBIOSMemoryType":34,"DeviceLocator":"DIMM_A2","Manufacturer":"Kingston","PartNumber":"KF560C36-16"},{"Capacity":17179869184,"Speed":6000,"ConfiguredClockSpeed":4800,"SMBIOSMemoryType":34,"DeviceLocator":"DIMM_B2","Manufacturer":"Kingston","PartNumber":"KF560C36-16"}],"cs":{"AutomaticManagedPagefile":false,"TotalPhysicalMemory":34173042688,"HypervisorPresent":true},"pf":[{"Name":"C:\\pagefile.sys","AllocatedBaseSize":4096}],"board":{"Manufacturer":"ASUSTeK COMPUTER INC.","Product":"ROG STRIX Z790-F GAMING WIFI","Version":"Rev 1.xx"},"bios":{"Manufacturer":"American Megatrends Inc.","SMBIOSBIOSVersion":"2801","Date":"2024-09-20"},"sysstyle":"GPT","cpu":{"Name":"13th Gen Intel(R) Core(TM) i7-13700K","NumberOfCores":16,"NumberOfLogicalProcessors":24,"MaxClockSpeed":3400},"os":{"Caption":"Microsoft Windows 11 Pro","BuildNumber":"26100","Version":"10.0.26100"},"gpus":[{"Name":"Intel(R) UHD Graphics 770","DriverVersion":"31.0.101.4502","DriverDate":"2023-06-14"},{"Name":"NVIDIA GeForce RTX 4070","DriverVersion":"32.0.15.6094","DriverDate":"2024-08-14"}],"vram":[{"DriverDesc":"Intel(R) UHD Graphics 770","Mem":134217728},{"DriverDesc":"NVIDIA GeForce RTX 4070","Mem":12884901888}],"net":{"Name":"Wi-Fi","Desc":"Intel(R) Wi-Fi 6E AX211 160MHz","Media":"Native 802.11","Ndis":"Native 802.11","Speed":"866.7 Mbps","Gateway":"192.168.1.1"},"disks":__DISKS__,"smbios":"AAAAAA==","gpulink":[{"Name":"NVIDIA GeForce RTX 4070","Chain":[{"Id":"PCI\\VEN_10DE&DEV_2786&SUBSYS_51011458&REV_A1\\4&1A2B3C4D&0&0008","Cur":8,"Max":16,"CurSpd":4,"MaxSpd":4,"Loc":"PCI bus 1, device 0, function 0"}]}]})json";

constexpr std::string_view kAmdRadeonProbe =
    R"json({"secureboot":"unsupported","tpm":{"IsEnabled_InitialValue":true,"IsActivated_InitialValue":true,"SpecVersion":"2.0, 0, 1.38"},"devguard":{"VirtualizationBasedSecurityStatus":0,"Running":[]},"mem":[{"Capacity":17179869184,"Speed":4800,"ConfiguredClockSpeed":4800,"SMBIOSMemoryType":34,"DeviceLocator":"DIMM 1","Manufacturer":"G Skill Intl","PartNumber":"F5-6000J3038F16G"},{"Capacity":17179869184,"Speed":4800,"ConfiguredClockSpeed":4800,"SMBIOSMemoryType":34,"DeviceLocator":"DIMM 2","Manufacturer":"G Skill Intl","PartNumber":"F5-6000J3038F16G"}],"cs":{"AutomaticManagedPagefile":true,"TotalPhysicalMemory":33450496000,"HypervisorPresent":true},"pf":[{"Name":"C:\\pagefile.sys","AllocatedBaseSize":8192}],"board":{"Manufacturer":"Micro-Star International Co., Ltd.","Product":"MAG B650 TOMAHAWK WIFI (MS-7D75)","Version":"1.0"},"bios":{"Manufacturer":"American Megatrends International, LLC.","SMBIOSBIOSVersion":"1.A0","Date":"2024-08-21"},"sysstyle":"GPT","cpu":{"Name":"AMD Ryzen 7 7800X3D 8-Core Processor           ","NumberOfCores":8,"NumberOfLogicalProcessors":16,"MaxClockSpeed":4201},"os":{"Caption":"Microsoft Windows 11 Home","BuildNumber":"22631","Version":"10.0.22631"},"gpus":[{"Name":"AMD Radeon(TM) Graphics","DriverVersion":"31.0.24033.1003","DriverDate":"2024-05-02"},{"Name":"AMD Radeon RX 7800 XT","DriverVersion":"32.0.12011.1036","DriverDate":"2024-10-01"}],"vram":[{"DriverDesc":"AMD Radeon(TM) Graphics","Mem":536870912},{"DriverDesc":"AMD Radeon RX 7800 XT","Mem":17163091968}],"net":{"Name":"Ethernet","Desc":"Realtek Gaming 2.5GbE Family Controller","Media":"802.3","Ndis":"802.3","Speed":"100 Mbps","Gateway":"192.168.0.1"},"disks":__DISKS__,"gpulink":[]})json";

// Every member of the wrong kind: texts for numbers and objects, numbers for texts, objects for lists.
constexpr std::string_view kMistypedProbe =
    R"json({"secureboot":"yes","tpm":"2.0","devguard":{"VirtualizationBasedSecurityStatus":"2","Running":"2"},"mem":{"Capacity":"16 GB"},"cs":[true],"pf":"C:\\pagefile.sys","board":{"Manufacturer":7,"Product":["B650"]},"bios":"1.0","sysstyle":1,"cpu":{"Name":7800,"NumberOfCores":"ocho","NumberOfLogicalProcessors":16.5},"os":{"Caption":11},"gpus":{"Name":"RTX"},"vram":[{"DriverDesc":5,"Mem":"8"}],"net":"Ethernet","disks":{"Letter":"C"},"gpulink":"x"})json";

struct Disk {
  char letter;
  std::string_view facts;  // the members after Letter
};

constexpr Disk kIntelDisks[] = {
    {'C', R"("Media":"SSD","Bus":"NVMe","Model":"Samsung SSD 990 PRO 2TB")"},
    {'D', R"("Media":"SSD","Bus":"SATA","Model":"CT1000MX500SSD1")"},
    {'E', R"("Media":"HDD","Bus":"SATA","Model":"ST2000DM008-2FR102")"},
};
constexpr Disk kAmdDisks[] = {
    {'C', R"("Media":"SSD","Bus":"NVMe","Model":"WD_BLACK SN850X 2000GB")"},
    {'E', R"("Media":"SSD","Bus":"NVMe","Model":"WD_BLACK SN850X 2000GB")"},
};

constexpr std::string_view kIntelAdapters =
    "{6F1C2A3B-1111-4C2D-9E8F-0A1B2C3D4E5F}|Wi-Fi\r\n{9A8B7C6D-2222-4E3F-8A9B-1C2D3E4F5A6B}|Ethernet\r\n";
// The PCI graphics and network devices, each with its interrupt key under HKLM; the mode itself is
// read from that key, where the test PC's registry keeps it.
struct MsiDevice {
  std::string_view kind;
  std::string_view name;
  std::string_view key;
};

constexpr std::string_view kInterruptKey =
    "\\Device Parameters\\Interrupt Management\\MessageSignaledInterruptProperties";

constexpr MsiDevice kIntelMsi[] = {
    {"Display", "NVIDIA GeForce RTX 4070",
     "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_10DE&DEV_2786\\4&1A2B3C4D&0&0008"},
    {"Net", "Intel(R) Ethernet Controller I226-V",
     "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_8086&DEV_125C\\6&2F3A4B5C&0&00E0"},
};
constexpr MsiDevice kAmdMsi[] = {
    {"Display", "AMD Radeon RX 7800 XT",
     "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_1002&DEV_747E\\6&11AA22BB&0&00000009"},
};

template <std::size_t N>
std::string msi_lines(const MsiDevice (&devices)[N]) {
  std::string text;
  for (const MsiDevice& device : devices) {
    const std::string key = std::string(device.key) + std::string(kInterruptKey);
    text += std::string(device.kind) + "|" + std::string(device.name) + "|" + key + "|" +
            std::to_string(msi_supported(key)) + "\r\n";
  }
  return text;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The letters of the "$letters=@('D','E')" line the program puts before its loop over them.
std::string asked_letters(const std::string& script) {
  std::string letters;
  const std::size_t at = script.find("$letters=@(");
  if (at == std::string::npos) return letters;
  for (std::size_t i = at + 11; i < script.size() && script[i] != ')'; ++i) {
    if (script[i] >= 'A' && script[i] <= 'Z') letters.push_back(script[i]);
  }
  return letters;
}

template <std::size_t N>
std::string disks_json(const Disk (&disks)[N], const std::string& letters) {
  std::string json = "[";
  for (const char letter : letters) {
    for (const Disk& disk : disks) {
      if (disk.letter != letter) continue;
      if (json.size() > 1) json += ",";
      json += std::string("{\"Letter\":\"") + letter + "\"," + std::string(disk.facts) + "}";
    }
  }
  return json + "]";
}

std::string probe_answer(const std::string& pc, const std::string& script) {
  const bool amd = pc == "amd-radeon";
  std::string answer(amd ? kAmdRadeonProbe : kIntelNvidiaProbe);
  const std::string letters = asked_letters(script);
  answer.replace(answer.find("__DISKS__"), 9,
                 amd ? disks_json(kAmdDisks, letters) : disks_json(kIntelDisks, letters));
  return answer + "\r\n";
}

}  // namespace

std::optional<ScriptAnswer> analysis_answer(const std::string& pc, const std::string& script) {
  const bool amd = pc == "amd-radeon";
  if (contains(script, kProbeMarker)) {
    if (pc == "silent") return ScriptAnswer{};
    if (pc == "garbage") return ScriptAnswer{"WARNING: Acceso denegado.\r\n{\"secureboot\": tr", 1};
    if (pc == "mistyped") return ScriptAnswer{std::string(kMistypedProbe) + "\r\n"};
    return ScriptAnswer{probe_answer(pc, script)};
  }
  if (contains(script, "$_.InterfaceGuid + '|' + $_.Name")) {
    return ScriptAnswer{
        std::string(amd ? "{3C4D5E6F-3333-4A1B-9C8D-7E6F5A4B3C2D}|Ethernet\r\n" : kIntelAdapters)};
  }
  if (contains(script, "MessageSignaledInterruptProperties"))
    return ScriptAnswer{amd ? msi_lines(kAmdMsi) : msi_lines(kIntelMsi)};
  if (contains(script, "Get-NetQosPolicy")) {
    // The AMD PC came with two of the five policies made by an earlier install.
    std::string names = amd ? "VQControl_CoD\r\nVQControl_BF6\r\n" : "";
    for (const std::string& name : qos_policies()) {
      if (name.rfind("VQControl_", 0) == 0 && names.find(name + "\r\n") == std::string::npos)
        names += name + "\r\n";
    }
    return ScriptAnswer{names};
  }
  if (contains(script, "Get-MpPreference")) {
    if (pc == "no-defender") return ScriptAnswer{"", 1};
    return ScriptAnswer{"C:\\Juegos\\Steam\r\n"};
  }
  return std::nullopt;
}
