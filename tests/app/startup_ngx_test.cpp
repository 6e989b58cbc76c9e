/*
 * Checks the restore of NGX logging values from the preferences. Most tests pass steps that only
 * record their calls, so the exact order can be compared: open the key, write or delete each
 * value, remove the folder, save the preferences. The last test runs the real steps against the
 * registry and a temporary file. A step that fails ends the sequence before the save, so the
 * markers stay in the preferences.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "app/ngx_restore.h"
#include "core/registry.h"
#include "core/state_files.h"

namespace vq::app {
namespace {

using base::Json;

struct Calls {
  std::vector<std::string> done;
  bool key_opens = true;
};

// The steps keep a reference to `calls`, so it has to outlive them.
NgxRestoreSteps recording(Calls& calls) {
  NgxRestoreSteps steps;
  steps.open_ngx_key = [&calls] {
    calls.done.push_back("open");
    return calls.key_opens;
  };
  steps.write_saved_value = [&calls](std::string_view name, const Json& pair) {
    // Stands in for a saved value that cannot be converted: anything but an array is refused and
    // leaves no record.
    if (!pair.is_array()) return false;
    calls.done.push_back("write " + std::string(name));
    return true;
  };
  steps.delete_value = [&calls](std::string_view name) {
    calls.done.push_back("delete " + std::string(name));
  };
  steps.remove_ngx_folder = [&calls] { calls.done.push_back("folder"); };
  steps.save_preferences = [&calls](const Json& prefs) { calls.done.push_back("save " + prefs.dump()); };
  return steps;
}

common::SharedLiveView view_with(const Json& prefs) {
  auto view = std::make_shared<common::LiveView>("ajustes.json");
  *view->preferences.lock() = prefs;
  return view;
}

TEST(StartupNgx, NothingHappensWithoutTheMarker) {
  Calls calls;
  // A marker of 0 counts as not set, and with no saved values either, the key is not even opened.
  restore_ngx_logging(*view_with(Json{{"ngx_log_on", 0}}), recording(calls));
  EXPECT_TRUE(calls.done.empty());
}

TEST(StartupNgx, SavedValuesAreWrittenBackAndTheMarkersRemoved) {
  Calls calls;
  const auto view = view_with(Json::parse(
      R"({"a":1,"ngx_log_on":true,"ngx_log_prev":{"LogLevel":[2,4],"EnableLogPathOverride":null},"b":2})"));
  restore_ngx_logging(*view, recording(calls));
  // LogLevel has a saved pair and is written. EnableLogPathOverride was saved as null and LogPath
  // is not in the saved object, so both are deleted. The save comes last and keeps only the
  // unrelated entries a and b.
  EXPECT_EQ(calls.done, (std::vector<std::string>{"open", "write LogLevel", "delete EnableLogPathOverride",
                                                  "delete LogPath", "folder", R"(save {"a":1,"b":2})"}));
}

// Saved values without the switch's marker are still put back: the values were changed all the same.
TEST(StartupNgx, SavedValuesAloneAreWrittenBack) {
  Calls calls;
  const auto view = view_with(Json::parse(R"({"ngx_log_on":0,"ngx_log_prev":{"LogPath":[".",1]}})"));
  restore_ngx_logging(*view, recording(calls));
  EXPECT_EQ(calls.done, (std::vector<std::string>{"open", "delete LogLevel", "delete EnableLogPathOverride",
                                                  "write LogPath", "folder", "save {}"}));
}

TEST(StartupNgx, KeyThatDoesNotOpenKeepsTheMarkers) {
  Calls calls;
  calls.key_opens = false;
  // The text "1" counts as a set marker too, which the recorded "open" shows.
  const auto view = view_with(Json{{"ngx_log_on", "1"}});
  restore_ngx_logging(*view, recording(calls));
  EXPECT_EQ(calls.done, (std::vector<std::string>{"open"}));
  EXPECT_TRUE(view->preferences.snapshot().contains("ngx_log_on"));
}

TEST(StartupNgx, ValueThatDoesNotConvertStopsTheRestore) {
  Calls calls;
  const auto view =
      view_with(Json::parse(R"({"ngx_log_on":1,"ngx_log_prev":{"LogLevel":"x","LogPath":[1,1]}})"));
  restore_ngx_logging(*view, recording(calls));
  // LogLevel is handled first and refused, so LogPath is not tried although its pair would be
  // accepted, and neither the folder step nor the save runs.
  EXPECT_EQ(calls.done, (std::vector<std::string>{"open"}));
  EXPECT_TRUE(view->preferences.snapshot().contains("ngx_log_prev"));
}

// On the PC: a driver that never made its NGX key still gets the saved values, and the markers go
// for good instead of waiting for a key that will not appear.
TEST(StartupNgx, AMissingKeyIsCreatedAndTheMarkersLeaveTheFile) {
  const NgxKey key{"HKCU", "Software\\VQControlTests\\NGXCore"};
  // Leftovers of an interrupted run would make the key exist already. When there is nothing to
  // delete, the call's error is of no interest.
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VQControlTests\\NGXCore");
  ASSERT_FALSE(core::reg_open(key.root, key.path, core::kRegRead).key.valid());
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "vq-ngx-ajustes.json";
  auto view = std::make_shared<common::LiveView>(file);
  *view->preferences.lock() = Json::parse(R"({"a":1,"ngx_log_on":true,"ngx_log_prev":{"LogLevel":[3,4]}})");

  restore_ngx_logging(*view, machine_ngx_steps(*view, key));
  // The saved pair [3,4] holds the data and then the registry type, where 4 is REG_DWORD, so it
  // comes back as the DWORD 3.
  EXPECT_EQ(core::reg_read_value(key.root, key.path, "LogLevel"), core::RegValue(core::RegDword{3}));
  EXPECT_EQ(core::read_json_file(file), (Json{{"a", 1}}));
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VQControlTests\\NGXCore");
}

}  // namespace
}  // namespace vq::app
