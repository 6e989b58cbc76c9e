/*
 * Turns the sampler's rows into the two published lists. Scaling comes first, then sorting, and
 * the short list is cut from the sorted rows before the game is worked into it. The full list
 * keeps the sampler's process names, as only the short one is edited.
 */
#include "engine/gpu_top.h"

#include <algorithm>
#include <numeric>

#include "base/rounding.h"

namespace vq::engine {
namespace {

constexpr std::size_t kTopRows = 6;

// The rows share the card's use in proportion to their own readings, each at most 100 %.
void scale_to_card(std::vector<sys::GpuProcessRow>& rows, std::optional<double> card_util) {
  const double sum =
      std::accumulate(rows.begin(), rows.end(), 0.0,
                      [](double total, const sys::GpuProcessRow& row) { return total + row.gpu; });
  // Without a card reading, or with no load to divide by, the rows keep their own figures.
  if (!card_util || !(sum > 0)) return;
  for (sys::GpuProcessRow& row : rows) {
    // Rows of 60 and 20 on a card at 40 % become 30 and 10, kept to one decimal.
    row.gpu = base::round_half_away(std::min(row.gpu * *card_util / sum, 100.0) * 10) / 10;
  }
}

base::Json rows_json(const std::vector<sys::GpuProcessRow>& rows) {
  base::Json list = base::Json::array();
  for (const sys::GpuProcessRow& row : rows) list.push_back(sys::gpu_process_json(row));
  return list;
}

}  // namespace

GpuLists gpu_lists(std::vector<sys::GpuProcessRow> rows, std::optional<double> card_util,
                   const std::optional<CaptureTarget>& game) {
  scale_to_card(rows, card_util);
  std::stable_sort(rows.begin(), rows.end(), [](const sys::GpuProcessRow& a, const sys::GpuProcessRow& b) {
    if (a.gpu != b.gpu) return a.gpu > b.gpu;
    // Rounding makes equal loads common, so memory decides between them.
    return a.vram_mb > b.vram_mb;
  });
  std::vector<sys::GpuProcessRow> top(rows.begin(), rows.begin() + std::min(kTopRows, rows.size()));

  if (game) {
    const auto is_game = [pid = game->pid](const sys::GpuProcessRow& row) { return row.pid == pid; };
    const auto game_row = std::find_if(rows.begin(), rows.end(), is_game);
    if (game_row != rows.end()) {
      const auto in_top = std::find_if(top.begin(), top.end(), is_game);
      if (in_top != top.end()) {
        in_top->name = game->exe;
      } else {
        // A game ranked ninth takes the sixth place.
        if (top.size() == kTopRows) top.pop_back();
        top.push_back(*game_row);
        top.back().name = game->exe;
      }
    }
  }
  return GpuLists{.top = rows_json(top), .all = rows_json(rows)};
}

}  // namespace vq::engine
