// The GET routes: the pages and the API reads.
#include <array>

#include "app/advice_routes.h"
#include "app/analysis_routes.h"
#include "app/capture_routes.h"
#include "app/dlss_routes.h"
#include "app/driver_routes.h"
#include "app/fix_routes.h"
#include "app/gamemode_routes.h"
#include "app/hardware_routes.h"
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

namespace vq::app {
namespace {

// The fixed word of GET /api/version that names the server's implementation.
constexpr std::string_view kEngineWord = "asio";

// The condition for entries that depend on no action, such as the fixed pages and the version. It
// takes the context merely to have the same signature as the has_ functions, so that it fits the
// table.
bool always(const ServerContext&) { return true; }
// True when the action is set. The handler show_window hands the action on without testing it, so
// it counts on this condition having held first.
bool has_show_window(const ServerContext& context) { return static_cast<bool>(context.actions.show_window); }
// live_metrics calls the polling action directly, so it must not be reached while this is false.
bool has_live_snapshot(const ServerContext& context) {
  return static_cast<bool>(context.actions.poll_live_snapshot);
}
// The same bond joins this condition to the startup_status handler below.
bool has_startup_status(const ServerContext& context) {
  return static_cast<bool>(context.actions.startup_status);
}

// The page is a text the context already holds, so nothing is read from disk here and the request
// plays no part: "/" and "/index.html" get the same answer.
HttpReply index_page(const HttpRequest&, const ServerContext& context) {
  return text_reply(context.index_page, kHtmlType, 200);
}

HttpReply overlay_page(const HttpRequest&, const ServerContext& context) {
  return text_reply(context.overlay_page, kHtmlType, 200);
}

HttpReply version(const HttpRequest& request, const ServerContext& context) {
  base::Json reply = base::Json::object();
  reply["version"] = context.version;
  reply["engine"] = std::string(kEngineWord);
  // The "tray" key appears only when the action is set, so a reader has to tell a missing key from
  // a false one.
  if (context.actions.tray_shown) reply["tray"] = context.actions.tray_shown();
  return json_reply_status(request, context, reply, 200);
}

// The action runs on a thread of its own, so the request does not wait for the window. "ok"
// therefore says that the thread was started, not that the window was shown.
HttpReply show_window(const HttpRequest& request, const ServerContext& context) {
  const bool started =
      start_detached(context.log, context.start_thread, "mostrar la ventana", context.actions.show_window);
  return json_reply_status(request, context, base::Json{{"ok", started}}, 200);
}

// Every poll of the live data says which language the page shows, so the texts made where no request
// is at hand (overlay, notices) follow it; a poll without the header turns English off.
HttpReply live_metrics(const HttpRequest& request, const ServerContext& context) {
  // Set before the snapshot is taken, so that texts made during this very poll follow the page's
  // language. With two pages open in different languages, the latest poll decides.
  set_ui_english(wants_english(request.headers));
  // The "tab" value of the query goes on to the action as split_query returns it, with no check
  // here.
  const base::Json snapshot = context.actions.poll_live_snapshot(split_query(request.target, "tab"));
  return json_reply_status(request, context, snapshot, 200);
}

// The status is asked anew for each request and not kept here, so the reply follows changes made
// elsewhere.
HttpReply startup_status(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.actions.startup_status(), 200);
}

// Each entry ties a path to its condition and its handler. The two report paths also state that
// their work runs long and name a second handler; the other entries leave both at their defaults.
// An alias such as "/manual.html" needs an entry of its own, and a handler that calls its action
// untested must be paired with the condition that tests that action. The table is made of
// compile-time constants, so it is ready before any start-up code runs.
constexpr std::array kGetRoutes{
    GetRoute{"/", always, index_page},
    GetRoute{"/index.html", always, index_page},
    GetRoute{"/overlay", always, overlay_page},
    GetRoute{"/overlay.html", always, overlay_page},
    GetRoute{"/report", has_report, report_page_route, Work::long_running, report_page_now_route},
    GetRoute{"/report.html", has_report, report_page_route, Work::long_running, report_page_now_route},
    GetRoute{"/manual", always, manual_page_route},
    GetRoute{"/manual.html", always, manual_page_route},
    GetRoute{"/api/manual", always, manual_data_route},
    GetRoute{"/api/version", always, version},
    GetRoute{"/api/show", has_show_window, show_window},
    GetRoute{"/api/metrics", has_live_snapshot, live_metrics},
    GetRoute{"/api/autostart", has_startup_status, startup_status},  // one quick schtasks query
    GetRoute{"/api/captures", has_captures, capture_list_route},
    GetRoute{"/api/capture", has_capture_detail, capture_detail_route},
    GetRoute{"/api/capture.csv", has_capture_csv, capture_csv_route},
    GetRoute{"/api/guide", has_bios_guide, bios_guide_route},
    GetRoute{"/api/asesor", has_hardware_advice, hardware_advice_route},
    GetRoute{"/api/matches", has_matches, matches_view_route},
    GetRoute{"/api/nettest", has_nettest, nettest_route},
    GetRoute{"/api/sysinfo", has_sysinfo, sysinfo_route},
    GetRoute{"/api/devices", has_devices, devices_route},
    GetRoute{"/api/pad", has_pad_routes, pad_status_route},
    GetRoute{"/api/overlay", has_overlay_routes, overlay_settings_route},
    GetRoute{"/api/overlay/frame", has_overlay_routes, overlay_frame_route},
    GetRoute{"/api/obs", has_overlay_routes, obs_route},
    GetRoute{"/api/gpuoc", has_gpuoc, gpuoc_state_route},
    GetRoute{"/api/dlss/analizar", has_dlss, dlss_state_route},
    GetRoute{"/api/history", has_fix_routes, history_route},
    GetRoute{"/api/gsession", has_gamemode_routes, gsession_route},
    GetRoute{"/api/slim", has_tweaks_routes, slim_route},
    GetRoute{"/api/restorepoint", has_tweaks_routes, restorepoint_route},
    GetRoute{"/api/shadercache", has_tweaks_routes, shadercache_route},
    GetRoute{"/api/gsession/procs", has_gamemode_routes, gsession_procs_route},
    GetRoute{"/api/playapps", has_gamemode_routes, playapps_route},
    GetRoute{"/api/liveboost", has_gamemode_routes, liveboost_route},
    GetRoute{"/api/update", has_update_routes, update_status_route},
    GetRoute{"/api/checks", has_analysis_routes, checks_route},
    GetRoute{"/api/home", has_home_routes, home_route},
    GetRoute{"/api/sessions", has_session_routes, sessions_route},
    GetRoute{"/api/rwc_pick", has_home_routes, rwc_status_route},
    GetRoute{"/api/optimize/preview", has_home_routes, optimize_preview_route},
    GetRoute{"/api/optimize/status", has_home_routes, optimize_status_route},
};

}  // namespace

// The span only points at the table, which lasts as long as the program, so callers may keep it
// without a copy.
std::span<const GetRoute> get_routes() { return kGetRoutes; }

}  // namespace vq::app
