/*
 * Applies and reverts driver fixes against a profile file that stands in for the driver. Tests
 * write the starting profiles with store, choose failures with tell, run a fix and compare the
 * file text afterwards. An applied fix returns undo records, and a failed one returns the records
 * of whatever it could not put back; both kinds go to revert_driver_setting. The list of refused
 * keys is a separate file that changes as fixes are refused or go through.
 */
#include "driver/driver_fix_apply.h"

#include <gtest/gtest.h>

#include <set>

#include "driver/driver_fixes.h"
#include "driver/driver_session.h"
#include "driver_stand_in.h"

namespace vq::driver {
namespace {

using base::Json;
using Kind = sys::DriverWriteError::Kind;

Json json(std::string_view text) { return base::parse_json(text).value(); }

TEST(DriverFixTableTest, KeysAreUniqueAndFoundExactly) {
  std::set<std::string_view> keys;
  for (const DriverFix& fix : driver_fixes()) {
    // The second member returned by insert is false for a key already present, so a duplicate is
    // reported by name.
    EXPECT_TRUE(keys.insert(fix.key).second) << fix.key;
    EXPECT_FALSE(fix.settings.empty()) << fix.key;
  }
  EXPECT_EQ(keys.size(), 39u);
  // The lookup takes neither another letter case nor a shortened key.
  EXPECT_EQ(find_driver_fix("NV_POWER"), nullptr);
  EXPECT_EQ(find_driver_fix("nv_powe"), nullptr);
  // The published ids: the Super Resolution mode and the Ray Reconstruction preset.
  EXPECT_EQ(find_driver_fix("nv_dlss_srmode")->settings[0].setting_id, 0x10AFB768u);
  EXPECT_EQ(find_driver_fix("nv_dlss_rr")->settings[1].setting_id, 0x10E41DF7u);
}

TEST(DriverSessionCandidatesTest, FollowWhatTheEngineNamed) {
  // No answer at all gives one default name, an empty answer gives three to try, and a name given
  // is the only candidate.
  EXPECT_EQ(driver_profile_candidates(std::nullopt), std::vector<std::string>{"cod25-cod.exe"});
  EXPECT_EQ(driver_profile_candidates(std::string()),
            (std::vector<std::string>{"cod25-cod.exe", "cod24-cod.exe", "cod.exe"}));
  EXPECT_EQ(driver_profile_candidates(std::string("bf6.exe")), std::vector<std::string>{"bf6.exe"});
}

using DriverFixApplyTest = DriverStandInTest;

TEST_F(DriverFixApplyTest, AppliedFixRecordsWhatWasThere) {
  // The three settings of this fix start out differently: one in the global profile, one only in
  // the base profile and one in neither.
  store("global 0x007BA09E 0\nbase 0x10835000 1\n");
  const DriverFixOutcome outcome = apply_driver_fix("nv_lowlat", blocked());
  ASSERT_TRUE(std::holds_alternative<DriverFixApplied>(outcome))
      << std::get<DriverFixFailed>(outcome).error.message;
  const DriverFixApplied& applied = std::get<DriverFixApplied>(outcome);
  EXPECT_EQ(applied.message, "Aplicado en la configuración global: Modo de baja latencia → Activado.");
  // The sids are the ids in decimal, so 8102046 is 0x007BA09E. The second record holds the 1 read
  // from the base profile, but global_set is false, so that value must not be written to the
  // global profile when reverting.
  EXPECT_EQ(applied.undo, json(R"([
      {"sid": 8102046, "value": 0, "global_set": true, "app": null},
      {"sid": 277041152, "value": 1, "global_set": false, "app": null},
      {"sid": 390467, "value": 0, "global_set": false, "app": null}])"));
  // The fix writes to the global profile alone; the base line keeps its 1.
  EXPECT_EQ(stored(),
            "global 0x0005F543 1 0\nglobal 0x007BA09E 1 0\nglobal 0x10835000 0 0\nbase 0x10835000 1 0\n");
  EXPECT_FALSE(std::filesystem::exists(blocked())) << "a fix never refused does not write the list";

  // Reverting puts the global value back and deletes what the global profile did not hold.
  const auto reverted = revert_driver_setting(applied.undo);
  ASSERT_TRUE(std::holds_alternative<std::size_t>(reverted));
  EXPECT_EQ(std::get<std::size_t>(reverted), 3u);
  EXPECT_EQ(stored(), "global 0x007BA09E 0 0\nbase 0x10835000 1 0\n");
}

TEST_F(DriverFixApplyTest, RefusalPutsBackWhatWasWrittenAndIsRemembered) {
  store("global 0x007BA09E 0\n");
  // The refused setting is the second one written, so the first has already changed when the fix
  // fails.
  tell("refuse=0x10835000");
  DriverFixOutcome outcome = apply_driver_fix("nv_lowlat", blocked());
  ASSERT_TRUE(std::holds_alternative<DriverFixFailed>(outcome));
  EXPECT_EQ(std::get<DriverFixFailed>(outcome).error.kind, Kind::refused);
  // The first setting is back at 0, which is why still_changed is empty.
  EXPECT_EQ(stored(), "global 0x007BA09E 0 0\n");
  EXPECT_EQ(std::get<DriverFixFailed>(outcome).still_changed, Json::array());
  tell("refuse=0x1074C972");
  (void)apply_driver_fix("nv_fxaa", blocked());
  // The list comes out sorted by key, not in the order of the refusals.
  EXPECT_EQ(read(blocked()), R"(["nv_fxaa", "nv_lowlat"])");
  // Going through later takes the key off the list.
  tell("");
  EXPECT_TRUE(std::holds_alternative<DriverFixApplied>(apply_driver_fix("nv_lowlat", blocked())));
  EXPECT_EQ(load_blocked_driver_settings(blocked()), std::set<std::string>{"nv_fxaa"});
}

TEST_F(DriverFixApplyTest, SettingsThatCouldNotBePutBackKeepTheirRecords) {
  // The first setting was not in the global profile, so going back deletes it; the driver refuses that.
  store("global 0x10835000 1\n");
  // Options are separated by commas: the second write is refused, and so is the deletion needed to
  // undo the first.
  tell("refuse=0x10835000,fail_delete");
  const DriverFixOutcome outcome = apply_driver_fix("nv_lowlat", blocked());
  ASSERT_TRUE(std::holds_alternative<DriverFixFailed>(outcome));
  const DriverFixFailed& failure = std::get<DriverFixFailed>(outcome);
  EXPECT_EQ(failure.error.kind, Kind::refused);
  EXPECT_EQ(stored(), "global 0x007BA09E 1 0\nglobal 0x10835000 1 0\n");
  // The refused setting never changed, so only the first one's record is left.
  EXPECT_EQ(failure.still_changed,
            json(R"([{"sid": 8102046, "value": 0, "global_set": false, "app": null}])"));
  tell("");
  // The record left by the failed fix works like an undo record: global_set is false, so reverting
  // deletes the setting.
  ASSERT_TRUE(std::holds_alternative<std::size_t>(revert_driver_setting(failure.still_changed)));
  EXPECT_EQ(stored(), "global 0x10835000 1 0\n");
}

TEST_F(DriverFixApplyTest, FailedSaveAlsoPutsBackTheFailingSetting) {
  store("global 0x1057EB71 5\n");
  tell("fail_save");
  {
    // The session is opened here and not inside the fix, so the test can still read its in-memory
    // values after the failure.
    base::Result<sys::DriverSession> session = open_driver_session();
    ASSERT_TRUE(session.ok());
    const DriverFixOutcome outcome = apply_driver_fix_on(*session, "nv_power", blocked());
    ASSERT_TRUE(std::holds_alternative<DriverFixFailed>(outcome));
    EXPECT_EQ(std::get<DriverFixFailed>(outcome).error.message, "NvAPI_DRS_SaveSettings devolvió -1");
    // The session's own copy holds the old value again, so a later save cannot commit the change.
    EXPECT_EQ(session->get_setting(sys::DriverProfile::global, 0x1057EB71)->value, 5u);
  }
  // A failed save is not a refusal of the setting, so the key is not remembered.
  EXPECT_FALSE(std::filesystem::exists(blocked()));
}

TEST_F(DriverFixApplyTest, UnknownKeyAndClosedDriverFail) {
  // Loading the profiles would fail, yet an unknown key gets its own message, so the key is looked
  // up before the driver is opened.
  tell("fail=load");
  for (const char* key : {"nv_nada", "NV_FXAA"}) {
    const DriverFixOutcome outcome = apply_driver_fix(key, blocked());
    ASSERT_TRUE(std::holds_alternative<DriverFixFailed>(outcome));
    EXPECT_EQ(std::get<DriverFixFailed>(outcome).error.message, "Corrección desconocida.");
  }
  // A known key gets as far as the driver and reports the load failure.
  const DriverFixOutcome outcome = apply_driver_fix("nv_fxaa", blocked());
  EXPECT_EQ(std::get<DriverFixFailed>(outcome).error.message,
            "No se pudieron cargar los perfiles del driver");
}

TEST_F(DriverFixApplyTest, RevertReadsEachRecordTolerantly) {
  // The last line declares an application profile with no settings, which receives the value 60
  // below.
  store("global 0x1057EB71 1\nglobal 0x00AC8497 0\napp:cod25-cod.exe\n");
  // No global_set: written back; global_set with no value: deleted; an application value.
  const auto reverted = revert_driver_setting(json(R"([
      {"sid": 274197361, "value": 5},
      {"sid": 11306135, "value": null, "global_set": true},
      {"sid": 277041154, "value": 1.5, "global_set": 0, "app": 60}])"));
  ASSERT_TRUE(std::holds_alternative<std::size_t>(reverted));
  EXPECT_EQ(std::get<std::size_t>(reverted), 3u);
  // The third record leaves no global line: its global_set of 0 counts as false, and only the app
  // value is written, not the 1.5.
  EXPECT_EQ(stored(), "global 0x1057EB71 5 0\napp:cod25-cod.exe\napp:cod25-cod.exe 0x10835002 60 0\n");

  // A sid that is a fraction, a string, or missing because the record is no object gives the same
  // error.
  for (const char* records : {R"([{"sid": 10.5}])", R"([{"sid": "274197361"}])", R"([7])"}) {
    const auto failed = revert_driver_setting(json(records));
    ASSERT_TRUE(std::holds_alternative<sys::DriverWriteError>(failed)) << records;
    EXPECT_EQ(std::get<sys::DriverWriteError>(failed).message, "'sid'");
  }
  const auto none = revert_driver_setting(Json::array());
  // An empty list of records is a success that reverted nothing.
  EXPECT_EQ(std::get<std::size_t>(none), 0u);
}

TEST_F(DriverFixApplyTest, RefusedListIgnoresWhatIsNotAKey) {
  // Entries that are not strings are skipped and the rest of the list is kept. The temporary
  // stream closes at the end of the statement, so the text is on disk before it is read.
  std::ofstream(blocked(), std::ios::binary) << R"(["nv_fxaa", 5, null])";
  EXPECT_EQ(load_blocked_driver_settings(blocked()), std::set<std::string>{"nv_fxaa"});
  std::ofstream(blocked(), std::ios::binary) << "{}";
  EXPECT_TRUE(load_blocked_driver_settings(blocked()).empty());
  // Clearing a key that is not listed leaves the file as it was, even though its content is not a
  // list.
  update_blocked_driver_settings("nv_aa", false, blocked());
  EXPECT_EQ(read(blocked()), "{}");
}

}  // namespace
}  // namespace vq::driver
