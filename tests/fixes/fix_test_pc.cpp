#include "fix_test_pc.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/registry_value.h"
#include "core/state_files.h"
#include "fixes/revert.h"
#include "fixes/run_fix.h"

namespace vq::fixes::testing {
namespace {

namespace fs = std::filesystem;

std::string argument_after(const std::string& script, const std::string& marker) {
  const auto at = script.find(marker);
  if (at == std::string::npos) return {};
  const auto open = script.find('\'', at + marker.size());
  std::string text;
  for (auto i = open + 1; i < script.size(); ++i) {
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
  return text;
}

void erase(std::vector<std::string>& list, const std::string& value) { std::erase(list, value); }

}  // namespace

core::CmdOutput FakeMachine::run(std::string_view program, const std::vector<std::string>& args) {
  std::string line(program);
  for (const auto& arg : args) line += " " + arg;
  calls.push_back(line);
  if (program == "powercfg") {
    const std::string verb = args.empty() ? "" : args[0];
    const auto plan = [&](const std::string& name) { return name == "SCHEME_CURRENT" ? active : name; };
    if (verb == "/setactive") {
      const std::string guid = plan(args.at(1));
      if (!names.contains(guid)) return {1, "El plan no existe."};
      active = guid;
      return {0, ""};
    }
    if (verb == "/setacvalueindex") {
      if (refuse_setacvalueindex) return {1, "Acceso denegado."};
      ac[plan(args.at(1))][args.at(2) + "/" + args.at(3)] = std::stoull(args.at(4));
      return {0, ""};
    }
    if (verb == "/query" || verb == "/q") {
      const auto& settings = ac[plan(args.at(1))];
      const auto found = settings.find(args.at(2) + "/" + args.at(3));
      if (found == settings.end()) return {1, ""};
      return {0, fmt::format(
                     "    Current AC Power Setting Index: 0x{:08x}\r\n    Current DC Power Setting Index: "
                     "0x{:08x}\r\n",
                     found->second, found->second)};
    }
    return {1, ""};
  }
  if (program == "reg") {
    const std::string key = args.at(1);
    const std::string name = key.substr(key.rfind('\\') + 1);
    if (args.at(0) == "query") return {std::find(qos.begin(), qos.end(), name) != qos.end() ? 0 : 1, ""};
    erase(qos, name);
    return {0, ""};
  }
  if (program == "powershell") {
    const std::string& script = args.back();
    if (refuse_powershell) return {1, "Access is denied."};
    if (script.find("New-NetQosPolicy") != std::string::npos) {
      int made = 0;
      for (std::size_t at = 0; (at = script.find("New-NetQosPolicy -Name '", at)) != std::string::npos;
           ++at) {
        if (made++ == qos_allowed) return {1, "New-NetQosPolicy : The policy store is busy."};
        qos.push_back(argument_after(script.substr(at), "-Name"));
      }
      return {0, ""};
    }
    if (script.find("Remove-NetQosPolicy") != std::string::npos) {
      for (std::size_t at = 0; (at = script.find("Remove-NetQosPolicy -Name '", at)) != std::string::npos;
           ++at) {
        erase(qos, argument_after(script.substr(at), "-Name"));
      }
      return {0, ""};
    }
    if (script.find("Get-MpPreference") != std::string::npos) {
      if (defender_unreadable) return {1, ""};
      std::string out;
      for (const auto& path : exclusions) out += path + "\r\n";
      return {0, out};
    }
    if (script.find("Add-MpPreference") != std::string::npos) {
      if (adds_allowed == 0) return {1, "Add-MpPreference : Error 0x800106ba"};
      if (adds_allowed > 0) --adds_allowed;
      exclusions.push_back(argument_after(script, "-ExclusionPath"));
      return {0, ""};
    }
    if (script.find("Remove-MpPreference") != std::string::npos) {
      erase(exclusions, argument_after(script, "-ExclusionPath"));
      return {0, ""};
    }
  }
  return {-1, "no se pudo iniciar"};
}

std::string FakeMachine::state() const {
  std::string text = "active=" + active + "\n";
  for (const auto& [plan, settings] : ac) {
    for (const auto& [setting, value] : settings) text += fmt::format("{} {}={}\n", plan, setting, value);
  }
  for (const auto& name : qos) text += "qos " + name + "\n";
  for (const auto& path : exclusions) text += "excl " + path + "\n";
  return text;
}

void FixTest::SetUp() {
  folder_ = fs::temp_directory_path() /
            ("vq_fixes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  FixServices services;
  services.run = [this](std::string_view program, const std::vector<std::string>& args, std::uint64_t) {
    core::CmdOutput out = machine_.run(program, args);
    step();
    return out;
  };
  services.is_game_running = [this] { return game_running_; };
  open_stores(std::move(services));
}

void FixTest::TearDown() { fs::remove_all(folder_); }

void FixTest::open_stores(FixServices services) {
  context_.reset();
  history_.reset();
  backup_ =
      std::make_unique<history::ChangeBackup>(history::read_change_backup(folder_ / "respaldo_cambios.json"));
  history_ = std::make_unique<history::HistoryStore>(folder_ / "historial_cambios.json", *backup_,
                                                     [this](const fs::path& path, std::string_view text) {
                                                       step();
                                                       return core::write_file_atomic(path, text);
                                                     });
  context_ = std::make_unique<FixContext>(FixContext{*history_, *backup_, std::move(services)});
}

void FixTest::step() {
  if (kill_at_ > 0 && ++steps_ == kill_at_) throw Killed{};
}

void FixTest::kill_at(int step) {
  kill_at_ = step;
  steps_ = 0;
}

void FixTest::restart() {
  kill_at(0);
  open_stores(std::move(context_->services));
}

base::Json FixTest::fix_point(const std::string& id, const std::string& cpu) {
  history_->begin("Corrección: " + id, "correccion");
  base::Json reply = run_fix(*context_, id, cpu);
  // As the program does: a fix that did not apply leaves no label, so its point holds only its items.
  if (reply["ok"] == true) history_->add_label(id);
  history_->commit();
  return reply;
}

base::Json FixTest::revert_to(const base::Json& point) {
  return revert_change_point(*context_, {{"point", point}});
}

std::string registry_state(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string text;
  for (const auto& [hive, key] : keys) {
    for (const auto& [name, value] : core::reg_enum_values(hive, key)) {
      text += fmt::format("{}\\{}\\{}={}:{}\n", hive, key, name,
                          base::json_compact(core::reg_value_to_json(value)), core::reg_type_of(value));
    }
  }
  return text;
}

}  // namespace vq::fixes::testing
