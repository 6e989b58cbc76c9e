// The DLSS measurement on the test PC, from the page's request to the advice: armed through the
// route, fed a match by the engine's tick, closed with the preset read from the driver stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/router.h"
#include "core/state_files.h"
#include "gamesettings/dlss_play_tick.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state_file.h"
#include "router_test_context.h"
#include "test_folder.h"

namespace vq::app {
namespace {

namespace fs = std::filesystem;
using namespace vq::app::testing;
using gamesettings::dlss_state;

// A match of CPU-bound frames: 8.2 ms each, the GPU busy 4 ms of them.
class MatchFrames {
 public:
  gamesettings::DlssFrameSource source() {
    return {[this] { return total_; },
            [this](std::uint64_t cursor) -> std::optional<frames::FrameSeries> {
              frames::FrameSeries series;
              const std::size_t n = total_ - cursor;
              series.ft.assign(n, 8.2);
              series.gb.assign(n, 4.0);
              series.cb.assign(n, 8.0);
              return series;
            }};
  }
  void one_second() { total_ += 122; }

 private:
  std::uint64_t total_ = 0;
};

class DlssFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::fresh_test_folder("vq_dlss_flow");
    // The driver holds an explicit override to preset K.
    std::ofstream(folder_ / "profiles.txt") << "global 0x10E41E01 1\nglobal 0x10E41DF3 11\n";
    _putenv_s("VQ_NVAPI_STANDIN_FILE", (folder_ / "profiles.txt").string().c_str());
    *dlss_state().lock() = gamesettings::DlssState{};
    gamesettings::load_dlss_state_file(folder_);
  }
  void TearDown() override {
    _putenv_s("VQ_NVAPI_STANDIN_FILE", "");
    *dlss_state().lock() = gamesettings::DlssState{};
    gamesettings::dlss_revision_requested().store(false);
    fs::remove_all(folder_);
  }

  void play(MatchFrames& frames, int seconds, const std::string& server) {
    for (int i = 0; i < seconds; ++i) {
      frames.one_second();
      const gamesettings::DlssTickInputs in{true, false, server, now_, false};
      auto state = dlss_state().lock();
      gamesettings::dlss_engine_tick(*state, in, frames.source());
      now_ += 1.0;
    }
  }

  static base::Json held(const ServerContext& context) {
    return reply_json(route_request(get("/api/dlss/analizar"), context));
  }

  // The reply of GET /api/dlss/analizar for a measurement in `state`; `blocked` is null unless given.
  static base::Json holding(std::string_view state, bool armed, int rec_s, bool started,
                            base::Json blocked = nullptr) {
    return base::Json{{"state", state},
                      {"armed", armed},
                      {"rec_s", rec_s},
                      {"started", started},
                      {"blocked", std::move(blocked)}};
  }

  fs::path folder_;
  double now_ = 1767000000.0;
};

TEST_F(DlssFlowTest, ArmedMatchEndsInAPresetRecommendation) {
  const auto recorded = std::make_shared<Recorded>();
  const ServerContext context = full_context(recorded);
  gamesettings::dlss_set_gpu_name("NVIDIA GeForce RTX 4080");
  gamesettings::DlssContext facts;
  facts.display_width = 2560;
  facts.display_height = 1440;
  // With the game on another upscaler no match is promised, and nothing is armed.
  facts.upscaler = "FSR";
  gamesettings::dlss_set_context(facts);
  const base::Json refused = reply_json(route_request(post_with_token("/api/dlss/analizar"), context));
  EXPECT_EQ(refused["ok"], false);
  EXPECT_FALSE(dlss_state().lock()->armed);

  facts.upscaler = "DLSS";
  gamesettings::dlss_set_context(facts);
  const base::Json reply = reply_json(route_request(post_with_token("/api/dlss/analizar"), context));
  EXPECT_EQ(reply["ok"], true);
  // The page reads what the program holds: armed, then gathering, then done.
  EXPECT_EQ(held(context), holding("armed", true, 0, false));
  MatchFrames frames;
  play(frames, 45 + 100, "203.0.113.7:3074");
  EXPECT_EQ(held(context)["state"], "recording");
  EXPECT_EQ(held(context)["rec_s"], 99);
  EXPECT_EQ(held(context)["started"], true);
  play(frames, 1, "");
  EXPECT_EQ(held(context), holding("ready", false, 0, false));

  const base::Json status = gamesettings::dlss_status();
  EXPECT_EQ(status["state"], "ready");
  EXPECT_EQ(status["cur"], "K");
  EXPECT_EQ(status["cur_assumed"], false);  // read from the driver's override
  EXPECT_EQ(status["limit"], "cpu");
  EXPECT_EQ(status["rec"], "M");
  EXPECT_EQ(gamesettings::dlss_recommended_fix_id(), "nv_dlss_sr_m");
  EXPECT_EQ(dlss_state().lock()->notified, 'M');

  const auto saved = core::read_json_file(folder_ / gamesettings::kDlssStateFileName);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["armed"], false);
  EXPECT_EQ((*saved)["last"], "K");
  // The first recorded tick only places the cursor: its frames came before recording began.
  EXPECT_EQ((*saved)["meas"]["K"]["frames"], 99u * 122u);
}

// A match too short to close the measurement keeps what it gathered for the next one: the page is told
// that nothing is being recorded now, though the measurement goes on.
TEST_F(DlssFlowTest, AShortMatchLeavesItsSecondsForTheNext) {
  const auto recorded = std::make_shared<Recorded>();
  const ServerContext context = full_context(recorded);
  gamesettings::dlss_set_gpu_name("NVIDIA GeForce RTX 4080");
  ASSERT_EQ(reply_json(route_request(post_with_token("/api/dlss/analizar"), context))["ok"], true);
  MatchFrames frames;
  play(frames, 45 + 30, "203.0.113.7:3074");
  EXPECT_EQ(held(context)["started"], true);
  play(frames, 1, "");
  EXPECT_EQ(held(context), holding("recording", true, 29, false));
}

// While a game outside the Call of Duty family is watched, nothing of it is measured: asking says so,
// nothing is armed and the measurement stored before stays. Once it closes the next match is armed for.
TEST_F(DlssFlowTest, AGameThatIsNotMeasuredIsToldAndKeepsWhatWasMeasured) {
  const auto recorded = std::make_shared<Recorded>();
  const ServerContext context = full_context(recorded);
  gamesettings::dlss_set_gpu_name("NVIDIA GeForce RTX 4080");
  {
    auto state = dlss_state().lock();
    state->meas['K'] = gamesettings::PresetMeasurement{8.0, 4.0, 8.2};
    state->last = 'K';
  }
  recorded->watched_game = {
      {"title", "Battlefield 6"}, {"exe", "bf6.exe"}, {"cod", false}, {"name", "bf6.exe"}};
  const std::string why =
      "Battlefield 6 no se mide: el preset de DLSS se mide solo en las partidas de Call of Duty / VQ.";
  const base::Json refused = reply_json(route_request(post_with_token("/api/dlss/analizar"), context));
  EXPECT_EQ(refused, (base::Json{{"ok", false}, {"msg", why}}));
  EXPECT_EQ(held(context), holding("ready", false, 0, false, why));
  EXPECT_EQ(dlss_state().lock()->meas.count('K'), 1u);

  recorded->watched_game = {
      {"title", "Black Ops 7"}, {"exe", "cod25-cod.exe"}, {"cod", true}, {"name", "cod25-cod.exe"}};
  EXPECT_EQ(reply_json(route_request(post_with_token("/api/dlss/analizar"), context))["ok"], true);
  EXPECT_EQ(held(context)["armed"], true);
}

}  // namespace
}  // namespace vq::app
