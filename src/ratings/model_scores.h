// What the program knows of processor and graphics-card models: a gaming score for each listed
// model (the fastest listed scores 100), the processor's socket, and the upgrade that helps most.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vq::ratings {

enum class ScoreTable { cpu, gpu };

struct VramSize {
  bool known = false;
  double gb = 0.0;
};

// The score of the first row of `table` whose pattern is found in the normalised name; nothing
// when no row matches. Laptop parts score 0.7 of their desktop model.
std::optional<double> model_score(ScoreTable table, std::string_view name, VramSize vram = {});

// The name as the tables are searched in: lower case, without trademark signs or the words
// geforce, radeon and nvidia, its words joined by single blanks.
std::string normalised_model_name(std::string_view name);

// "AM4", "AM5", "LGA1700" or "LGA1851"; nothing for a processor of another socket.
std::optional<std::string> cpu_platform(std::string_view cpu_name);

// The upgrade phrase for a processor of this socket and score, for the callers' own sentences.
std::string cpu_upgrade_advice(const std::optional<std::string>& platform, double score);

// "FSR", "XeSS" or "DLSS": the upscaler a card of this name runs.
std::string card_upscaler(std::string_view gpu_name);

// The number of rows of each table, in the order they are searched.
std::size_t score_table_size(ScoreTable table);

}  // namespace vq::ratings
