/*
 * Ends the open match and decides whether it becomes a stored record. close_match empties the open
 * match, the frame slot and the server first, then either counts a discard under its first missed
 * condition or builds the record, adds a recognised map, stores it in front and saves.
 * Configurations are pruned last, once the list has its final length.
 */
#include "matches/match_close.h"

#include "matches/match_record.h"
#include "matches/ocr_map_table.h"

namespace vq::matches {
namespace {

// The counter of the first condition the match misses, or none when it is worth keeping.
std::uint64_t* missed_condition(DiscardCounts& counts, const OpenMatch& match,
                                const std::optional<FrameSlot>& frames) {
  // The order of the tests decides the counter: a match of 100 s with 50 frames counts only as
  // short_play.
  if (match.last_seen - match.start < kLeastMatchSecs) return &counts.short_play;
  if (!frames || frames->match.frames < kLeastMatchFrames) return &counts.few_frames;
  if (match.samples.size() < kLeastMatchSamples) return &counts.few_samples;
  return nullptr;
}

// Must run after build_match_record, which sets "map" to null. For a start of 1000 the host is
// asked from 910 on.
void add_recognised_map(MatchStore& store, base::Json& record, double start) {
  const std::optional<std::string> label = store.host->recognised_map(start - kMapLeadSecs);
  if (!label) return;
  record["map"] = map_id_for_label(*label);
  record["map_ocr"] = *label;
  record["map_auto"] = true;
}

// Keeps the entries whose signature some match holds under `key`; a value that is not an object is
// left untouched.
void prune_by(base::Json& entries, const base::Json& matches, std::string_view key) {
  if (!entries.is_object()) return;
  base::Json kept = base::Json::object();
  for (const auto& [signature, entry] : entries.items()) {
    bool used = false;
    for (const base::Json& match : matches) {
      if (!match.is_object()) continue;
      const auto found = match.find(key);
      if (found != match.end() && found->is_string() && found->get_ref<const std::string&>() == signature) {
        used = true;
        break;
      }
    }
    if (used) kept[signature] = entry;
  }
  entries = std::move(kept);
}

}  // namespace

void prune_configs(base::Json& document) {
  const base::Json& matches = document["matches"];
  prune_by(document["configs"], matches, "sig");
  prune_by(document["fconfigs"], matches, "fsig");
}

void close_match(MatchStore& store, MainState& state) {
  std::optional<OpenMatch> match = std::move(state.open);
  // Moving from an optional leaves it engaged, so the reset is what really closes the match.
  state.open.reset();
  std::optional<FrameSlot> frames;
  {
    // Taken while the main lock is held, so the lock order is main, then frames.
    const auto slot = store.frames.lock();
    frames = std::move(*slot);
    slot->reset();
  }
  state.server.reset();
  if (!match) return;
  if (std::uint64_t* reason = missed_condition(state.discarded_why, *match, frames)) {
    ++*reason;
    ++state.discarded;
    return;
  }
  base::Json record =
      build_match_record(*match, std::move(frames->match), store.time_text(match->start, "%Y-%m-%d %H:%M"));
  add_recognised_map(store, record, match->start);

  base::Json& matches = state.document["matches"];
  matches.insert(matches.begin(), std::move(record));
  // The newest is in front, so the oldest fall off the end.
  if (matches.size() > kMostStoredMatches) matches.erase(matches.begin() + kMostStoredMatches, matches.end());
  prune_configs(state.document);
  // The match stays in the document, and the next save of the store writes it.
  if (!save_matches_file(state))
    store.host->log_line("Partidas: no se pudo guardar la partida cerrada; se guardará con la próxima");
}

}  // namespace vq::matches
