#include "common/backend.h"

#include <cstdio>
#include <cstdlib>

#include "base/json_lookup.h"

namespace vq::common {
namespace {

SetOnce<Backend>& backend_slot() {
  static SetOnce<Backend> slot;
  return slot;
}

base::Guarded<ProgramEnd>& program_end_slot() {
  static base::Guarded<ProgramEnd> slot;
  return slot;
}

// The `info` of an analysis result when it is an object.
std::optional<base::Json> info_of(const std::optional<base::Json>& analysis) {
  if (!analysis) return std::nullopt;
  const base::Json* info = base::json_object(base::json_member(*analysis, "info"));
  if (info == nullptr) return std::nullopt;
  return *info;
}

}  // namespace

Backend::Backend(base::Json configuration, SharedLiveView live_view, std::filesystem::path optimize_file,
                 base::Json optimize_state)
    : optimize_path(std::move(optimize_file)),
      optimize(std::move(optimize_state)),
      live(std::move(live_view)),
      config(std::move(configuration)) {}

void set_program_end(ProgramEnd end) { *program_end_slot().lock() = std::move(end); }

void stop_program(std::string_view text) {
  // The end itself may reach a part that is missing; it must not start over.
  thread_local bool ending = false;
  if (!ending) {
    if (const ProgramEnd end = program_end_slot().snapshot()) {
      struct Ending {
        Ending() { ending = true; }
        ~Ending() { ending = false; }
      } marked;
      end(text);
    }
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  std::abort();
}

base::Json optimize_state_from(const std::optional<base::Json>& file) {
  if (file && file->is_object()) return *file;
  return base::Json::object();
}

SharedBackend publish_backend(SharedBackend backend) {
  backend_slot().publish(std::move(backend));
  return backend_slot().get();
}

SharedBackend shared_backend() {
  SharedBackend backend = backend_slot().get();
  if (!backend) stop_program("backend sin iniciar");
  return backend;
}

Backend& backend() { return *shared_backend(); }

recorder::Recorder& backend_recorder(Backend& backend) {
  const auto recorder = backend.recorder.get();
  if (!recorder) stop_program("grabador sin iniciar");
  // The slot keeps its value for the rest of the run, so the reference stays valid.
  return *recorder;
}

matches::MatchStore& backend_matches(Backend& backend) {
  const auto matches = backend.matches.get();
  if (!matches) stop_program("partidas sin iniciar");
  return *matches;
}

base::Json cached_info(Backend& backend) {
  if (auto info = info_of(backend.analysis.snapshot())) return std::move(*info);
  if (auto info = info_of(backend.saved_analysis.snapshot())) return std::move(*info);
  return base::Json::object();
}

base::Json game_process_info(const LiveView& view) {
  const auto game = view.current_game.lock();
  if (!game->has_value()) return nullptr;
  const CurrentGame& current = **game;
  base::Json info = current.info.is_object() ? current.info : base::Json::object();
  if (!info.contains("name")) {
    const base::Json* exe = base::json_member(info, "exe");
    info["name"] = exe != nullptr ? *exe : base::Json(nullptr);
  }
  info["path"] = current.path ? base::Json(*current.path) : base::Json(nullptr);
  return info;
}

}  // namespace vq::common
