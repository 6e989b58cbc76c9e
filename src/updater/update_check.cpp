#include "updater/update_check.h"

#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "base/json_tree.h"
#include "core/environment.h"
#include "core/http_client.h"
#include "updater/update_status.h"

namespace vq::updater {

using base::Json;

namespace {

constexpr int kManifestTimeoutMs = 10'000;
constexpr std::string_view kNoSource = "no hay ninguna dirección de actualizaciones configurada";

// A check runs from every phase but its own and the install's. One from "available" is what the
// player asks for after skipping a version: the panel promises that a newer one shows up then.
bool check_may_start(std::string_view phase) {
  return phase == "idle" || phase == "uptodate" || phase == "error" || phase == "available";
}

Json time_value(double now) { return std::isfinite(now) ? Json(now) : Json(nullptr); }

}  // namespace

double unix_now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string_view built_in_update_key() { return VQ_UPDATE_PUBLIC_KEY; }

std::string manifest_address(const UpdateSource& source) {
  if (std::optional<std::string> variable = core::env_var("VQ_UPDATE_URL"); variable && !variable->empty()) {
    return std::move(*variable);
  }
  return source.manifest_url;
}

base::Result<update::FetchedManifest> check_for_update(const UpdateSource& source,
                                                       std::string_view running_version,
                                                       const std::optional<update::PublicKey>& key) {
  const std::string address = manifest_address(source);
  if (address.empty()) return base::failure(std::string{kNoSource});
  const core::HttpHeaders headers{
      {"User-Agent", "VQControl/" + std::string{running_version} + " (actualizaciones)"},
      {"Cache-Control", "no-cache"}};
  base::Result<core::HttpResponse> reply =
      core::http_request("GET", address, headers, std::nullopt, kManifestTimeoutMs);
  if (!reply) return base::failure(reply.error());
  return update::read_update_document(reply->status, reply->body, key);
}

update::UpdateCheckResult fetch_update_offer(const UpdaterState& state) {
  const std::optional<update::PublicKey> key =
      update::update_public_key(state.program_folder, state.source.built_in_key);
  return update::parse_update_manifest(check_for_update(state.source, state.version, key), state.version,
                                       state.source.site_page);
}

void run_update_check(UpdaterState& state) {
  {
    auto fields = state.fields.lock();
    if (!check_may_start(fields->phase)) return;
    fields->phase = "checking";
    fields->msg = "Buscando actualizaciones…";
  }
  update::UpdateCheckResult result = fetch_update_offer(state);
  {
    auto fields = state.fields.lock();
    if (result.fetched) fields->last_check = time_value(unix_now());
    if (result.latest) fields->latest = std::move(*result.latest);
    fields->phase = result.status;
    fields->msg = result.msg;
  }
  save_update_state(state);
}

void update_check_thread(SharedUpdater state) { run_update_check(*state); }

bool startup_check_due(const UpdaterFields& fields, double now) {
  const double last = fields.last_check.is_number() ? fields.last_check.get<double>() : 0.0;
  return fields.phase == "idle" && now - last > kStartupCheckInterval;
}

void start_startup_check(const SharedUpdater& state) {
  const bool due = startup_check_due(*state->fields.lock(), unix_now());
  if (!due) return;
  if (state->view && !base::json_truthy(update_check_enabled(*state->view))) return;
  (void)state->start_thread("actualizaciones", [state] { update_check_thread(state); });
}

}  // namespace vq::updater
