// The driver fixes on the test PC's NVIDIA driver: applied with their undo data in the change point,
// and put back by the revert; a preset choice is kept only once the driver took it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "driver/blocked_settings.h"
#include "fix_test_pc.h"
#include "fixes/history_view.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state.h"

namespace vq::fixes::testing {
namespace {

using base::Json;

class DriverFixTest : public FixTest {
 protected:
  void SetUp() override {
    FixTest::SetUp();
    _putenv_s("VQ_NVAPI_STANDIN_FILE", (folder() / "profiles.txt").string().c_str());
    _putenv_s("VQ_NVAPI_STANDIN", "");
    context().services.driver_blocked_file = folder() / "nv_bloqueados.json";
    gamesettings::dlss_state().lock()->manual.reset();
  }
  void TearDown() override {
    _putenv_s("VQ_NVAPI_STANDIN_FILE", "");
    _putenv_s("VQ_NVAPI_STANDIN", "");
    FixTest::TearDown();
  }
  void store(const std::string& text) { std::ofstream(folder() / "profiles.txt", std::ios::binary) << text; }
  std::string stored() {
    std::ifstream in(folder() / "profiles.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(DriverFixTest, ADriverFixIsRecordedAndTheRevertPutsTheProfileBack) {
  store("global 0x007BA09E 0 0\nbase 0x10835000 1 0\n");
  const std::string before = stored();
  const Json reply = fix_point("nv_lowlat");
  EXPECT_EQ(reply["msg"],
            "Aplicado en la configuración global: Modo de baja latencia → Activado. Reinicia el juego si "
            "está abierto.");
  EXPECT_NE(stored(), before);
  const Json items = history_->document().snapshot()["events"][0]["items"];
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]["k"], "nv");
  EXPECT_TRUE(backup_->lock()->document["nvdrs"].contains("8102046"));

  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(history::has_pending_changes(*backup_), false);
}

// Each setting is on disk with its way back before the driver gets it: a kill after any save of the
// history leaves nothing the next run's "undo everything" cannot put back.
TEST_F(DriverFixTest, ADriverFixEndedAtAnySaveIsUndoneExactly) {
  bool killed = true;
  for (int step = 1; killed; ++step) {
    SCOPED_TRACE(step);
    store("global 0x007BA09E 0 0\nbase 0x10835000 1 0\n");
    const std::string before = stored();
    std::filesystem::remove(folder() / "historial_cambios.json");
    std::filesystem::remove(folder() / "respaldo_cambios.json");
    restart();
    kill_at(step);
    killed = false;
    try {
      fix_point("nv_lowlat");
    } catch (const Killed&) {
      killed = true;
    }
    restart();
    EXPECT_EQ(revert_to(0)["ok"], true);
    EXPECT_EQ(stored(), before);
  }
}

// A fix the driver refuses part way puts its settings back and leaves no record of them, in the
// history or in the backup: otherwise the history would offer to undo what nothing changed. A setting
// an earlier fix changed keeps its value from before that fix.
TEST_F(DriverFixTest, ARefusedDriverFixLeavesNothingToUndo) {
  store("global 0x007BA09E 0 0\n");
  const std::string before = stored();
  _putenv_s("VQ_NVAPI_STANDIN", "refuse=0x10835000");
  EXPECT_EQ(fix_point("nv_lowlat")["ok"], false);
  const Json events = history_->document().snapshot()["events"];
  for (const Json& event : events) EXPECT_TRUE(event["items"].empty()) << event.dump();
  EXPECT_EQ(backup_->lock()->document["nvdrs"], Json::object());
  EXPECT_EQ(history_view(context())["legacy"], false);

  _putenv_s("VQ_NVAPI_STANDIN", "");
  ASSERT_EQ(fix_point("nv_lowlat")["ok"], true);
  const Json kept = backup_->lock()->document["nvdrs"];
  ASSERT_EQ(kept.size(), 3u);
  _putenv_s("VQ_NVAPI_STANDIN", "refuse=0x10835000");
  EXPECT_EQ(fix_point("nv_lowlat")["ok"], false);
  EXPECT_EQ(backup_->lock()->document["nvdrs"], kept);

  _putenv_s("VQ_NVAPI_STANDIN", "");
  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(stored(), before);
}

// A setting the driver would not take back after a refusal is still changed: its record stays in the
// point and in the backup, the reply says so, and the revert later puts it back.
TEST_F(DriverFixTest, ASettingThatCouldNotBePutBackKeepsItsWayBack) {
  store("global 0x10835000 1 0\n");
  const std::string before = stored();
  _putenv_s("VQ_NVAPI_STANDIN", "refuse=0x10835000,fail_delete");
  const Json reply = fix_point("nv_lowlat");
  EXPECT_EQ(reply["ok"], false);
  EXPECT_NE(reply["msg"].get<std::string>().find(
                "1 ajuste del driver no se pudo devolver a como estaba: queda en el historial"),
            std::string::npos)
      << reply;
  const Json items = history_->document().snapshot()["events"][0]["items"];
  ASSERT_EQ(items.size(), 1u) << items;
  EXPECT_EQ(items[0]["sid"], 0x007BA09E);
  EXPECT_EQ(backup_->lock()->document["nvdrs"].size(), 1u);

  _putenv_s("VQ_NVAPI_STANDIN", "");
  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(stored(), before);
}

// The player's pick stands whether or not the driver takes it: one it refuses is set by hand.
TEST_F(DriverFixTest, APresetThePlayerPicksIsTheirChoiceEvenWhenTheDriverRefusesIt) {
  store("global 0x007BA09E 0 0\n");
  _putenv_s("VQ_NVAPI_STANDIN", "refuse=0x10E41DF3");
  const Json refused = fix_point("nv_dlss_sr_k");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(refused["manual"], true);
  EXPECT_EQ(gamesettings::dlss_state().lock()->manual, 'K');

  _putenv_s("VQ_NVAPI_STANDIN", "");
  EXPECT_EQ(fix_point("nv_dlss_sr_l")["ok"], true);
  EXPECT_EQ(gamesettings::dlss_state().lock()->manual, 'L');
  revert_to(0);
}

// The generic fix writes what the measurement of play recommends, and that stays a recommendation:
// asked again, it writes the recommended preset again, not the table's own preset E.
TEST_F(DriverFixTest, TheGenericPresetFixWritesTheRecommendationEachTime) {
  {
    auto dlss = gamesettings::dlss_state().lock();
    *dlss = gamesettings::DlssState{};
    dlss->gpu_name = "NVIDIA GeForce RTX 4080";
    dlss->display_width = 2560;
    dlss->display_height = 1440;
    // A match held by the processor: every preset comes within reach, and the best-looking is advised.
    gamesettings::PresetMeasurement cpu_bound;
    cpu_bound.cpu = 8.0;
    cpu_bound.gpu = 4.0;
    cpu_bound.ft = 8.2;
    cpu_bound.frames = 12000;
    cpu_bound.flat = 1.0;
    cpu_bound.p99 = 8.3;
    dlss->meas['K'] = cpu_bound;
    dlss->last = 'K';
  }
  ASSERT_EQ(gamesettings::dlss_recommended_fix_id(), "nv_dlss_sr_m");
  store("global 0x10E41DF3 11 0\n");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(fix_point("nv_dlss_sr")["ok"], true);
    EXPECT_NE(stored().find("global 0x10E41DF3 13 "), std::string::npos) << stored();
    EXPECT_FALSE(gamesettings::dlss_state().lock()->manual.has_value());
  }
  EXPECT_EQ(gamesettings::dlss_recommended_fix_id(), "nv_dlss_sr_m");

  // Refused, the preset written is the one the driver keeps refusing; nothing becomes the choice.
  _putenv_s("VQ_NVAPI_STANDIN", "refuse=0x10E41DF3");
  EXPECT_EQ(fix_point("nv_dlss_sr")["manual"], true);
  EXPECT_FALSE(gamesettings::dlss_state().lock()->manual.has_value());
  EXPECT_EQ(driver::load_blocked_driver_settings(context().services.driver_blocked_file),
            std::set<std::string>{"nv_dlss_sr_m"});
  *gamesettings::dlss_state().lock() = gamesettings::DlssState{};
  revert_to(0);
}

}  // namespace
}  // namespace vq::fixes::testing
