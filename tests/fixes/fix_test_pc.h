// What the fixes' tests share: a change history and backup of their own in a temporary folder, and a
// small PC behind powercfg and PowerShell whose state can be compared before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "core/registry.h"
#include "fixes/fix_context.h"

namespace vq::fixes::testing {

// powercfg's plans and settings, the QoS policies and Defender's exclusions, kept as plain values;
// `run` answers the commands the fixes and the revert send.
struct FakeMachine {
  std::string active = "8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
  std::map<std::string, std::string> names{{"381b4222-f694-41f0-9685-ff5bb260df2e", "Equilibrado"},
                                           {"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c", "Alto rendimiento"}};
  // plan GUID -> "sub/setting" -> AC index
  std::map<std::string, std::map<std::string, std::uint64_t>> ac;
  std::vector<std::string> qos;
  std::vector<std::string> exclusions;
  bool refuse_powershell = false;
  bool refuse_setacvalueindex = false;
  bool defender_unreadable = false;
  int adds_allowed = -1;  // Add-MpPreference calls that succeed; -1: all
  int qos_allowed = -1;   // New-NetQosPolicy commands that succeed before the script fails; -1: all
  std::vector<std::string> calls;

  core::CmdOutput run(std::string_view program, const std::vector<std::string>& args);
  // Everything a fix may change, as one comparable text.
  std::string state() const;
};

// The program ended as a kill or a power cut ends it, thrown from the step it was ended at.
struct Killed {};

class FixTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Ends the program at its `step`th step from now (1 is the next): a command, which has run by then
  // as a child goes on without its program, or a save of the change history, which has not reached
  // the file. 0 never ends it.
  void kill_at(int step);
  // The program started again: the change history and the change backup read from their files.
  void restart();

  FixContext& context() { return *context_; }
  std::filesystem::path folder() const { return folder_; }
  // A committed point holding one fix.
  base::Json fix_point(const std::string& id, const std::string& cpu = "");
  base::Json revert_to(const base::Json& point);

  std::filesystem::path folder_;
  std::unique_ptr<history::ChangeBackup> backup_;
  std::unique_ptr<history::HistoryStore> history_;
  std::unique_ptr<FixContext> context_;
  FakeMachine machine_;
  bool game_running_ = false;

 private:
  void open_stores(FixServices services);
  void step();

  int kill_at_ = 0;
  int steps_ = 0;
};

// Every value of the keys, by name, with its data and type.
std::string registry_state(const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace vq::fixes::testing
