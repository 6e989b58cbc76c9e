// The POST routes: every action of the pages.
#include <fmt/format.h>

#include <array>

#include "app/analysis_routes.h"
#include "app/body_values.h"
#include "app/capture_routes.h"
#include "app/dlss_routes.h"
#include "app/driver_routes.h"
#include "app/fix_routes.h"
#include "app/gamemode_routes.h"
#include "app/home_routes.h"
#include "app/machine_routes.h"
#include "app/match_routes.h"
#include "app/network_routes.h"
#include "app/overlay_routes.h"
#include "app/pad_routes.h"
#include "app/replies.h"
#include "app/report_routes.h"
#include "app/request_helpers.h"
#include "app/route_tables.h"
#include "app/route_threads.h"
#include "app/sessions_api.h"
#include "app/tweaks_routes.h"
#include "app/update_routes.h"
#include "base/json_lookup.h"

namespace vq::app {
namespace {

// These two limits bound what one page report adds to the log: at most 40 characters of where and
// 800 of msg, besides the fixed text around them.
constexpr std::size_t kClientLogWhereCharacters = 40;
constexpr std::size_t kClientLogMessageCharacters = 800;

// One address the page may ask for by name. The member pointer is followed only when a request
// comes, so the table can be constexpr while the addresses themselves come from the context.
struct OpenTarget {
  std::string_view what;
  std::string OpenAddresses::*address;
  std::string_view scheme;  // put before the address
};

// The page sends a name from this table, not an address, so a new destination needs a row here and
// a field in OpenAddresses. For "mail" the text opened is "mailto:" followed by the stored
// address; the other rows open their address as stored.
constexpr std::array kOpenTargets{
    OpenTarget{"ai", &OpenAddresses::help, ""},
    OpenTarget{"site", &OpenAddresses::download, ""},
    OpenTarget{"news", &OpenAddresses::changelog, ""},
    OpenTarget{"mail", &OpenAddresses::mail, "mailto:"},
    OpenTarget{"donate", &OpenAddresses::donate, ""},
    OpenTarget{"paypal", &OpenAddresses::payment, ""},
    OpenTarget{"telvano", &OpenAddresses::maker_site, ""},
};

base::Json ok_reply(bool ok) { return base::Json{{"ok", ok}}; }

// set_autostart calls this function without testing it, so its row in kPostRoutes must keep this
// predicate. The same pairing holds for client_log with has_log, overlay_window with
// has_overlay_window and quit with has_quit.
bool has_startup_switch(const ServerContext& context) {
  return static_cast<bool>(context.actions.set_startup_enabled);
}
bool has_log(const ServerContext& context) { return static_cast<bool>(context.log); }
bool has_open_url(const ServerContext& context) { return static_cast<bool>(context.actions.open_url); }
bool has_overlay_window(const ServerContext& context) {
  return static_cast<bool>(context.actions.open_overlay_window);
}
bool has_quit(const ServerContext& context) { return static_cast<bool>(context.on_exit); }
// For the manual's row, which is offered whatever the context holds.
bool always(const ServerContext&) { return true; }

// Without the tray icon a start with Windows opens nothing the player can see: the reply says so
// instead of promising the tray.
constexpr std::string_view kStartsWithoutTray = "VQ Control se abrirá sin ventana al iniciar Windows.";

HttpReply set_autostart(const PostCall& call) {
  const bool on = body_flag(call.body, "on");
  base::Json reply = call.context.actions.set_startup_enabled(on);
  // Without a tray_shown callable the tray counts as shown, and the reply keeps the message it
  // came with.
  const bool tray = !call.context.actions.tray_shown || call.context.actions.tray_shown();
  // The message is replaced only when the switch was turned on, there is no tray and the reply
  // says ok. Turning it off, or a failure to turn it on, leaves the text from set_startup_enabled,
  // so an error is not hidden behind this one.
  if (on && !tray && base::json_bool(base::json_member(reply, "ok")) == true)
    reply["msg"] = kStartsWithoutTray;
  return post_reply(call, std::move(reply));
}

// The page reports its own errors into the program log.
HttpReply client_log(const PostCall& call) {
  // Both texts come from the page and are cut before they reach the log. They are passed as
  // arguments and not as part of the format string, so braces in them stay plain characters.
  call.context.log(fmt::format("[ventana] {}: {}",
                               first_characters(body_text(call.body, "where"), kClientLogWhereCharacters),
                               first_characters(body_text(call.body, "msg"), kClientLogMessageCharacters)));
  return post_reply(call, ok_reply(true));
}

// Looks the name up in kOpenTargets and gives what open_url returns. A value that isn't a text, a
// name that is in no row and an address left empty all give false without opening anything.
bool open_maker_address(const ServerContext& context, const base::Json& what) {
  // get_ref below needs a string, so other types are turned away first.
  if (!what.is_string()) return false;
  for (const auto& target : kOpenTargets) {
    if (what.get_ref<const std::string&>() != target.what) continue;
    const std::string& address = context.open_addresses.*target.address;
    // The test is on the address before the scheme is added: with no mail address kept, a bare
    // "mailto:" would otherwise be opened.
    if (address.empty()) return false;
    return context.actions.open_url(std::string(target.scheme) + address);
  }
  return false;
}

// With `what` the page asks for one of the maker's addresses; without it, for a file or folder of the
// game, which the backend opens.
HttpReply open(const PostCall& call) {
  // The two forms don't mix: once what is present, target is not read, and a name that isn't in
  // the table answers {ok: false} instead of trying the target.
  if (!body_has(call.body, "what")) {
    // This callable may be empty even when the row's predicate holds, as has_open_url looks only
    // at actions.open_url. The reply is then the pending one for the path of the request.
    if (!call.context.analysis.open) return post_reply(call, pending_reply(url_path(call.request.target)));
    return post_reply(call, call.context.analysis.open(body_text(call.body, "target")));
  }
  return post_reply(call, ok_reply(open_maker_address(call.context, body_value(call.body, "what"))));
}

HttpReply overlay_window(const PostCall& call) {
  // The URL is made from the port in the context alone; nothing from the body goes into it.
  const std::string url = fmt::format("http://127.0.0.1:{}/overlay?win=1", call.context.port);
  return post_reply(call, ok_reply(call.context.actions.open_overlay_window(url)));
}

// The page gets its answer before the program ends, from a thread of its own; when none can be
// started the program ends from this one, so the quit that was answered always comes.
HttpReply quit(const PostCall& call) {
  HttpReply reply = post_reply(call, ok_reply(true));
  // The captures are copies, not references to call, because after_sent runs when this function
  // has already returned. They keep the exit function, the log and the thread starter usable until
  // then.
  reply.after_sent = [quit_program = call.context.on_exit, log = call.context.log,
                      start = call.context.start_thread] {
    // A false result from start_detached means no thread took the work, and only then does
    // run_logged call the exit function here. Dropping the test would run it by both paths.
    if (!start_detached(log, start, "salir", quit_program)) run_logged(log, "salir", quit_program);
  };
  return reply;
}

// Each row gives a path, the predicate on the context and the handler; the fields after those may
// be left off and take their defaults. A row that carries a text after its kind of work also
// carries the function for the consent details, and the two must be kept together. The two PDF
// rows pass {} and nullptr in those places only to reach the last field, their busy route. The
// array takes its size from the rows, so adding one needs no count changed.
constexpr std::array kPostRoutes{
    PostRoute{"/api/autostart", has_startup_switch, set_autostart, Work::long_running},
    PostRoute{"/api/capture/delete", has_capture_delete, capture_delete_route},
    PostRoute{"/api/capture/delete_all", has_capture_delete_all, capture_delete_all_route},
    PostRoute{"/api/capture/rename", has_capture_rename, capture_rename_route},
    PostRoute{"/api/clientlog", has_log, client_log},
    PostRoute{"/api/hotkey", has_hotkey, hotkey_route},
    PostRoute{"/api/nettest/start", has_nettest, nettest_start_route},
    PostRoute{"/api/open", has_open_url, open, Work::long_running},  // "uefi" waits for shutdown.exe
    PostRoute{"/api/overlay", has_overlay_routes, overlay_action_route},
    PostRoute{"/api/overlay/window", has_overlay_window, overlay_window, Work::long_running},
    PostRoute{"/api/pad/select", has_pad_routes, pad_select_route},
    PostRoute{"/api/report/pdf",
              has_report,
              report_pdf_route,
              Work::long_running,
              {},
              nullptr,
              report_pdf_busy_route},
    PostRoute{
        "/api/manual/pdf", always, manual_pdf_route, Work::long_running, {}, nullptr, manual_pdf_busy_route},
    PostRoute{"/api/pad/test", has_pad_routes, pad_test_route, Work::long_running},
    PostRoute{"/api/panel", has_pad_routes, panel_route},
    PostRoute{"/api/gsession", has_gamemode_routes, gsession_post_route},
    PostRoute{"/api/playapps", has_gamemode_routes, playapps_post_route},
    PostRoute{"/api/liveboost", has_gamemode_routes, liveboost_post_route},
    PostRoute{"/api/liveboost/purge", has_gamemode_routes, liveboost_purge_route, Work::long_running},
    PostRoute{"/api/play/notif", has_gamemode_routes, play_notif_route, Work::long_running},
    PostRoute{"/api/pm/free", has_pm_free, pm_free_route, Work::long_running},
    PostRoute{"/api/prefs", has_prefs, prefs_route},
    PostRoute{"/api/quit", has_quit, quit},
    PostRoute{"/api/record/start", has_record_start, record_start_route},
    PostRoute{"/api/record/stop", has_record_stop, record_stop_route},
    PostRoute{"/api/route/refresh", has_route_refresh, route_refresh_route},
    PostRoute{"/api/spiketest", has_spike_test, spike_test_route},
    PostRoute{"/api/stream/suggest", has_stream_suggest, stream_suggest_route},
    PostRoute{"/api/matches", has_matches, matches_action_route},
    PostRoute{"/api/sysinfo/bench", has_disk_bench, disk_bench_route},
    PostRoute{"/api/gpuoc", has_gpuoc, gpuoc_action_route, Work::long_running},
    PostRoute{"/api/dlss/analizar", has_dlss, dlss_analyze_route},
    PostRoute{"/api/update", has_update_routes, update_action_route, Work::long_running},
    PostRoute{"/api/fix", has_fix_routes, fix_route, Work::long_running, "corrección", fix_consent_details},
    PostRoute{"/api/history/revert", has_fix_routes, history_revert_route, Work::long_running},
    PostRoute{"/api/revert", has_fix_routes, revert_all_route, Work::long_running},
    PostRoute{"/api/checks/ignore", has_analysis_routes, checks_ignore_route},
    PostRoute{"/api/launch", has_analysis_routes, launch_route, Work::long_running},
    PostRoute{"/api/cfg_game", has_analysis_routes, cfg_game_route},
    PostRoute{"/api/home/dismiss", has_home_routes, home_dismiss_route},
    PostRoute{"/api/sessions/delete", has_session_routes, sessions_delete_route},
    PostRoute{"/api/optimize/apply", has_home_routes, optimize_apply_route, Work::long_running, "optimizar",
              optimize_consent_details},
    PostRoute{"/api/optimize/reapply_changed", has_home_routes, optimize_reapply_route, Work::long_running,
              "reaplicar cambios", reapply_consent_details},
    PostRoute{"/api/rwc_pick", has_home_routes, rwc_pick_route},
    PostRoute{"/api/rwc_apply", has_home_routes, rwc_apply_route, Work::long_running, "hilos de render",
              rwc_apply_consent_details},
    PostRoute{"/api/slim/apply", has_tweaks_routes, slim_apply_route, Work::long_running, "windows ligero",
              slim_consent_details},
    PostRoute{"/api/slim/clean", has_tweaks_routes, slim_clean_route, Work::long_running, "windows ligero",
              slim_consent_details},
    PostRoute{"/api/slim/pause", has_tweaks_routes, slim_pause_route, Work::long_running},
    PostRoute{"/api/slim/uses", has_tweaks_routes, slim_uses_route, Work::long_running},
    PostRoute{"/api/restorepoint", has_tweaks_routes, restorepoint_post_route},
    PostRoute{"/api/shadercache", has_tweaks_routes, shadercache_post_route, Work::long_running},
};

}  // namespace

// The span points into an array with static storage, so it stays valid for the whole run of the
// program and a caller may keep it without copying the rows.
std::span<const PostRoute> post_routes() { return kPostRoutes; }

}  // namespace vq::app
