// What the start-up hands to the local server: made once before the workers start, then shared
// read-only by all of them and freed with its last holder. The routes reach the rest of the program
// only through it, so they can be tested against a context made by the test itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "core/thread.h"

namespace vq::app {

// Appends one line to the program log.
using LogLine = std::function<void(std::string_view line)>;

// Addresses that POST /api/open may open, one per value of its `what`. They are build settings of the
// maker; an empty one opens nothing and the route answers {ok: false}.
struct OpenAddresses {
  std::string help;        // "ai": the product's help page
  std::string download;    // "site": the product's download page
  std::string changelog;   // "news": the product's change-log page
  std::string mail;        // "mail": the maker's contact address, without "mailto:"
  std::string donate;      // "donate": the donation address of the manual texts
  std::string payment;     // "paypal": the maker's donation page on a payment service
  std::string maker_site;  // "telvano": the maker's web site
};

// The actions of the program that the routes call. Each is filled by the start-up from the code that
// owns it. A route whose action is empty is not in the route tables: it gets the not-yet reply, as an
// unknown path does, until the code behind it is built.
struct RouteActions {
  // Brings the app window forward or opens it (GET /api/show runs it on a thread of its own).
  std::function<void()> show_window;

  // Whether the tray icon shows (GET /api/version says so, for the texts that name it).
  std::function<bool()> tray_shown;

  // Opens an address as the overlay's browser window; true when the window was started.
  std::function<bool(const std::string& url)> open_overlay_window;

  // Opens an address with the shell; true when the shell accepted it.
  std::function<bool(const std::string& url)> open_url;

  // Start with Windows: the status object, and switching it on or off (the reply object).
  std::function<base::Json()> startup_status;
  std::function<base::Json(bool on)> set_startup_enabled;

  // The live snapshot for a poll of the page, given the raw `tab` of the query (absent when missing).
  // It records the poll's time and tab and returns a copy of the last published snapshot.
  std::function<base::Json(const std::optional<std::string>& tab)> poll_live_snapshot;

  // Whether the game runs now (the `running` flag of the live snapshot's `game`). Empty: it never runs.
  std::function<bool()> is_game_running;

  // The catalogue entry of the game being watched ({title, exe, cod, …} with `name` and `pid`); nothing
  // while none runs. Empty: none ever runs.
  std::function<std::optional<base::Json>()> watched_game;

  // Passes a reply through the English translation table; empty: replies stay in Spanish.
  std::function<base::Json(const base::Json& reply)> translate_json;

  // The BIOS settings guide of a topic for the board of the latest analysis (GET /api/guide).
  std::function<base::Json(const std::string& topic)> bios_guide;

  // The hardware advice drawn from the last analysis (GET /api/asesor).
  std::function<base::Json()> hardware_advice;
};

// The captures and the recording: the recorder's operations, given plain values of the request.
struct CaptureActions {
  std::function<base::Json()> list;                                      // GET /api/captures
  std::function<std::optional<base::Json>(const std::string& id)> load;  // GET /api/capture
  std::function<std::optional<std::string>(const std::string& id)> csv;  // GET /api/capture.csv
  std::function<base::Json(const std::string& id)> remove;               // /api/capture/delete
  std::function<base::Json()> remove_all;                                // /api/capture/delete_all
  std::function<base::Json(const std::string& id, const base::Json& name)> rename;
  std::function<base::Json(const base::Json& body)> record_start;
  std::function<base::Json(bool cancel)> record_stop;
};

// The live monitoring's actions: the recording hotkey, the preferences, freeing frame capture
// from other tools' sessions and the guided spike test. Each takes the POST body where it has one.
struct LiveActions {
  std::function<base::Json(const base::Json& body)> hotkey;
  std::function<base::Json(const base::Json& body)> prefs;
  std::function<base::Json()> free_capture_sessions;
  std::function<base::Json(const base::Json& body)> spike_test;
  std::function<base::Json(const base::Json& body)> stream_suggest;
};

// The matches page: its view for a selection (GET /api/matches) and its actions (POST).
struct MatchActions {
  std::function<base::Json(std::optional<std::uint64_t> sel, std::optional<std::uint64_t> vs,
                           const std::string& cmap)>
      view;
  std::function<base::Json(const base::Json& body)> action;
};

// The network diagnostics: the connection test's state and start, and a fresh route trace.
struct NetworkActions {
  std::function<base::Json()> nettest_state;
  std::function<base::Json()> nettest_start;
  std::function<base::Json()> route_refresh;
};

// The machine profile, its disk test and the monitors' capabilities.
struct MachineActions {
  std::function<base::Json(bool refresh)> sysinfo;               // GET /api/sysinfo
  std::function<base::Json()> sysinfo_status;                    // GET /api/sysinfo?status=1
  std::function<base::Json(const base::Json& body)> disk_bench;  // POST /api/sysinfo/bench
  std::function<base::Json()> devices;                           // GET /api/devices
};

// The controller test: the controller page, the choice of controller, the polling test and the
// monitor's panel type. Each takes the POST body where it has one.
struct PadActions {
  std::function<base::Json(bool scan)> status;
  std::function<base::Json(const base::Json& body)> select;
  std::function<base::Json(const base::Json& body)> test;
  std::function<base::Json(const base::Json& body)> panel;
};

// The overlay's settings, its streaming rows and picture; empty until start-up has made the overlay.
struct OverlayActions {
  std::function<base::Json()> settings;                      // GET /api/overlay
  std::function<base::Json(const base::Json& body)> change;  // POST /api/overlay
  std::function<base::Json(const std::string& ids)> obs;     // GET /api/obs
  std::function<std::string(std::uint32_t have)> frame;      // GET /api/overlay/frame
};

// The graphics driver: the NVIDIA board power limit (GET and POST /api/gpuoc).
struct DriverActions {
  std::function<base::Json()> gpuoc_state;
  std::function<base::Json(const base::Json& body)> gpuoc_action;
};

// Game mode: the game-session page, its processes and its switch (empty until start-up made the state).
struct GameModeActions {
  std::function<base::Json()> gsession;
  std::function<base::Json()> gsession_procs;
  std::function<base::Json(const base::Json& body, bool game_running)> set_gsession;
  std::function<base::Json(bool refresh, bool game_running)> playapps;
  std::function<base::Json(const base::Json& body, bool game_running)> set_playapps;
  std::function<base::Json()> liveboost;
  std::function<base::Json(const base::Json& body)> set_liveboost;
  std::function<base::Json()> purge_standby;
  std::function<base::Json(bool on, bool game_running)> play_notif;
};

// Windows ligero, restore points and shader caches; the game-running flag is passed by the route.
struct TweaksActions {
  std::function<base::Json(bool refresh, bool game_running)> status;           // GET /api/slim
  std::function<base::Json(const base::Json& body, bool game_running)> apply;  // /api/slim/apply
  std::function<base::Json(const base::Json& body, bool game_running)> clean;  // /api/slim/clean
  std::function<base::Json(const base::Json& body, bool game_running)> uses;   // /api/slim/uses
  std::function<base::Json(const base::Json& body)> pause;                     // /api/slim/pause
  std::function<void()> pause_start;  // the pause of a running game, switched on during play
  std::function<void()> game_closed;  // switched off during play
  std::function<void()> close_apps;   // close_apps_on_game_start
  std::function<void()> closeapps_reopen;
  std::function<base::Json()> restorepoint_view;
  std::function<base::Json()> restorepoint_create;
  std::function<base::Json()> shadercache_view;
  std::function<base::Json(bool game_running)> shadercache_clean;
};

// The updater's status and actions (GET and POST /api/update).
struct UpdateActions {
  std::function<base::Json()> status;
  std::function<base::Json(const base::Json& body)> action;
};

// One fix by its check row's id, the change history and going back in it.
struct FixActions {
  std::function<base::Json(const std::string& id)> find_check_row;  // {} when there is none
  std::function<base::Json(const std::string& id)> fix;
  std::function<base::Json()> history;
  std::function<base::Json(const base::Json& body)> revert;
};

// The system analysis: its status and ignore list, opening what a check row names, launching the
// game and the choice of the game's settings file.
struct AnalysisActions {
  std::function<base::Json(bool refresh)> checks;              // GET /api/checks
  std::function<base::Json()> report_checks;                   // the same for the report, using up nothing
  std::function<base::Json(const base::Json& body)> ignore;    // POST /api/checks/ignore
  std::function<base::Json(const std::string& target)> open;   // POST /api/open without `what`
  std::function<base::Json()> launch;                          // POST /api/launch
  std::function<base::Json(const base::Json& body)> cfg_game;  // POST /api/cfg_game
};

// The start page: its data, closing a notice, and the play-session list.
struct HomeActions {
  std::function<base::Json()> home;                           // GET /api/home
  std::function<base::Json()> report_home;                    // the same for the report, recording nothing
  std::function<base::Json(const base::Json& body)> dismiss;  // POST /api/home/dismiss
  std::function<base::Json()> sessions;                       // GET /api/sessions
  std::function<base::Json(const base::Json& body)> delete_sessions;  // POST /api/sessions/delete
  std::function<base::Json()> rwc_status;                             // GET /api/rwc_pick
  std::function<base::Json(const base::Json& body)> rwc_pick;         // POST /api/rwc_pick
  std::function<base::Json(const base::Json& body)> rwc_apply;        // POST /api/rwc_apply
  std::function<base::Json(bool keep_fg)> optimize_preview;           // GET /api/optimize/preview
  std::function<base::Json(const base::Json& body)> optimize_apply;   // POST /api/optimize/apply
  std::function<base::Json()> optimize_reapply;                       // POST /api/optimize/reapply_changed
  std::function<base::Json()> optimize_status;                        // GET /api/optimize/status
};

// The technical report: its record gathered anew for each page and each PDF, and the record of what
// is known now, for a page asked for while long work holds every place.
struct ReportActions {
  std::function<base::Json()> gather;
  std::function<base::Json()> gather_now;
};

struct ServerContext {
  std::string version;       // the program's version, as GET /api/version gives it
  std::string token;         // the session token: 32 lower-case hexadecimal characters
  std::string index_page;    // index.html with the token and the version filled in; empty when unreadable
  std::string overlay_page;  // overlay.html as read at start; empty when unreadable
  std::uint16_t port = 0;    // the port the server listens on

  std::shared_ptr<const base::Json> config;  // the configuration object of this run
  std::filesystem::path program_dir;         // the folder of the executable; ui/img is under it
  std::filesystem::path data_dir;            // the data folder; aceptaciones.log goes there

  LogLine log;  // the program log; empty: nothing is logged
  // How a route starts work it does not wait for.
  core::ThreadStarter start_thread = core::start_detached_thread;

  // Ends the program in the mode that leaves the browser window open. Called on a thread of its own
  // after the reply to POST /api/quit has been sent; does not return.
  std::function<void()> on_exit;

  OpenAddresses open_addresses;
  RouteActions actions;
  CaptureActions captures;
  LiveActions live;
  MatchActions matches;
  NetworkActions network;
  MachineActions machine;
  PadActions pads;  // empty until start-up has made the controller-test state
  OverlayActions overlay;
  DriverActions driver;
  GameModeActions gamemode;
  UpdateActions update;
  FixActions fixes;
  AnalysisActions analysis;
  HomeActions home;
  TweaksActions tweaks;
  ReportActions report;
};

using SharedServerContext = std::shared_ptr<const ServerContext>;

}  // namespace vq::app
