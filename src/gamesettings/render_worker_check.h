// The render thread count (RendererWorkerCount) judged against the processor: one thread per fast
// physical core, one core left for the game's main thread on an ordinary processor, only the
// performance cores of a hybrid processor, and only one CCD of a processor with several.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace vq::gamesettings {

struct WorkerFacts {
  std::string kind;  // "hybrid", "ccd" or "same"
  std::int64_t cores = 1;
  std::int64_t rec = 1;
  std::int64_t lo = 1;
  std::int64_t hi = 1;
};

// The recommended count and the range judged correct for a processor topology (`fast_threads`,
// `smt`, `fast_cores`, `hybrid`, `ccds`) and the game's maximum; nothing without a core count.
std::optional<WorkerFacts> render_worker_facts(const base::Json& topology, std::int64_t game_maximum);

// The worker row of one RendererWorkerCount entry: {key, value, status, rec, detail} and, when the
// topology gives facts, {ok_lo, ok_hi, why_short}. The context's `topo` is the topology.
base::Json render_worker_check(const base::Json& entry, const base::Json& context);

// A worker row's detail without its closing "Optimizar lo cambia a N.": with a count the player chose,
// «Optimizar» writes that count instead of the recommendation.
std::string without_change_sentence(std::string detail);

}  // namespace vq::gamesettings
