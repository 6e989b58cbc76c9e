/*
 * Loads, saves and feeds the state that match tracking shares. Loading prefers a complete staged
 * copy over the main file, because a successful save renames the staged copy away and one still
 * present is therefore the newer. Saving runs in a fixed order: write the staged copy, set an
 * unreadable main file aside, then rename over it, so a failure at a later step still leaves the
 * new content on disk. Captured frames go to the match and tick histograms while the frame slot is
 * filled.
 */
#include "matches/match_store.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/civil_time.h"
#include "base/clock.h"
#include "base/json_tree.h"
#include "base/py_json.h"

namespace vq::matches {
namespace {

constexpr double kBucketsPerMs = 20.0;

// Missing, unreadable or unparsable text gives an inactive state, so a damaged analyzer file does
// not stop the store from loading.
base::Json analyzer_state_from(const std::optional<std::string>& text) {
  if (text) {
    if (auto parsed = base::parse_py_json(*text)) return std::move(*parsed);
  }
  return base::Json{{"active", false}};
}

std::optional<std::string> read_whole_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

std::string utc_time_text(double unix_secs, std::string_view pattern) {
  return base::format_date_time(base::utc_from_unix(unix_secs), pattern);
}

bool write_whole_file(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing before the stream is tested flushes the buffer, so a write that fails at that point,
  // as on a full disk, is reported too.
  out.close();
  return static_cast<bool>(out);
}

constexpr int kAsideNameTries = 100;

std::filesystem::path staging_file(const std::filesystem::path& file) {
  std::filesystem::path staging = file;
  return staging += ".tmp";
}

// A name for the set-aside copy that no earlier one holds.
std::optional<std::filesystem::path> free_aside_name(const std::filesystem::path& folder, double now) {
  const auto secs = static_cast<std::int64_t>(std::floor(now));
  for (int n = 1; n <= kAsideNameTries; ++n) {
    const auto name = n == 1 ? fmt::format("partidas.ilegible-{}.json", secs)
                             : fmt::format("partidas.ilegible-{}-{}.json", secs, n);
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, error))) return folder / name;
  }
  return std::nullopt;
}

// A store file that could not be read keeps its content under a name of its own, so that a save
// does not destroy matches a user may still recover by hand. One that another program holds open
// cannot be renamed, but can still be copied.
bool set_unreadable_aside(MainState& state, double now) {
  std::error_code error;
  // With nothing at the path there is nothing to preserve, and the save may go on.
  if (!std::filesystem::exists(std::filesystem::symlink_status(state.file, error))) return true;
  const std::optional<std::filesystem::path> aside = free_aside_name(state.file.parent_path(), now);
  if (!aside) return false;
  std::filesystem::rename(state.file, *aside, error);
  if (!error) return true;
  error.clear();
  return std::filesystem::copy_file(state.file, *aside, error) && !error;
}

}  // namespace

void FrameHistogram::add(double frame_ms) {
  // A frame of 16.67 ms gives 333.4 and lands in bucket 333, which covers 16.65 ms up to, but not
  // including, 16.70 ms.
  ++buckets[static_cast<std::int64_t>(frame_ms * kBucketsPerMs)];
  ++frames;
  sum_ms += frame_ms;
}

MatchStore::MatchStore(std::filesystem::path data, std::shared_ptr<BackendHost> backend_host, Clock clock_fn,
                       TimeText time_text_fn)
    : data_dir(std::move(data)),
      host(std::move(backend_host)),
      clock(std::move(clock_fn)),
      time_text(std::move(time_text_fn)) {}

base::Json empty_store_document() {
  base::Json document = base::Json::object();
  document["matches"] = base::Json::array();
  document["configs"] = base::Json::object();
  document["fconfigs"] = base::Json::object();
  return document;
}

std::optional<base::Json> store_document_from(std::string_view text) {
  std::optional<base::Json> parsed = base::parse_py_json(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto matches = parsed->find("matches");
  if (matches == parsed->end() || !matches->is_array()) return std::nullopt;
  if (!parsed->contains("configs")) (*parsed)["configs"] = base::Json::object();
  if (!parsed->contains("fconfigs")) (*parsed)["fconfigs"] = base::Json::object();
  return parsed;
}

SharedMatchStore load_match_store(const std::filesystem::path& data_dir, std::shared_ptr<BackendHost> host,
                                  Clock clock, TimeText time_text) {
  // Calling an empty std::function throws, so both defaults are put in before the store is built;
  // its copies are const and cannot be filled later.
  if (!clock) clock = base::now_unix_secs;
  if (!time_text) time_text = utc_time_text;
  auto store =
      std::make_shared<MatchStore>(data_dir, std::move(host), std::move(clock), std::move(time_text));
  {
    const auto state = store->main.lock();
    state->file = data_dir / kMatchesFile;
    const std::optional<std::string> text = read_whole_file(state->file);
    std::optional<base::Json> document = text ? store_document_from(*text) : std::nullopt;
    std::error_code error;
    // Decided from the main file alone: even when the staged copy supplies the document below, an
    // unreadable main file must be set aside before the next save replaces it.
    state->set_aside_unreadable =
        !document && std::filesystem::exists(std::filesystem::symlink_status(state->file, error));
    // A staged store that parses whole is the last save, whose rename over the file did not happen;
    // one cut off while it was written does not parse.
    const std::optional<std::string> staged = read_whole_file(staging_file(state->file));
    if (std::optional<base::Json> newer = staged ? store_document_from(*staged) : std::nullopt) {
      document = std::move(newer);
    }
    state->document = document ? std::move(*document) : empty_store_document();
  }
  const auto analyzer = store->analyzer.lock();
  analyzer->file = data_dir / kAnalyzerFile;
  analyzer->state = analyzer_state_from(read_whole_file(analyzer->file));
  return store;
}

std::string matches_file_text(const base::Json& document) {
  std::string text;
  base::JsonWriteStyle style;
  style.item_separator = base::kPyItemSeparator;
  style.key_separator = base::kPyKeySeparator;
  style.ascii_only = true;
  base::write_json(document, text, style);
  return text;
}

bool save_matches_file(MainState& state) {
  const std::filesystem::path staging = staging_file(state.file);
  // A failure here leaves the main file untouched, because just the staged copy has been opened
  // for writing.
  if (!write_whole_file(staging, matches_file_text(state.document))) return false;
  if (state.set_aside_unreadable) {
    // The flag drops after the set-aside has succeeded, so a failed attempt is repeated by the
    // next save. Until then the complete staged copy is what the next load picks up.
    if (!set_unreadable_aside(state, base::now_unix_secs())) return false;
    state.set_aside_unreadable = false;
  }
  std::error_code error;
  std::filesystem::rename(staging, state.file, error);
  return !error;
}

void match_frame_sink(MatchStore& store, double frame_ms) {
  const auto slot = store.frames.lock();
  // The slot is filled when a match opens; frames that arrive while it is empty are dropped.
  if (!slot->has_value()) return;
  FrameSlot& frames = **slot;
  // Zero, negative and NaN times fail this test and are not counted. A frame of 2500 ms is left
  // out of both histograms but can still become the tick's longest below.
  if (frame_ms > 0 && frame_ms <= kLongestCountedFrameMs) {
    frames.match.add(frame_ms);
    frames.tick.add(frame_ms);
  }
  if (frame_ms != 0 && frame_ms > frames.tick_longest_ms) frames.tick_longest_ms = frame_ms;
}

bool match_analysis_on(MatchStore& store) {
  const base::Json prefs = store.host->get_prefs();
  if (prefs.is_object()) {
    const auto analysis = prefs.find("analysis");
    if (analysis != prefs.end() && base::json_truthy(*analysis)) return true;
  }
  return store.main.lock()->open.has_value();
}

}  // namespace vq::matches
