/*
 * Writes a small set of services, tasks and registry values for a test and reads them back as one
 * JSON value, so that two readings can be compared. The state lives in two places: text files
 * under store_folder(), and registry keys reached through core's functions. set_up_pc has to come
 * first in a test, because it rewrites both lists that refuse and hold fill, as well as the log
 * that stand_in_calls reads.
 */
#include "test_pc.h"

#include <fstream>
#include <sstream>

#include "core/registry.h"
#include "tweaks/slim_catalog.h"

namespace vq::tweaks::test {
namespace fs = std::filesystem;
namespace {

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A missing value becomes null and a present one a pair of data and type, so a reading also
// differs when only the registry type has changed.
base::Json value_json(const std::optional<core::RegValue>& value) {
  if (!value) return nullptr;
  return base::Json::array({core::reg_value_to_json(*value), core::reg_type_of(*value)});
}

}  // namespace

// A store of this program's own, named to the stand-ins it starts, so that other test programs
// using the same stand-ins at the same time do not meet it.
const fs::path& store_folder() {
  // The lambda runs once, at the first call. A process started before that call does not inherit
  // the variable and so would not find this folder.
  static const fs::path folder = [] {
    const fs::path own = fs::temp_directory_path() / "vq-tweaks-services";
    fs::create_directories(own);
    _putenv_s("VQ_STANDIN_SERVICES", own.string().c_str());
    return own;
  }();
  return folder;
}

void set_up_pc(const std::vector<Service>& services, const std::vector<Task>& tasks) {
  std::string service_lines;
  for (const Service& s : services) {
    service_lines +=
        s.name + "\t" + s.display + "\t" + s.path + "\t" + (s.running ? "RUNNING" : "STOPPED") + "\n";
    const std::string key = std::string(kServicesKey) + s.name;
    (void)core::reg_write_value("HKLM", key, "Start", core::RegDword{static_cast<std::uint32_t>(s.start)});
    // Deleted before the test of delayed: with -1 nothing is written, and a value left by an
    // earlier setup would otherwise remain. A delayed of 0 is still written, as a DWORD of 0.
    core::reg_delete_value("HKLM", key, "DelayedAutostart");
    if (s.delayed >= 0) {
      (void)core::reg_write_value("HKLM", key, "DelayedAutostart",
                                  core::RegDword{static_cast<std::uint32_t>(s.delayed)});
    }
  }
  std::string task_lines;
  for (const Task& t : tasks) task_lines += t.path + "\t" + (t.enabled ? "Ready" : "Disabled") + "\n";
  write_text(store_folder() / "services.txt", service_lines);
  write_text(store_folder() / "tasks.txt", task_lines);
  write_text(store_folder() / "refuse.txt", "");
  write_text(store_folder() / "hold.txt", "");
  write_text(store_folder() / "calls.log", "");
}

void refuse(const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) lines += name + "\n";
  // The list replaces the earlier one rather than adding to it.
  write_text(store_folder() / "refuse.txt", lines);
}

void hold(const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) lines += name + "\n";
  write_text(store_folder() / "hold.txt", lines);
}

base::Json read_pc(const std::vector<Service>& services) {
  base::Json pc = base::Json::object();
  pc["services.txt"] = file_text(store_folder() / "services.txt");
  pc["tasks.txt"] = file_text(store_folder() / "tasks.txt");
  for (const Service& s : services) {
    const std::string key = std::string(kServicesKey) + s.name;
    pc[key + "\\Start"] = value_json(core::reg_read_value("HKLM", key, "Start"));
    pc[key + "\\DelayedAutostart"] = value_json(core::reg_read_value("HKLM", key, "DelayedAutostart"));
  }
  for (const PrivacyTweak& tweak : privacy_tweaks()) {
    for (const RegSetting& setting : tweak.settings) {
      pc[std::string(setting.hive) + "\\" + std::string(setting.path) + "\\" + std::string(setting.value)] =
          value_json(core::reg_read_value(setting.hive, setting.path, setting.value));
    }
  }
  for (const char* hive : {"HKCU", "HKLM"}) {
    for (const char* sub : {"Run", "Run32", "StartupFolder"}) {
      const std::string key = std::string(kStartupApprovedPath) + "\\" + sub;
      // These names come from the registry itself, so an added or removed entry shows as an extra
      // or absent key, not as null like the values above.
      for (const auto& [name, value] : core::reg_enum_values(hive, key)) {
        pc[std::string(hive) + "\\" + key + "\\" + name] = value_json(value);
      }
    }
  }
  return pc;
}

std::vector<std::string> stand_in_calls() {
  std::vector<std::string> calls;
  std::istringstream in(file_text(store_folder() / "calls.log"));
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  return calls;
}

fs::path fresh_folder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("vq-tweaks-" + name);
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder);
  return folder;
}

}  // namespace vq::tweaks::test
