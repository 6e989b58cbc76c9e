#include "updater/updater_state.h"

#include <system_error>
#include <utility>

#include "core/state_files.h"

namespace vq::updater {

namespace fs = std::filesystem;
using base::Json;

namespace {

void read_saved_state(const fs::path& file, UpdaterFields& fields) {
  const std::optional<Json> saved = core::read_json_file(file);
  if (!saved || !saved->is_object()) return;
  if (const auto it = saved->find("last_check"); it != saved->end()) fields.last_check = *it;
  if (const auto it = saved->find("latest"); it != saved->end()) fields.latest = *it;
  if (const auto it = saved->find("dismissed"); it != saved->end()) fields.dismissed = *it;
}

// The installer copy leaves its outcome here for the next run; it is reported once per run.
Json take_install_result(const fs::path& file) {
  std::optional<Json> result = core::read_json_file(file);
  if (!result) return nullptr;
  std::error_code ignored;
  fs::remove(file, ignored);
  return std::move(*result);
}

// A download that the program's exit or a crash cut short leaves its partial file; no install runs
// yet when the record is made, so every one of them is a leftover.
void remove_cut_downloads(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".part") continue;
    std::error_code ignored;
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

}  // namespace

SharedUpdater make_updater_state(UpdaterSetup setup) {
  auto state = std::make_shared<UpdaterState>();
  state->program_folder = std::move(setup.program_folder);
  state->data_folder = state->program_folder / "data";
  state->version = std::move(setup.version);
  state->view = std::move(setup.view);
  state->exit_program = std::move(setup.exit_program);
  state->source = std::move(setup.source);
  state->dry_run = setup.dry_run_variable && *setup.dry_run_variable == "1";

  const fs::path folder = state->update_folder();
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  read_saved_state(folder / kStateFileName, *state->fields.lock());
  state->result = take_install_result(folder / kResultFileName);
  remove_cut_downloads(folder);
  return state;
}

void set_update_phase(UpdaterState& state, std::string phase, std::optional<std::uint32_t> pct,
                      std::string msg) {
  auto fields = state.fields.lock();
  fields->phase = std::move(phase);
  if (pct) fields->pct = *pct;
  fields->msg = std::move(msg);
}

void update_progress(UpdaterState& state, std::uint32_t pct) { state.fields.lock()->pct = pct; }

void save_update_state(UpdaterState& state) {
  // The lock is held through the write so that two saves cannot interleave.
  auto fields = state.fields.lock();
  Json saved = Json::object();
  saved["last_check"] = fields->last_check;
  saved["latest"] = fields->latest;
  saved["dismissed"] = fields->dismissed;
  (void)core::write_json_atomic(state.update_folder() / kStateFileName, saved);
}

}  // namespace vq::updater
