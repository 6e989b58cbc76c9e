/*
 * Takes one run's output line by line. Until a usable header arrives, each line is tried as a
 * header; from then on each is a row that is split, filtered by swap chain, parsed and pushed into
 * the statistics. Only rows the statistics took reach the sinks.
 */
#include "frames/csv_run.h"

#include <fmt/format.h>

#include "base/utf8.h"
#include "core/topic_log.h"

namespace vq::frames {
namespace {

constexpr int kLoggedOutputLines = 5;
constexpr std::size_t kLoggedOutputChars = 200;

}  // namespace

CsvRun::CsvRun(FrameHub& hub, CaptureHandle& handle, std::filesystem::path presentmon_log)
    : hub_(hub), handle_(handle), log_(std::move(presentmon_log)) {}

void CsvRun::take_line(std::string_view line, double seconds, double now) {
  if (line.empty()) return;
  if (!map_) {
    take_header_candidate(line);
  } else {
    take_row(line, seconds, now);
  }
}

void CsvRun::take_header_candidate(std::string_view line) {
  if (logged_output_lines_ < kLoggedOutputLines) {
    logged_output_lines_ += 1;
    core::append_log_line(log_, fmt::format("salida: {}", base::utf8_prefix(line, kLoggedOutputChars)));
  }
  if (!is_header_line(line)) return;
  ColumnMap map = ColumnMap::from_header(line);
  // map_ stays empty here, so later lines are still tried as headers.
  if (!map.has_frame_time()) {
    handle_.state.lock()->status = kStatusUnknownFormat;
    return;
  }
  core::append_log_line(log_, fmt::format("columnas: {}", map.names()));
  map_ = std::move(map);
  // The reader is built from the stored map_, because the local map has been moved from.
  rows_.emplace(*map_);
  auto state = handle_.state.lock();
  state->has_output = true;
  state->status = kStatusCapturing;
}

void CsvRun::take_row(std::string_view line, double seconds, double now) {
  if (!rows_->split(line)) return;
  const std::optional<std::string_view> sc = rows_->field(FrameKey::sc);
  if (sc && !sc->empty()) {
    const bool current = swap_chains_.accept(*sc, seconds);
    // The count is published for refused rows too, since they can also change it.
    hub_.stats.lock()->swap_chains = swap_chains_.counted();
    if (!current) return;
  }
  if (!first_frame_logged_) {
    first_frame_logged_ = true;
    core::append_log_line(log_, fmt::format("primer cuadro a los {:.1f} s", seconds));
  }
  const ParsedRow row = rows_->parse();
  PushResult pushed = push_frame(hub_, row, now);
  // A taken row surely has a frame time, which hand_out relies on when it reads row.ft.
  if (pushed.taken) hand_out(row, std::move(pushed));
}

void CsvRun::hand_out(const ParsedRow& row, PushResult&& pushed) {
  const FrameRecord record{row.gb, row.cb, row.cw, row.lat, pushed.latency, *row.ft};
  {
    const auto sinks = hub_.sinks.lock();
    for (const FrameSink& sink : *sinks) sink(record);
  }
  if (pushed.hitch) {
    hub_.hitch_samples.lock()->push_back(pushed.hitch->sample);
    hub_.events.lock()->push_back(std::move(pushed.hitch->event));
  }
}

}  // namespace vq::frames
