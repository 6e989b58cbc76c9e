// The verdict beside each part of the machine profile: processor and graphics scores out of ten with
// their class words, the memory rating, and each monitor's and network adapter's score and note.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "ratings/memory_rating.h"
#include "ratings/model_scores.h"

namespace vq::hardware {

struct ModelRating {
  base::Json score;  // 0–10 with one decimal, or null when the model is not listed
  base::Json tier;   // a class word, or null
};

struct PartVerdict {
  base::Json score;  // a number, or null
  std::string note;  // empty when nothing is known
};

ModelRating cpu_rating(std::string_view raw_name);
ModelRating gpu_rating(std::string_view name, ratings::VramSize vram);

// {score, label, notes} copied from the memory rating (null for what it lacks).
struct MemoryVerdict {
  base::Json score;
  base::Json label;
  base::Json notes;
};
MemoryVerdict memory_verdict(const ratings::MemoryFacts& facts);

// From the display's `max_hz`, any JSON value.
PartVerdict monitor_rating(const base::Json& max_hz);

// From an adapter's `speed`, `desc` and `ndis` as the profile copies them.
PartVerdict network_rating(const base::Json& adapter);

// The link rate of a speed text such as "2.5 Gbps", in Mbps; nothing when it cannot be read.
std::optional<double> link_rate_mbps(std::string_view speed);

}  // namespace vq::hardware
