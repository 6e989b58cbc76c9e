// The driver fixes on the test PC's NVIDIA driver: applied with their undo data in the change point,
// and put back by the revert; a preset choice is kept only once the driver took it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fix_test_pc.h"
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

// A fix the driver refuses part way puts its settings back and leaves no record of them.
TEST_F(DriverFixTest, ARefusedDriverFixLeavesNothingToUndo) {
  store("global 0x007BA09E 0 0\n");
  _putenv_s("VQ_NVAPI_STANDIN", "refuse=0x10835000");
  EXPECT_EQ(fix_point("nv_lowlat")["ok"], false);
  const Json events = history_->document().snapshot()["events"];
  for (const Json& event : events) EXPECT_TRUE(event["items"].empty()) << event.dump();
}

TEST_F(DriverFixTest, APresetTheDriverRefusesIsNotKeptAsTheChoice) {
  store("global 0x007BA09E 0 0\n");
  _putenv_s("VQ_NVAPI_STANDIN", "refuse=0x10E41DF3");
  const Json refused = fix_point("nv_dlss_sr_k");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(refused["manual"], true);
  EXPECT_FALSE(gamesettings::dlss_state().lock()->manual.has_value());

  _putenv_s("VQ_NVAPI_STANDIN", "");
  EXPECT_EQ(fix_point("nv_dlss_sr_k")["ok"], true);
  EXPECT_EQ(gamesettings::dlss_state().lock()->manual, 'K');
  revert_to(0);
}

}  // namespace
}  // namespace vq::fixes::testing
