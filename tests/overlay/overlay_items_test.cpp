#include "overlay/overlay_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "base/json_lookup.h"
#include "overlay/frame_bytes.h"

namespace vq::overlay {
namespace {

base::Json json(std::string_view text) { return *base::parse_json(text); }

const base::Json kSnapshot = json(R"({
  "fps": {"now": 143.6, "low1": 38, "ft_now": 7.04, "stutters_min": null,
          "bottleneck": {"label": "GPU al límite", "level": "yellow"}},
  "gpu": {"vram_used": 3221225472, "eng": {"encode": 12}},
  "server": {"server": {"ping": {"avg": 120.4}, "geo": {"city": "Madrid", "cc": "ES"}}},
  "pollers": [{"name": "HWiNFO"}],
  "match_ov": ["Modo análisis apagado", "gray"]
})");

TEST(OverlayModel, RowsFollowTheConfiguredOrderWithValuesUnitsAndLevels) {
  const auto rows = overlay_model(
      kSnapshot,
      json(
          R"(["ping", "fps", "low1", "ft", "stut", "vram", "gpuenc", "lim", "srvloc", "bgapps", "match", "nope"])"),
      std::nullopt);
  const std::vector<OverlayRow> expected{
      {"ping", "Ping", "120", "ms", "red"},
      {"fps", "FPS", "144", "", "green"},
      {"low1", "1% bajo", "38", "FPS", "yellow"},
      {"ft", "Frametime", "7.0", "ms", "green"},
      {"stut", "Tirones", "—", "/min", "gray"},
      {"vram", "VRAM", "3.0", "GB", "blue"},
      {"gpuenc", "Codificador", "12", "%", "blue"},
      {"lim", "Límite", "GPU al límite", "", "yellow"},
      {"srvloc", "Servidor", "Madrid, ES", "", "blue"},
      {"bgapps", "Apps de fondo", "1", "", "yellow"},
      {"match", "Partida", "Modo análisis apagado", "", "gray"},
  };
  EXPECT_EQ(base::json_compact(rows_json(rows)), base::json_compact(rows_json(expected)));
}

// The fullest live snapshot the program served on the test PC while the stand-in game ran. The
// end-to-end tests leave it as build/e2e/live_snapshot.json (tests/e2e/contract/check.mjs picks it
// from the replies they received); copy it here when what the snapshot holds changes.
base::Json served_snapshot() {
  std::ifstream file(VQ_TEST_DATA "/live_snapshot.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return base::parse_json(text.str()).value_or(base::Json());
}

// Items whose block the program writes only once the PC gives its readings, which the test PC never does.
constexpr std::array kNotOnTheTestPc{
    std::string_view{"dl"},  // download samples: Wine's sockets never see the game's traffic
    // The route block is written once a game server is known, which for the same reason it never is;
    // the network items are held against the watcher's own read-out in tests/engine/overlay_rows_test.
    std::string_view{"route"},
    // With the test PC's NVIDIA card the engine counters are read only while the overlay shows one of
    // these rows, which the snapshot's test run does not switch on.
    std::string_view{"gpu3d"},
    std::string_view{"gpuenc"},
    std::string_view{"gpudec"},
};

// A member that is null, a reading this PC cannot give, ends the walk: what it would hold is not
// known from this snapshot. A member that is there is shown: an item that finds its reading and
// still says "—" reads it in a shape the snapshot does not have.
TEST(OverlayModel, EveryItemReadsAPathOfTheSnapshotTheProgramServes) {
  const base::Json snapshot = served_snapshot();
  ASSERT_TRUE(snapshot.is_object());
  for (const OverlayItem& item : item_catalogue()) {
    if (std::ranges::find(kNotOnTheTestPc, item.id) != kNotOnTheTestPc.end()) continue;
    const base::Json* node = &snapshot;
    std::string walked;
    for (const std::string_view step : item.path) {
      if (step.empty() || node->is_null()) break;
      walked += walked.empty() ? "" : ".";
      walked += step;
      node = base::json_member(node, step);
      if (!node) {
        ADD_FAILURE() << "the item " << item.id << " reads " << walked << ", which the snapshot lacks";
        break;
      }
    }
    if (node == nullptr || node->is_null()) continue;
    const std::vector<OverlayRow> rows = overlay_model(snapshot, base::Json::array({item.id}), std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].value, kNoData)
        << "the item " << item.id << " finds " << walked << " but shows nothing";
  }
}

// The rows the program served in that snapshot are the ones its items make of it: the engine builds
// them from the whole snapshot, after every block it reads is in place.
TEST(OverlayModel, TheServedRowsAreTheItemsOfTheSameSnapshot) {
  const base::Json snapshot = served_snapshot();
  const base::Json* served = base::json_array(base::json_member(snapshot, "ov"));
  ASSERT_NE(served, nullptr);
  ASSERT_FALSE(served->empty());
  base::Json ids = base::Json::array();
  for (const base::Json& row : *served) ids.push_back(row["id"]);
  const std::optional<double> max_hz = base::json_double(base::json_member(snapshot, "max_hz"));
  EXPECT_EQ(base::json_compact(rows_json(overlay_model(snapshot, ids, max_hz))), base::json_compact(*served));
}

TEST(OverlayModel, AnEmptySnapshotShowsADashForEveryItem) {
  base::Json every = base::Json::array();
  for (const OverlayItem& item : item_catalogue()) every.push_back(item.id);
  const auto rows = overlay_model(base::Json::object(), every, std::nullopt);
  ASSERT_EQ(rows.size(), item_catalogue().size());
  for (const OverlayRow& row : rows) EXPECT_EQ(row.value, kNoData) << row.id;
}

TEST(OverlayModel, AFrameRateAtTheMonitorsCapIsGreen) {
  const base::Json capped = json(R"({"fps": {"now": 59.5}})");
  EXPECT_EQ(overlay_model(capped, json(R"(["fps"])"), 60.0)[0].level, "green");
  EXPECT_EQ(overlay_model(json(R"({"fps": {"now": 45}})"), json(R"(["fps"])"), 144.0)[0].level, "yellow");
}

// A green summary does not speak for the apps and the VRAM that get in the way: each follows it in
// its own level, and the rows stay the diagnosis's when the stream picks it by id.
TEST(OverlayModel, TheDiagnosisShowsWhatGetsInTheWayUnderItsSummary) {
  const base::Json snapshot = json(R"({"interf": {
    "summary": {"level": "green", "text": "Cuello de botella: la tarjeta gráfica"},
    "items": [{"level": "red", "app": "VRAM", "short": "VRAM llena"},
              {"level": "yellow", "app": "Discord", "short": "Discord · 14% CPU"},
              {"level": "red", "app": "Nada"}]}})");
  const auto rows = overlay_model(snapshot, json(R"(["diag", "fps"])"), std::nullopt);
  const std::vector<OverlayRow> expected{
      {"diag", "Diagnóstico", "Cuello de botella: la tarjeta gráfica", "", "green"},
      {"diag", "", "VRAM llena", "", "red"},
      {"diag", "", "Discord · 14% CPU", "", "yellow"},
      {"fps", "FPS", "—", "", "gray"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(select_rows(rows_json(rows), "diag").size(), 3u);
  // A diagnosis without findings, or none at all, keeps its one line.
  EXPECT_EQ(overlay_model(json(R"({"interf": {"items": []}})"), json(R"(["diag"])"), std::nullopt).size(),
            1u);
}

TEST(OverlayModel, StreamingRowsAreChosenByIds) {
  const base::Json ov = rows_json(overlay_model(kSnapshot, json(R"(["fps", "ping", "ft"])"), std::nullopt));
  EXPECT_EQ(select_rows(ov, "").size(), 3u);
  const base::Json some = select_rows(ov, "ft,,fps,zzz");
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(some[0]["id"], "fps");
  EXPECT_EQ(some[1]["id"], "ft");
  EXPECT_EQ(base::json_compact(some[1]),
            R"({"id":"ft","label":"Frametime","value":"7.0","unit":"ms","level":"green"})");
}

TEST(FrameBytes, HeaderThenStraightPixelsAndNothingForAFrameAlreadyHeld) {
  const std::uint32_t premultiplied[] = {0x80400000u, 0x00000000u};  // half-transparent red, clear
  OverlayFrame frame{7, 2, 1, straight_rgba_from_premultiplied_bgra(premultiplied, 2)};
  EXPECT_EQ(frame.rgba, (std::vector<std::uint8_t>{128, 0, 0, 128, 0, 0, 0, 0}));
  const std::string bytes = frame_bytes(frame, 6);
  ASSERT_EQ(bytes.size(), kFrameHeaderBytes + 8);
  EXPECT_EQ(bytes.substr(0, 16), std::string("\x07\0\0\0\x02\0\0\0\x01\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(frame_bytes(frame, 7), "");
  EXPECT_EQ(frame_bytes(OverlayFrame{}, 0), "");
}

}  // namespace
}  // namespace vq::overlay
