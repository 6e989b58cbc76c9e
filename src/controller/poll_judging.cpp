/*
 * Turns the arrival times of a controller's reports into a rate, sets it beside the rate listed
 * for its USB ids and builds the finished result entry. pad_interval_stats gives the measured
 * rate, and the declared_ functions look up the other. test_entry puts both into one JSON object,
 * prefers the measured one and derives status, note and average wait from it. sort_test_entries
 * orders such entries. The functions work on their arguments alone and share no state.
 */
#include "controller/poll_judging.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/rounding.h"
#include "base/saturate.h"
#include "controller/pad_identity.h"

namespace vq::controller {
namespace {

constexpr std::size_t kMinReports = 40;
// Forty reports have 39 gaps, so at that minimum up to 9 of them may be long.
constexpr std::size_t kMinShortGaps = 30;
// Gaps this long count as pauses in sending, not as polling intervals; at 125 Hz a gap is 8 ms. A
// controller that reports every 40 ms therefore gets no rate.
constexpr double kLongGapMs = 30;
// HID readers see every report: with more than this share of short gaps the whole span is trusted.
constexpr double kSpanShare = 0.95;
constexpr std::array<double, 7> kStandardRates{125, 250, 500, 1000, 2000, 4000, 8000};
constexpr double kSnapDistance = 0.12;

constexpr std::int64_t kGreenHz = 480;
constexpr std::int64_t kYellowHz = 230;
constexpr double kExcellentHz = 900;
// With 1000 Hz declared, 500 measured adds the mismatch sentence because it is below 750, while
// 800 does not.
constexpr double kMismatchShare = 0.75;
// A report waits half a period on average, and half of 1000 / rate is 500 / rate: 0.5 ms at 1000
// Hz, 2 ms at 250 Hz.
constexpr double kHalfPeriodMs = 500;

constexpr std::string_view kExcellent =
    "Muestreo excelente: la espera del control es de ~0.5 ms en promedio.";
constexpr std::string_view kVeryGood = "Muestreo muy bueno.";
constexpr std::string_view kNormal =
    "Muestreo normal para un control (≈2 ms de espera promedio). Si tu control permite elegir el polling en "
    "la "
    "app del fabricante, súbelo a 1000 Hz.";
constexpr std::string_view kLowBluetooth =
    "Muestreo bajo (≈4 ms o más de espera promedio), habitual por Bluetooth: con cable USB el mismo control "
    "suele muestrear más rápido.";
constexpr std::string_view kLow =
    "Muestreo bajo (≈4 ms o más de espera promedio). Prueba otro cable o puerto USB directo a la placa, y si "
    "la "
    "app del fabricante lo permite, sube el polling a 500–1000 Hz.";
constexpr std::string_view kTooFewReports =
    "No se recibieron suficientes reportes: repite la prueba moviendo los dos sticks en círculos sin parar.";
constexpr std::string_view kMismatch =
    "El control pide {} Hz pero solo llegaron {} Hz: mueve los sticks más rápido al medir o revisa el "
    "hub/cable.";
constexpr std::string_view kWirelessNote =
    "Inalámbrico con receptor: la cifra es la del receptor USB; la radio añade un retraso que no se mide "
    "aquí.";
constexpr std::string_view kBluetoothNote =
    "Por Bluetooth se suma un retraso de radio que no se puede medir desde el PC; con cable o el receptor "
    "del "
    "fabricante suele ser menor.";

// Takes its own copy to sort. `values` must not be empty, or middle - 1 would wrap around;
// pad_interval_stats ensures this by checking kMinShortGaps first. For 1, 2, 4 and 8 the result is
// 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

// The distance is relative to the standard rate, so the tolerance in Hz grows with it. 930 is 7 %
// from 1000 and becomes 1000; 700 is 30 % from 1000 and 40 % from 500, so it stays 700.
std::int64_t snap_rate(double rate) {
  double best = kStandardRates[0];
  double best_distance = std::abs(best - rate) / best;
  for (const double candidate : kStandardRates) {
    const double distance = std::abs(candidate - rate) / candidate;
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  if (best_distance < kSnapDistance) return static_cast<std::int64_t>(best);
  return base::saturate_to_i64(base::round_half_even(rate));
}

std::optional<std::uint16_t> id_of(const base::Json& device, std::string_view key) {
  const std::optional<std::uint64_t> id = base::json_uint(base::json_member(device, key));
  if (!id) return std::nullopt;
  return static_cast<std::uint16_t>(*id);
}

std::optional<std::int64_t> rate_for(const UsbRates& rates, std::uint16_t vendor, std::uint16_t product) {
  const auto found = rates.find({vendor, product});
  if (found == rates.end()) return std::nullopt;
  return found->second;
}

base::Json optional_int(const std::optional<std::int64_t>& value) {
  return value ? base::Json(*value) : base::Json();
}

std::string_view rate_sentence(double rate, std::string_view conn) {
  if (rate >= kExcellentHz) return kExcellent;
  if (rate >= kGreenHz) return kVeryGood;
  if (rate >= kYellowHz) return kNormal;
  return conn == "bt" ? kLowBluetooth : kLow;
}

std::string advice(const base::Json& entry, std::optional<double> rate) {
  const std::string conn(base::json_text(base::json_member(entry, "conn")).value_or(""));
  std::vector<std::string> parts;
  parts.emplace_back(rate ? rate_sentence(*rate, conn) : kTooFewReports);
  const std::optional<double> declared = base::json_double(base::json_member(entry, "declared_hz"));
  const std::optional<double> measured = base::json_double(base::json_member(entry, "measured_hz"));
  if (declared && measured && *declared != 0 && *measured != 0 && *measured < *declared * kMismatchShare) {
    parts.push_back(fmt::format(fmt::runtime(kMismatch), base::py_str_pad(entry["declared_hz"]),
                                base::py_str_pad(entry["measured_hz"])));
  }
  if (conn == "wireless") parts.emplace_back(kWirelessNote);
  if (conn == "bt") parts.emplace_back(kBluetoothNote);
  return fmt::format("{}", fmt::join(parts, " "));
}

// 500 / rate with two decimals, as a number.
base::Json average_wait(double rate) {
  const double wait = kHalfPeriodMs / rate;
  if (!std::isfinite(wait)) return base::Json();
  // Formatting and parsing back leaves a number with two decimals: 300 Hz waits 1.6667 ms, stored
  // as 1.67.
  const std::string text = fmt::format("{:.2f}", wait);
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
}

std::string_view status_of(double rate) {
  if (rate >= kGreenHz) return "green";
  if (rate >= kYellowHz) return "yellow";
  return "red";
}

}  // namespace

IntervalRate pad_interval_stats(std::span<const double> times, bool hid) {
  const std::size_t n = times.size();
  if (n < kMinReports) return {std::nullopt, n};
  std::vector<double> kept;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The times are in seconds, the gaps in milliseconds.
    const double gap_ms = (times[i + 1] - times[i]) * 1000;
    if (gap_ms < kLongGapMs) kept.push_back(gap_ms);
  }
  if (kept.size() < kMinShortGaps) return {std::nullopt, n};
  // The span averages over all gaps, so uneven delivery evens out, but pauses lengthen it; it is
  // therefore used only for HID with few long gaps. 1001 reports over 1 s without a long gap give
  // 1000 / 1 = 1000 Hz. Otherwise the median decides, which a few odd gaps hardly move: 4 ms gives
  // 250 Hz.
  const bool use_span = hid && kSpanShare * static_cast<double>(n - 1) < static_cast<double>(kept.size());
  const double rate =
      use_span ? static_cast<double>(n - 1) / (times[n - 1] - times[0]) : 1000 / median(std::move(kept));
  // A measured 0 makes test_entry fall back to the declared rate, just as a missing one does.
  if (rate == 0 || std::isnan(rate)) return {0, n};
  return {snap_rate(rate), n};
}

std::optional<std::int64_t> declared_xinput_rate(const base::Json& device, const UsbRates& rates) {
  const std::optional<std::uint64_t> vid = base::json_uint(base::json_member(device, "vid"));
  const std::optional<std::uint64_t> pid = base::json_uint(base::json_member(device, "pid"));
  // Only Bluetooth is ruled out by connection here, so "wireless" is looked up too, whereas
  // declared_hid_rate accepts only "usb".
  if (!vid || !pid || *vid == 0 || base::json_get_text(device, "conn") == "bt") return std::nullopt;
  return rate_for(rates, static_cast<std::uint16_t>(*vid), static_cast<std::uint16_t>(*pid));
}

std::optional<std::int64_t> declared_hid_rate(const base::Json& device, const UsbRates& rates) {
  if (base::json_get_text(device, "conn") != "usb") return std::nullopt;
  return rate_for(rates, id_of(device, "vid").value_or(0), id_of(device, "pid").value_or(0));
}

base::Json test_entry(const MeasuredPad& pad, const std::string& date) {
  base::Json entry = pad.device.is_object() ? pad.device : base::Json::object();
  entry["declared_hz"] = optional_int(pad.declared_hz);
  entry["measured_hz"] = optional_int(pad.measured.hz);
  entry["reports"] = pad.measured.reports;
  if (pad.hid) entry["err"] = pad.error ? base::Json(*pad.error) : base::Json();
  if (!entry.contains("key")) entry["key"] = pad_key(entry);
  // The order matters: hz needs both rates above, and status, note and wait need hz. Nothing
  // measured with 500 declared gives hz 500; with neither, hz is null and the status gray.
  entry["hz"] = base::json_truthy(entry["measured_hz"]) ? entry["measured_hz"] : entry["declared_hz"];
  std::optional<double> rate = base::json_double(&entry["hz"]);
  if (rate && *rate == 0) rate.reset();
  entry["status"] = rate ? status_of(*rate) : "gray";
  const base::Json* error = base::json_member(entry, "err");
  // A read error takes the place of the advice, even when a rate is known.
  entry["note"] = error != nullptr && base::json_truthy(*error) ? *error : base::Json(advice(entry, rate));
  entry["wait_ms"] = rate ? average_wait(*rate) : base::Json();
  entry["date"] = date;
  return entry;
}

void sort_test_entries(base::Json& entries) {
  if (!entries.is_array() || entries.size() < 2) return;
  const auto rank = [](const base::Json& entry) {
    const base::Json* hz = base::json_member(entry, "hz");
    const bool no_rate = hz == nullptr || hz->is_null();
    const bool not_usb = base::json_get_text(entry, "conn") != "usb";
    // false sorts before true, so entries with a rate come first and USB leads within each group.
    // Bluetooth at 1000, USB without a rate and USB at 250 become USB at 250, Bluetooth at 1000,
    // USB without a rate. The stable sort keeps ties in their order.
    return std::pair{no_rate, not_usb};
  };
  std::vector<base::Json> sorted(entries.begin(), entries.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const base::Json& a, const base::Json& b) { return rank(a) < rank(b); });
  entries = base::Json(sorted);
}

}  // namespace vq::controller
