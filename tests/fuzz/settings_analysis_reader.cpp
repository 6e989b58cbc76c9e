// A game's settings file through the whole analysis, as the program meets it: read, judged against
// the rules on one of several PCs, planned, and the plan written back into the text.
#include <array>
#include <vector>

#include "base/json.h"
#include "bytes.h"
#include "fuzz_target.h"
#include "gamesettings/config_judgement.h"
#include "gamesettings/config_line_edits.h"
#include "gamesettings/config_text.h"
#include "gamesettings/game_config_plan.h"
#include "gamesettings/settings_encoding.h"

using namespace vq;

namespace {

// The PCs a file is judged on: the first byte of the input chooses one. Their refresh rates include
// none, a text and a number too large for any frame rate.
constexpr std::array<const char*, 6> kCheckContexts{
    R"({"vendor":"nvidia","vram_gb":12,"max_hz":144,"cores":8,"threads":16,
        "topo":{"cores":8,"threads":16,"fast_cores":8,"fast_threads":16,"smt":true}})",
    R"({"vendor":"amd","vram_gb":8,"max_hz":60,"topo":{"cores":16,"ccds":2,"ccd_kind":"x3d","smt":true}})",
    R"({"vendor":"intel","max_hz":"144","topo":{"hybrid":true,"fast_cores":6,"fast_threads":12}})",
    R"({"vendor":"","max_hz":0,"topo":null})",
    R"({"max_hz":1e308,"topo":{"fast_cores":0}})",
    R"([1,2])",
};

constexpr std::array<const char*, 3> kPlanContexts{
    R"({"worker_rec":{"value":6,"min":4,"max":8},"worker_always":true,"vram_peak_pct":97})",
    R"({"worker_rec":null,"vram_peak_pct":"x"})",
    R"({})",
};

}  // namespace

VQ_FUZZ_TARGET(settings_analysis) {
  if (bytes.empty()) return;
  const auto choice = static_cast<unsigned char>(bytes.front());
  bytes.remove_prefix(1);
  const base::Result<gamesettings::SettingsText> decoded = gamesettings::decode_settings_bytes(bytes);
  if (!decoded) return;
  base::Result<std::vector<base::Json>> entries = gamesettings::parse_game_config_lines(decoded->text);
  if (!entries) return;

  const base::Json check_context = *base::parse_json(kCheckContexts[choice % kCheckContexts.size()]);
  const base::Json plan_context = *base::parse_json(kPlanContexts[(choice / 8) % kPlanContexts.size()]);
  const std::optional<std::string> advice = choice & 0x80 ? std::optional<std::string>("DLAA") : std::nullopt;
  base::Json analysis = base::Json::object();
  gamesettings::judge_config_entries(*entries, check_context, advice, analysis);
  if (!analysis["checks"].is_array() || !analysis["fps_cap_hints"].is_array())
    fuzz::broken_promise("a judged file has no list of checks or of frame-rate limits");
  const base::Json plan = gamesettings::build_game_config_plan(analysis, plan_context, advice);

  // The plan written into the text: every line it does not name stays, and the text is read again.
  std::vector<gamesettings::ConfigLine> lines = gamesettings::split_config_lines(decoded->text);
  (void)gamesettings::rewrite_config_lines(lines, gamesettings::config_edit_map(plan));
  const std::string edited = gamesettings::join_config_lines(lines);
  const base::Result<std::vector<base::Json>> again = gamesettings::parse_game_config_lines(edited);
  if (again) (void)gamesettings::mismatched_uids(gamesettings::config_edit_map(plan), *again);
}
