#include "checks/ram_kit_speed.h"

#include <array>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/json_lookup.h"
#include "base/pattern.h"
#include "base/unicode.h"

namespace vq::checks {

namespace {

constexpr std::uint32_t kLowestSpeed = 1600;
constexpr std::uint32_t kHighestSpeed = 10000;

// The makers' part-number schemes; the captured number times the factor is the speed.
struct PartScheme {
  std::string_view expression;
  std::uint32_t factor;
};

constexpr std::array kPartSchemes{
    PartScheme{R"(^F[345]-(\d{4})[A-Z])", 1},                  // G.Skill
    PartScheme{R"(^CM[A-Z]+\d+GX[45]M\d[A-Z](\d{4})C\d)", 1},  // Corsair
    PartScheme{R"(^KF[45](\d{2})C\d)", 100},                   // Kingston Fury
    PartScheme{R"(^T?[A-Z0-9]*?\d+G(\d{4})HC\d)", 1},          // TeamGroup
    PartScheme{R"(^(?:BL|CP)\d*K?\d+G(\d{2})C\d)", 100},       // Crucial
    PartScheme{R"(^AX[45]U(\d{4})C\d)", 1},                    // ADATA XPG
    PartScheme{R"(^PV[A-Z]*[45]?\d+G(\d{3})C\d)", 10},         // Patriot Viper
};

// Each pattern compiled on its first use and kept.
const base::Pattern& scheme_pattern(std::size_t index) {
  static std::array<std::unique_ptr<base::Pattern>, kPartSchemes.size()> compiled;
  static std::mutex mutex;
  std::lock_guard guard(mutex);
  if (!compiled[index]) compiled[index] = std::make_unique<base::Pattern>(kPartSchemes[index].expression);
  return *compiled[index];
}

}  // namespace

std::optional<std::uint32_t> ram_kit_speed(const base::Json& module) {
  const std::string part = base::to_upper_utf8(
      base::trim_white_space(base::json_text(base::json_member(module, "PartNumber")).value_or("")));
  for (std::size_t i = 0; i < kPartSchemes.size(); ++i) {
    const auto match = scheme_pattern(i).search(part);
    if (!match) continue;
    // The first scheme that matches decides, even when its number is of no use.
    const std::string digits = (*match)[1].value_or("");
    std::uint32_t number = 0;
    const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    const std::uint64_t speed = static_cast<std::uint64_t>(number) * kPartSchemes[i].factor;
    if (speed < kLowestSpeed || speed > kHighestSpeed) return std::nullopt;
    return static_cast<std::uint32_t>(speed);
  }
  return std::nullopt;
}

}  // namespace vq::checks
