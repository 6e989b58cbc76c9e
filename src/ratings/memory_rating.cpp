/*
 * Judges capacity, speed and channels separately, adds up their points and derives a score, a
 * label and a level from the sum. Capacity and speed are looked up in tables searched from the
 * top, so the order of the entries decides the result. A fact that is missing or zero adds neither
 * an item nor points, and the sum is not scaled up to make up for it.
 */
#include "ratings/memory_rating.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "base/rounding.h"
#include "base/saturate.h"
#include "base/unicode.h"
#include "ratings/fixed_decimals.h"
#include "ratings/model_scores.h"

namespace vq::ratings {
namespace {

using base::Json;

struct Judgement {
  std::string_view status;
  double points;
  std::string_view text;
};

struct CapacityBand {
  std::int64_t from_gb;
  Judgement judgement;
};

// Highest bound first, as the first band that the amount reaches is taken. The last bound is the
// smallest integer, so the search in capacity_judgement always finds a band and its result can be
// dereferenced unchecked.
constexpr std::array kCapacityBands{
    CapacityBand{48, {"green", 4.0, "De sobra: VQ + Discord + OBS/stream sin presión."}},
    CapacityBand{32, {"green", 4.0, "Ideal para VQ."}},
    CapacityBand{16,
                 {"yellow", 2.5, "Mínimo recomendado: cierra navegador y apps al jugar. 32 GB es lo ideal."}},
    CapacityBand{std::numeric_limits<std::int64_t>::min(),
                 {"red", 0.5, "Insuficiente para VQ actual: tirones y cierres por memoria."}},
};

struct SpeedBand {
  std::string_view type;
  std::uint64_t from_mts;
  Judgement judgement;
};

// From the fastest band down; the first band the speed reaches applies.
constexpr std::array kSpeedBands{
    SpeedBand{"DDR5", 6401, {"green", 3.6, "Muy rápida."}},
    SpeedBand{"DDR5", 6000, {"green", 4.0, "Punto óptimo para DDR5."}},
    SpeedBand{"DDR5", 5600, {"green", 3.3, "Aceptable; 6000–6400 MT/s es el punto óptimo."}},
    SpeedBand{"DDR5",
              0,
              {"yellow", 2.0,
               "Velocidad base (JEDEC): activa EXPO/XMP en la BIOS si tus módulos son más rápidos."}},
    SpeedBand{"DDR4", 3200, {"green", 4.0, "Buena velocidad para DDR4."}},
    SpeedBand{"DDR4", 3000, {"green", 3.3, "Aceptable; 3200–3600 MT/s es lo óptimo."}},
    SpeedBand{
        "DDR4", 0, {"yellow", 2.0, "Lenta: activa XMP en la BIOS (3200–3600 MT/s es lo óptimo en DDR4)."}},
};

// Above 6400 MT/s the AM5 memory controller usually drops to half its clock.
constexpr std::uint64_t kAm5OneToOneLimit = 6400;
constexpr std::string_view kAm5FastText =
    "Por encima de 6400 en AM5 el controlador suele pasar a modo 2:1; 6000–6400 a 1:1 rinde igual o mejor.";
// Used for a missing type or one without bands: 3 points and no advice text.
constexpr Judgement kUnknownTypeSpeed{"gray", 3.0, ""};
constexpr std::string_view kX3dSentence =
    " Con la caché 3D de tu X3D la velocidad de RAM influye menos en FPS.";

constexpr Judgement kSingleChannel{
    "red", 0, "Canal sencillo: la mitad de ancho de banda; VQ pierde muchos FPS. Agrega un 2º módulo igual."};
constexpr Judgement kPairedModules{"green", 2, "Doble canal."};
constexpr Judgement kOddModules{"yellow", 1,
                                "Número impar de módulos: parte de la memoria trabaja en canal sencillo."};

// The best band of each kind gives 4 + 4 + 2, exactly this limit.
constexpr double kMaxScore = 10.0;

Json make_item(std::string_view label, std::string value, std::string_view status, std::string text) {
  Json item = Json::object();
  item["label"] = label;
  item["value"] = std::move(value);
  item["status"] = status;
  item["text"] = std::move(text);
  return item;
}

const Judgement& capacity_judgement(std::int64_t gb) {
  return std::find_if(kCapacityBands.begin(), kCapacityBands.end(),
                      [gb](const CapacityBand& band) { return gb >= band.from_gb; })
      ->judgement;
}

// Null when the type is absent or is spelled otherwise than DDR4 or DDR5, as the comparison is
// exact. For those two a band is always found, because their last bound is 0.
const SpeedBand* speed_band(const std::optional<std::string>& type, std::uint64_t speed) {
  if (!type) return nullptr;
  for (const SpeedBand& band : kSpeedBands) {
    if (band.type == *type && speed >= band.from_mts) return &band;
  }
  return nullptr;
}

std::string speed_text(const SpeedBand& band, std::uint64_t speed, const MemoryFacts& facts) {
  const std::string cpu = facts.cpu_name.value_or("");
  std::string text{band.judgement.text};
  // The AM5 text replaces the band's own, while the X3D sentence is appended, so the replacement
  // must come first or it would wipe that sentence out. A speed of exactly 6400 keeps the text of
  // the 6000 band.
  if (band.type == "DDR5" && speed > kAm5OneToOneLimit && cpu_platform(cpu) == "AM5") text = kAm5FastText;
  if (base::to_lower_utf8(cpu).find("x3d") != std::string::npos) text += kX3dSentence;
  return text;
}

// A missing type is left out of the value rather than written as a word.
std::string speed_value(const std::optional<std::string>& type, std::uint64_t speed) {
  return type ? fmt::format("{} {} MT/s", *type, speed) : fmt::format("{} MT/s", speed);
}

// Expects at least one module: 0 would count as even and so as paired, and memory_rating skips it
// before calling. Three modules give yellow and 1 point.
const Judgement& channel_judgement(std::uint64_t modules) {
  if (modules == 1) return kSingleChannel;
  return modules % 2 == 0 ? kPairedModules : kOddModules;
}

std::string modules_value(std::uint64_t modules) {
  return modules == 1 ? std::string{"1 módulo"} : fmt::format("{} módulos", modules);
}

std::string_view level_of(double score) {
  if (score >= 8) return "green";
  if (score >= 5) return "yellow";
  return "red";
}

// Shares the bounds 8 and 5 with level_of, so Excelente and Buena are green, Mejorable is yellow
// and Limitante red.
std::string_view label_of(double score) {
  if (score >= 9) return "Excelente";
  if (score >= 8) return "Buena";
  if (score >= 5) return "Mejorable";
  return "Limitante";
}

Json optional_json(const auto& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

Json memory_rating(const MemoryFacts& facts) {
  // Rounded before the bands are consulted, so 31.9 GB is judged as 32. An amount that rounds to 0
  // is treated as unknown.
  const std::int64_t gb = base::saturate_to_i64(base::round_half_even(facts.gb));
  Json items = Json::array();
  double points = 0;

  if (gb != 0) {
    const Judgement& judgement = capacity_judgement(gb);
    items.push_back(
        make_item("Capacidad", fmt::format("{} GB", gb), judgement.status, std::string{judgement.text}));
    points += judgement.points;
  }
  if (facts.speed && *facts.speed != 0) {
    const std::uint64_t speed = *facts.speed;
    const SpeedBand* band = speed_band(facts.ram_type, speed);
    const Judgement& judgement = band ? band->judgement : kUnknownTypeSpeed;
    const std::string text = band ? speed_text(*band, speed, facts) : std::string{};
    items.push_back(make_item("Velocidad", speed_value(facts.ram_type, speed), judgement.status, text));
    points += judgement.points;
  }
  if (facts.modules && *facts.modules != 0) {
    const Judgement& judgement = channel_judgement(*facts.modules);
    items.push_back(
        make_item("Canales", modules_value(*facts.modules), judgement.status, std::string{judgement.text}));
    points += judgement.points;
  }

  const bool rated = !items.empty();
  // 32 GB of DDR5 at 5600 in two modules gives 4.0 + 3.3 + 2 = 9.3, Excelente; with one module it
  // is 7.3, Mejorable. Rounding drops the tail that adding doubles can leave.
  const double score = rated ? round_to_decimals(std::min(points, kMaxScore), 1) : 0.0;
  Json rating = Json::object();
  rating["gb"] = gb;
  rating["type"] = optional_json(facts.ram_type);
  rating["speed"] = optional_json(facts.speed);
  rating["modules"] = optional_json(facts.modules);
  // With nothing rated the score is null, while label and level still follow from 0.0.
  rating["score"] = rated ? Json(score) : Json(nullptr);
  rating["label"] = label_of(score);
  rating["level"] = level_of(score);
  rating["items"] = std::move(items);
  return rating;
}

}  // namespace vq::ratings
