// The one match store of the program: the stored matches and configurations (partidas.json), the
// match being followed, the frame-time histograms the frame capture feeds, and the state of the
// RendererWorkerCount analyzer. Lock order: the main lock first, then the frame lock or the
// analyzer lock; the host's operations run under the main lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "matches/backend_host.h"

namespace vq::matches {

inline constexpr std::string_view kMatchesFile = "partidas.json";
inline constexpr std::string_view kAnalyzerFile = "analizador_rwc.json";

// Frame times in 0.05 ms buckets: bucket = ms × 20, cut toward zero.
struct FrameHistogram {
  std::map<std::int64_t, std::uint64_t> buckets;
  std::uint64_t frames = 0;
  double sum_ms = 0;

  void add(double frame_ms);
};

// Frames longer than this are left out of the histograms (they still count as a tick's longest).
inline constexpr double kLongestCountedFrameMs = 2000.0;

struct MatchSample {
  std::optional<FrameHistogram> tick_histogram;  // dropped from the samples in the middle of a match
  base::Json values = base::Json::object();      // cpu, gpu, sat, cpu_t, gpu_t, ping, jit, loss, e2e, who, dl
  std::uint64_t frames = 0;
  double longest_frame_ms = 0;
  std::uint64_t stutters = 0;
  std::uint64_t hitches = 0;
  bool active = false;
};

struct OpenMatch {
  std::optional<double> framegen;  // the latest share of generated frames reported during the match
  std::vector<MatchSample> samples;
  base::Json server;
  base::Json game;
  base::Json gid;
  base::Json exe;
  base::Json rwc;
  base::Json sig;
  base::Json fsig;
  base::Json cfg_file;
  base::Json threads;
  base::Json city;
  double start = 0;
  double last_seen = 0;
  std::uint64_t stutter_base = 0;
  std::uint64_t hitch_base = 0;
};

// The game server the tracker follows, with when it was first and last seen.
struct TrackedServer {
  base::Json address;
  double first_seen = 0;
  double last_seen = 0;
};

// Configuration keys that change in most consecutive matches of a game, and what they came from.
struct NoisyKeyCache {
  base::Json game;
  std::vector<base::Json> fsigs;
  std::vector<std::string> keys;
};

// Matches dropped in this run: too short, with too few frames read (no FPS readings, as without
// administrator rights), or with too few samples taken.
struct DiscardCounts {
  std::uint64_t short_play = 0;
  std::uint64_t few_frames = 0;
  std::uint64_t few_samples = 0;
};

// What the main lock guards.
struct MainState {
  std::optional<OpenMatch> open;
  std::filesystem::path file;  // partidas.json
  base::Json document;         // {matches, configs, fconfigs}
  std::optional<TrackedServer> server;
  std::uint64_t discarded = 0;
  // Why those matches were dropped, each counted under the first condition it missed.
  DiscardCounts discarded_why;
  std::optional<NoisyKeyCache> noisy_keys;
  // The file on disk could not be read as a store: it is set aside before a save replaces it, and
  // every save tries again until that has happened.
  bool set_aside_unreadable = false;
};

struct FrameSlot {
  FrameHistogram match;
  FrameHistogram tick;
  double tick_longest_ms = 0;
};

struct AnalyzerSlot {
  std::filesystem::path file;
  base::Json state;
};

using Clock = std::function<double()>;
// The text of a Unix time in local time for a pattern of %Y %m %d %H %M %S.
using TimeText = std::function<std::string(double unix_secs, std::string_view pattern)>;

struct MatchStore {
  MatchStore(std::filesystem::path data, std::shared_ptr<BackendHost> backend_host, Clock clock_fn,
             TimeText time_text_fn);

  const std::filesystem::path data_dir;
  const std::shared_ptr<BackendHost> host;
  const Clock clock;
  const TimeText time_text;
  base::Guarded<MainState> main;
  base::Guarded<std::optional<FrameSlot>> frames;
  base::Guarded<AnalyzerSlot> analyzer;
};

using SharedMatchStore = std::shared_ptr<MatchStore>;

// An empty store document: {matches: [], configs: {}, fconfigs: {}}.
base::Json empty_store_document();

// The store document a file's text gives: the object when its `matches` is an array (with
// `configs` and `fconfigs` appended when missing), else nothing.
std::optional<base::Json> store_document_from(std::string_view text);

// Makes the store from the data folder's files. `clock` defaults to the system's Unix time and
// `time_text` to the time in UTC.
SharedMatchStore load_match_store(const std::filesystem::path& data_dir, std::shared_ptr<BackendHost> host,
                                  Clock clock = {}, TimeText time_text = {});

// Writes partidas.json through partidas.json.tmp and a rename; called with the main lock held. When
// partidas.json cannot be replaced (held open by another program, or not yet set aside), the store
// stays saved beside it in partidas.json.tmp, which the next start reads first; false then.
// False when the file could not be written (the document in memory stays as it is).
bool save_matches_file(MainState& state);

// The store file's text: one line as Python's json module writes it, non-ASCII escaped.
std::string matches_file_text(const base::Json& document);

// Called by the frame capture for every frame, with its time in ms.
void match_frame_sink(MatchStore& store, double frame_ms);

// Whether the engine must feed the store: analysis is switched on, or a match is still open.
bool match_analysis_on(MatchStore& store);

}  // namespace vq::matches
