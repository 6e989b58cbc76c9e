/*
 * Collects the report's record by calling the callbacks of ReportSources one after another on the
 * calling thread. The analysis status is settled before the other parts are read, since that step
 * may run a whole analysis or wait for one. Parts that can answer "pending" are asked again up to
 * a set number of times, and the last answer is kept either way. Only when all parts are in hand,
 * apart from the clock and the administrator flag, are they moved into the record.
 */
#include "report/report_data.h"

#include <cstdio>

#include "base/json_lookup.h"

namespace vq::report {
namespace {

using base::Json;

bool is_true(const Json& reply, std::string_view key) {
  return base::json_bool(base::json_member(reply, key)) == true;
}

// Calling an empty std::function throws std::bad_function_call, so a source that is not set has to
// be caught here.
Json call(const std::function<Json()>& source) { return source ? source() : Json::object(); }

void pause(const ReportSources& sources, std::chrono::milliseconds length) {
  if (sources.sleep) sources.sleep(length);
}

// A status that says no analysis exists yet, or that one is due, is asked again once an analysis
// has run: here on this thread, or by the worker that is busy.
Json fresh_analysis_status(const ReportSources& sources) {
  Json status = call(sources.analysis_status);
  if (!sources.wait_for_parts || (!is_true(status, "never") && !is_true(status, "pending"))) return status;
  // A true answer claims the run for this caller, which then has to carry it out. Otherwise the
  // loop below polls until the worker reports that it has stopped.
  if (sources.try_begin_analysis && sources.try_begin_analysis()) {
    if (sources.run_analysis) sources.run_analysis();
  } else {
    while (sources.analysis_running && sources.analysis_running()) pause(sources, kAnalysisPoll);
  }
  // The status read above dates from before the run, so it is read anew. It is asked only once: a
  // run that produced nothing can still leave `never` or `pending` in the record.
  return call(sources.analysis_status);
}

// Asks once and then at most `retries` times more. For the machine profile that means up to 41
// calls with 40 pauses of 250 ms, ten seconds plus the time of the calls.
Json until_not_pending(const std::function<Json()>& ask, const ReportSources& sources, int retries) {
  Json reply = call(ask);
  for (int i = 0; sources.wait_for_parts && i < retries && is_true(reply, "pending"); ++i) {
    pause(sources, kPendingPoll);
    reply = call(ask);
  }
  return reply;
}

}  // namespace

std::string ecore_mask_text(std::uint64_t mask) {
  // The longest result is "0x", 16 digits and the closing zero, 19 bytes. A mask of 61440 gives
  // "0xF000".
  char digits[24];
  std::snprintf(digits, sizeof digits, "0x%llX", static_cast<unsigned long long>(mask));
  return digits;
}

Json gather_report_data(const ReportSources& sources) {
  if (!sources.has_backend) return Json::object();
  // Read once and used for the tweaks, the play apps and the record, so the three agree even if
  // the game starts or ends meanwhile.
  const bool game_running = sources.is_game_running && sources.is_game_running();
  Json checks = fresh_analysis_status(sources);
  Json sysinfo = until_not_pending(sources.sysinfo, sources, kSysinfoRetries);
  const auto slim_reader = [&]() {
    return sources.slim_status ? sources.slim_status(game_running) : Json::object();
  };
  Json slim = until_not_pending(slim_reader, sources, kSlimRetries);
  Json home = call(sources.home);
  Json rwc = call(sources.rwc_status);
  Json playapps = sources.playapps ? sources.playapps(game_running) : Json::object();
  Json gsession = call(sources.gsession);
  Json pad = call(sources.pad_status);
  Json gpuoc = call(sources.gpuoc_state);
  Json shader = call(sources.shader_cache);
  Json restorepoint = until_not_pending(sources.restore_point, sources, kRestorePointRetries);
  Json asesor = call(sources.hardware_advice);
  Json history = call(sources.history);
  Json matches = call(sources.matches);
  // The fallback is an array here, because the report reads the sessions as a list right under the
  // record's root.
  Json sessions = sources.sessions ? sources.sessions() : Json::array();
  Json nettest = call(sources.nettest);
  Json autostart = call(sources.startup_status);
  Json liveboost = call(sources.liveboost);
  const bool notif_on = sources.notif_quiet && sources.notif_quiet();
  Json metrics = call(sources.live_snapshot);
  const auto mask = sources.efficiency_core_mask ? sources.efficiency_core_mask() : std::nullopt;

  Json record = Json::object();
  record["generated_ts"] = sources.now_unix_secs ? std::max(0.0, sources.now_unix_secs()) : 0.0;
  record["version"] = "2.3.107";
  record["build_date"] = "2026-12-04";
  record["admin"] = sources.is_admin && sources.is_admin();
  record["game_running"] = game_running;
  record["autostart"] = std::move(autostart);
  record["has_ecores"] = mask.has_value();
  record["ecore_mask"] = mask ? Json(ecore_mask_text(*mask)) : Json(nullptr);
  record["checks"] = std::move(checks);
  record["sysinfo"] = std::move(sysinfo);
  record["slim"] = std::move(slim);
  record["home"] = std::move(home);
  record["rwc"] = std::move(rwc);
  record["playapps"] = std::move(playapps);
  record["gsession"] = std::move(gsession);
  record["pad"] = std::move(pad);
  record["gpuoc"] = std::move(gpuoc);
  record["shader"] = std::move(shader);
  record["restorepoint"] = std::move(restorepoint);
  record["asesor"] = std::move(asesor);
  record["history"] = std::move(history);
  record["matches"] = std::move(matches);
  record["sessions"] = std::move(sessions);
  record["nettest"] = std::move(nettest);
  record["liveboost"] = std::move(liveboost);
  record["notif_on"] = notif_on;
  record["metrics"] = std::move(metrics);
  return record;
}

}  // namespace vq::report
