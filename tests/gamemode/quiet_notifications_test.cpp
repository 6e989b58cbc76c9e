/*
 * Checks that Windows notifications are muted during play and afterwards put back as they were,
 * using the real per-user registry value. notif_mute records the old value in the data folder
 * before it writes 0, and notif_restore reads that record, writes the value back and deletes the
 * file. The record alone is enough for a restore, so a run that was killed can be undone by the
 * next one. The fixture clears any mute before and after each test because the registry value is
 * shared between them.
 */
#include "gamemode/quiet_notifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/own_process.h"
#include "core/registry.h"
#include "core/state_files.h"

namespace vq::gamemode {
namespace {

constexpr char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Notifications\\Settings";
constexpr char kValue[] = "NOC_GLOBAL_SETTING_TOASTS_ENABLED";

// Gives nullopt both for a missing value and for one that is not a DWORD.
std::optional<std::uint32_t> toasts() {
  const auto value = core::reg_read_value("HKCU", kKey, kValue);
  if (!value) return std::nullopt;
  const auto* dword = std::get_if<core::RegDword>(&*value);
  return dword ? std::optional(dword->value) : std::nullopt;
}

// Passing nullopt deletes the value, which is a state of its own: the setting was never written.
void set_toasts(std::optional<std::uint32_t> value) {
  if (value) {
    ASSERT_FALSE(core::reg_write_value("HKCU", kKey, kValue, core::RegDword{*value}));
  } else {
    core::reg_delete_value("HKCU", kKey, kValue);
  }
}

class QuietNotifications : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("vq-notif-" + std::to_string(core::current_process_id()));
    std::filesystem::create_directories(folder_);
    notif_restore(folder_);
  }
  void TearDown() override {
    // Restoring comes before the deletion, since a restore run afterwards could write an old value
    // back into the registry.
    notif_restore(folder_);
    set_toasts(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path folder_;
};

TEST_F(QuietNotifications, MutedWhilePlayingAndPutBackAsTheyWere) {
  // The three starting states are on, off and never written; the last has to end with the value
  // absent again, not with a default in its place.
  for (const std::optional<std::uint32_t> before :
       {std::optional<std::uint32_t>(1), std::optional<std::uint32_t>(0), std::optional<std::uint32_t>()}) {
    set_toasts(before);
    notif_mute(folder_, true);
    EXPECT_TRUE(notif_muted());
    EXPECT_EQ(toasts(), 0U);
    ASSERT_TRUE(std::filesystem::exists(folder_ / kNotifStateFile));

    // The 5 marks the registry between the two mutes. If the second mute recorded it, the restore
    // would bring back 5 instead of the first value.
    set_toasts(5);  // a second mute while muted keeps the first value
    notif_mute(folder_, true);
    notif_restore(folder_);
    EXPECT_FALSE(notif_muted());
    EXPECT_EQ(toasts(), before);
    EXPECT_FALSE(std::filesystem::exists(folder_ / kNotifStateFile));
  }
}

TEST_F(QuietNotifications, NothingIsMutedWhenSwitchedOffOrWhenTheRecordCannotBeWritten) {
  set_toasts(1);
  notif_mute(folder_, false);
  EXPECT_EQ(toasts(), 1U);

  // A file where the data folder should be: the record cannot be written, so the toasts stay on.
  const auto blocked = folder_ / "blocked";
  std::ofstream(blocked) << "x";
  notif_mute(blocked, true);
  EXPECT_FALSE(notif_muted());
  EXPECT_EQ(toasts(), 1U);
}

// Nothing is muted by this process, so the restore has only the file to go by: the recorded 1
// replaces the 0 found in the registry.
TEST_F(QuietNotifications, ARecordLeftByAKilledRunIsPutBackAtTheNextStart) {
  set_toasts(0);
  ASSERT_FALSE(core::write_json_atomic(folder_ / kNotifStateFile, base::Json{{"prev", 1}}));
  notif_restore(folder_);
  EXPECT_EQ(toasts(), 1U);
  EXPECT_FALSE(std::filesystem::exists(folder_ / kNotifStateFile));
}

TEST_F(QuietNotifications, ThePageSwitchSavesThePreferenceAndActsWhilePlaying) {
  common::LiveView view(folder_ / "ajustes.json");
  set_toasts(1);
  // The last two arguments are the wanted setting and whether a game is running. As nothing is
  // muted yet, switching off only saves the preference.
  auto reply = api_play_notif(view, folder_, false, true);
  EXPECT_EQ(reply["msg"], "Silenciar notificaciones mientras juegas: desactivado.");
  EXPECT_FALSE(notif_quiet_of(*view.preferences.lock()));
  EXPECT_EQ(toasts(), 1U);

  reply = api_play_notif(view, folder_, true, true);
  EXPECT_TRUE(reply["ok"].get<bool>());
  EXPECT_EQ(toasts(), 0U);
  // Read from disk rather than from the view, to show that the preference was really saved.
  EXPECT_TRUE(notif_quiet_of(*core::read_json_file(folder_ / "ajustes.json")));

  // Switching off in the middle of a game lifts the mute at once instead of at the game's end.
  api_play_notif(view, folder_, false, true);
  EXPECT_EQ(toasts(), 1U);
}

TEST_F(QuietNotifications, ASwitchThatCouldNotBeSavedIsNotToldAsDone) {
  // A directory with something in it occupies the settings file's path, so no file can be written
  // or renamed over it and saving has to fail.
  std::filesystem::create_directories(folder_ / "ajustes.json" / "held");
  common::LiveView view(folder_ / "ajustes.json");
  const auto reply = api_play_notif(view, folder_, false, false);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["msg"], "No se pudieron guardar los ajustes.");
}

}  // namespace
}  // namespace vq::gamemode
