/*
 * Takes the program from its arguments to a running local server and tray icon, then keeps the
 * main thread asleep. The modes that end early come first; after them the live view and the
 * backend are built, the engine, overlay and updater start, and the server is bound and started.
 * The helpers mostly wire closures over shared objects: the page, the tray and the fatal-error
 * path all end through one ExitRoutine, which finds the recorder through a cell filled later. The
 * order of the steps matters, because later ones use what earlier ones published.
 */
#include "app/startup.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/advice_routes.h"
#include "app/analysis_routes.h"
#include "app/app_info.h"
#include "app/backend_start.h"
#include "app/driver_routes.h"
#include "app/engine_thread.h"
#include "app/exit_routine.h"
#include "app/fix_routes.h"
#include "app/gamemode_routes.h"
#include "app/hardware_routes.h"
#include "app/home_routes.h"
#include "app/hotkey_api.h"
#include "app/http_server.h"
#include "app/instance_client.h"
#include "app/instance_record.h"
#include "app/launch_options.h"
#include "app/legacy_install.h"
#include "app/machine_facts.h"
#include "app/machine_routes.h"
#include "app/match_routes.h"
#include "app/network_routes.h"
#include "app/ngx_restore.h"
#include "app/overlay_routes.h"
#include "app/pad_routes.h"
#include "app/player_language.h"
#include "app/prefs_api.h"
#include "app/record_start.h"
#include "app/recording_latency.h"
#include "app/report_routes.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "app/route_wiring.h"
#include "app/router.h"
#include "app/side_tasks.h"
#include "app/start_pages.h"
#include "app/start_settings.h"
#include "app/tray_commands.h"
#include "app/tweaks_routes.h"
#include "app/uninstall_mode.h"
#include "app/update_routes.h"
#include "base/clock.h"
#include "base/file_path.h"
#include "base/json_lookup.h"
#include "common/backend.h"
#include "common/config_file.h"
#include "common/live_view.h"
#include "common/needed_thread.h"
#include "common/translation.h"
#include "core/app_window.h"
#include "core/child_process.h"
#include "core/data_folder.h"
#include "core/desktop.h"
#include "core/elevation.h"
#include "core/environment.h"
#include "core/own_process.h"
#include "core/powershell.h"
#include "core/processes.h"
#include "core/program_log.h"
#include "core/random_token.h"
#include "core/registry.h"
#include "core/startup_task.h"
#include "core/state_files.h"
#include "core/thread.h"
#include "core/tone.h"
#include "core/tray.h"
#include "core/window_state.h"
#include "engine/capture_control.h"
#include "engine/hardware_monitor.h"
#include "engine/thermal_zone.h"
#include "frames/frame_stats.h"
#include "frames/presentmon_sessions.h"
#include "frames/spike_test.h"
#include "gamemode/game_session.h"
#include "gamesettings/dlss_state_file.h"
#include "hardware/disk_bench.h"
#include "network/net_machine.h"
#include "overlay/overlay_start.h"
#include "recorder/capture_edit.h"
#include "recorder/capture_list.h"
#include "recorder/capture_lookup.h"
#include "recorder/recording_lifecycle.h"
#include "report/report_pdf.h"
#include "sys/net_trace.h"
#include "sys/trace_sessions.h"
#include "tweaks/slim_pause.h"
#include "updater/apply_update.h"

namespace vq::app {
namespace {

namespace fs = std::filesystem;

std::uint32_t own_pid() { return core::current_process_id(); }

// Gives the logger the form of a plain function, so that it can be handed on as a callback.
void log(std::string_view line) { core::log_line(line); }

// Another copy answers on the port of instancia.json: it is asked to show its window and this one
// ends. True when this process is to end.
bool hand_over_to_running_copy(const LaunchOptions& options) {
  const fs::path data = core::data_dir();
  const auto recorded = recorded_instance(core::read_json_file(data / kInstanceFile));
  if (!recorded) return false;
  const auto answer = ask_running_instance(recorded->port, "/");
  // An answer on the port is not enough: the record may be left from a run that has ended, and
  // another program may be listening there now.
  if (!answer || !answer_is_ours(*answer)) return false;
  // With the startup option this copy ends quietly, without the version message and without asking
  // for the window.
  if (options.startup) return true;
  // A record without a version skips the message, and so does one with the same version. The
  // running copy is asked about its tray before the box opens, because the text depends on it; no
  // answer is treated like a copy that does not deny having a tray.
  if (recorded->version && *recorded->version != kVersion) {
    const auto told = ask_running_instance(recorded->port, "/api/version");
    // This copy has no page: the box speaks the language the running copy's pages last showed.
    const bool english = english_kept(core::read_json_file(data / kPreferencesFile));
    core::message_box(
        in_player_language(version_clash_text(*recorded->version, !told || !answer_says_no_tray(*told)),
                           english),
        kDisplayName);
  }
  // A copy that could not show its window is treated as one that did not answer.
  const auto shown = ask_running_instance(recorded->port, "/api/show");
  if (!shown || show_was_refused(*shown)) {
    // The window opened here belongs to the running copy's server, so its recorded port has to be
    // set as the address first. This process ends afterwards all the same.
    core::set_app_url(base_url(recorded->port));
    core::show_app_window();
  }
  return true;
}

// The ways out of the program. Both closures run the same routine and differ only in the flag they
// pass: false from the page, true from the tray.
struct ExitCommands {
  std::shared_ptr<ExitRoutine> routine;
  // The backend once start-up made it, so that the exit can save a running recording.
  std::shared_ptr<common::SetOnce<common::Backend>> backend;
  std::function<void()> quit_from_page;
  std::function<void()> quit_from_tray;
};

// Fills in the exit's steps before most of what they act on exists. Each closure therefore looks
// up its target when it runs, so an exit in the middle of start-up deals with whatever is there by
// then. Only the data folder and this process's id are fixed now.
ExitCommands make_exit_commands() {
  auto backend = std::make_shared<common::SetOnce<common::Backend>>();
  ExitSteps steps;
  steps.data_dir = core::data_dir();
  steps.own_pid = own_pid();
  steps.read_json_file = [](const fs::path& path) { return core::read_json_file(path); };
  steps.list_processes = [] {
    std::vector<ProcessRow> rows;
    for (const core::ProcInfo& info : core::list_processes_detailed()) {
      rows.push_back({info.pid, info.parent_pid, info.name});
    }
    return rows;
  };
  steps.kill_process = [](std::uint32_t pid) { core::kill_process(pid); };
  steps.stop_presentmon_sessions = [] {
    // The sessions are stopped with the same PresentMon executable that was started; with no path
    // there is nothing to call.
    const auto presentmon = started_presentmon_path();
    if (!presentmon) return;
    for (const std::string& session : frames::sessions_to_end_at_exit(frames::started_sessions()))
      frames::stop_presentmon_session(*presentmon, session);
  };
  steps.presentmon_child_pid = [] { return engine::presentmon_pid_cell().load(); };
  // A monitor that was not started is reported as pid 0.
  steps.hardware_monitor_child_pid = [] { return engine::started_hardware_monitor_pid().value_or(0); };
  steps.close_process = [](std::uint32_t pid) { engine::close_process_windows(pid); };
  steps.stop_cpu_trace_session = [] { sys::stop_cpu_trace_session(); };
  steps.stop_net_trace_session = [] { sys::net_trace_stop(); };
  steps.restore_timer_and_affinities = [] { restore_timer_and_affinities_at_exit(); };
  steps.save_running_recording = [backend] {
    // The local shared pointers keep the backend and the recorder alive while the recording is
    // stopped. Either may be null when the exit comes early, and then there is nothing to save.
    // The choice `keep` makes the exit hold on to the recording.
    const common::SharedBackend made = backend->get();
    const std::shared_ptr<recorder::Recorder> held = made ? made->recorder.get() : nullptr;
    if (held) (void)recorder::handle_record_stop(*held, recorder::StopChoice::keep);
  };
  steps.release_game_mode = [] { release_game_mode_at_exit(); };
  steps.repair_leftover_changes = [] {
    tweaks::repair_leftover_changes();
    hardware::end_disk_test_at_exit(hardware::sysinfo_state());
  };
  steps.close_app_window = [] {
    if (const auto window = core::find_app_window()) core::post_close(*window);
  };
  steps.close_overlay_window = [] { core::close_overlay_window(); };
  steps.close_tray = [] { core::close_tray(); };
  auto routine = std::make_shared<ExitRoutine>(std::move(steps));
  // Each closure owns a share of the routine, so it outlives this function for as long as the
  // server's context or the tray holds one.
  return {routine, backend, [routine] { routine->run(false); }, [routine] { routine->run(true); }};
}

// Collects all that the routes may read or call into one context, which the server gets as const.
// The closures copy the shared pointers they need, since they run long after this call has
// returned and its reference parameters are gone.
std::shared_ptr<const ServerContext> make_route_context(const base::Json& config,
                                                        const common::SharedBackend& backend,
                                                        const std::shared_ptr<frames::SpikeTest>& spike_test,
                                                        const ExitCommands& exits, std::uint16_t port,
                                                        std::string token,
                                                        const controller::SharedControllerState& pads) {
  const common::SharedLiveView& view = backend->live;
  auto context = std::make_shared<ServerContext>();
  context->version = std::string(kVersion);
  context->token = std::move(token);
  // Built from context->token, because the parameter was moved from on the line above.
  context->index_page = prepare_index_page(read_ui_file(core::program_dir(), "index.html"), context->token);
  context->overlay_page = read_ui_file(core::program_dir(), "overlay.html");
  context->port = port;
  context->config = std::make_shared<const base::Json>(config);
  context->program_dir = core::program_dir();
  context->data_dir = core::data_dir();
  context->log = [](std::string_view line) { core::log_line(line); };
  context->open_addresses = {std::string(build::kHelpUrl),     std::string(build::kSiteUrl),
                             std::string(build::kNewsUrl),     std::string(build::kMail),
                             std::string(build::kDonationUrl), std::string(build::kDonationUrl),
                             std::string(build::kSiteUrl)};
  RouteActions& actions = context->actions;
  context->on_exit = exits.quit_from_page;
  actions.show_window = [] { core::show_app_window(); };
  actions.tray_shown = [] { return core::tray_running(); };
  actions.open_overlay_window = [](const std::string& url) { return core::open_app_window(url, true); };
  actions.open_url = [](const std::string& url) { return core::open_url(url); };
  actions.startup_status = [] { return core::startup_status(); };
  actions.set_startup_enabled = [](bool on) { return core::set_startup_enabled(on); };
  actions.poll_live_snapshot = [view](const std::optional<std::string>& tab) {
    // The poll has just set the pages' language from its header; it is kept for the next start.
    if (keep_page_language(*view, ui_english())) (void)common::save_settings(*view);
    return common::poll_live_snapshot(*view, tab);
  };
  actions.is_game_running = [view] { return common::is_game_running(*view); };
  // The lock is held while the game's info is copied, and the caller gets the copy. With no
  // watched game the result is an empty optional, not a JSON null.
  actions.watched_game = [view]() -> std::optional<base::Json> {
    const auto game = view->current_game.lock();
    return *game ? std::optional<base::Json>((*game)->info) : std::nullopt;
  };
  actions.translate_json = [](const base::Json& reply) { return common::translate_json(reply); };
  context->captures = capture_actions(backend);
  context->live = live_actions(backend, spike_test);
  add_hardware_actions(actions, backend);
  add_advice_actions(actions);
  context->matches = match_actions(backend);
  context->network = network_actions(config);
  context->machine = machine_actions(backend, pads);
  context->pads = pad_actions(pads);
  context->overlay = overlay_actions(overlay::overlay_state());
  context->driver = driver_actions();
  context->gamemode = gamemode_actions(gamemode::game_session());
  context->update = update_actions();
  context->fixes = fix_actions(backend);
  context->analysis = analysis_actions(backend);
  context->home = home_actions(backend);
  context->tweaks = tweaks_actions(view);
  // This one is handed the context itself, so it stands after the fields above have been filled.
  context->report = report_actions(*context, backend);
  return context;
}

// Connects startup_task_check to schtasks and to the real registration. It runs on a thread of its
// own, since it waits for the output of another process.
void check_startup_task() {
  StartupTaskCheck check;
  check.query_task_xml = [] {
    const core::CmdOutput out =
        core::run_command("schtasks", {"/Query", "/TN", std::string(core::kStartupTaskName), "/XML"});
    return CommandResult{out.code, out.text};
  };
  check.create_startup_task = [] { (void)core::create_startup_task(); };
  check.program_dir = base::path_to_utf8(core::program_dir());
  check.exe_path = base::path_to_utf8(core::executable_path());
  startup_task_check(check);
}

// Each chore gets its own detached thread, so a slow PowerShell script or schtasks query holds up
// neither the others nor the start.
void start_side_tasks() {
  core::start_detached_thread("accesos", [] {
    refresh_shortcuts(core::program_dir(), core::data_dir(),
                      [](const std::vector<std::string>& args) { (void)core::run_powershell(args); });
  });
  core::start_detached_thread("limpieza",
                              [] { remove_legacy_install(core::program_dir(), core::data_dir(), log); });
  core::start_detached_thread("tarea de inicio", check_startup_task);
  core::start_detached_thread("perfiles de impresión", [] { report::remove_left_over_print_profiles(); });
}

void restore_ngx(common::LiveView& view) { restore_ngx_logging(view, machine_ngx_steps(view)); }

// True when an elevated copy took over and this process is to end.
bool relaunched_elevated(const LaunchOptions& options, std::vector<std::string> args) {
  if (options.no_elevate || core::has_admin_rights()) return false;
  // This keeps the relaunch from repeating: the new copy finds the option and returns false above,
  // even if it still lacks the rights. `args` is a copy, so the caller's list does not change.
  args.emplace_back("--no-elevate");
  if (core::relaunch_elevated(args)) return true;
  // When the elevated copy does not start, for example because the user declined, this process
  // logs the warning and goes on without the rights.
  log(kAdminWarning);
  return false;
}

// Unless the configuration's `low_priority` is the boolean false: below-normal priority and
// execution-speed throttling, so that the program never takes a frame from the game.
void lower_own_priority(const base::Json& config) {
  // An empty optional does not equal false, so a missing `low_priority` goes on to lower the
  // priority.
  if (base::json_bool(base::json_member(config, "low_priority")) == false) return;
  core::set_process_eco(own_pid(), true);
}

// The tray icon with its menu (show, hide, start with Windows, quit), unless --no-tray or the
// configuration's `tray` is the boolean false. The overlay's entries come with the overlay.
void start_tray_icon(const LaunchOptions& options, const base::Json& config, const ExitCommands& exits,
                     std::uint16_t port) {
  if (options.no_tray || base::json_bool(base::json_member(config, "tray")) == false) return;
  // The port is captured by value, because the entry can be chosen long after this function has
  // returned.
  core::tray_add_item(std::string(kOverlayWindowEntry), [port] {
    open_overlay_in_window(
        port, [](const std::string& url) { return core::open_app_window(url, true); },
        [](std::string_view title, std::string_view text) {
          core::tray_balloon(std::string(title), std::string(text));
        });
  });
  core::TrayConfig tray;
  tray.app_name = std::string(kDisplayName);
  tray.tooltip = tray_tooltip();
  tray.icon_path = base::path_to_utf8(core::program_dir() / "ui" / "img" / "vqcontrol_v2.ico");
  tray.on_show = [] { core::show_app_window(); };
  tray.on_hide = [] {
    if (const auto window = core::find_app_window()) core::hide_window(*window);
  };
  // A window that is found may still be hidden, as after on_hide, so it counts as open only when
  // it is also shown.
  tray.window_open = [] {
    const auto window = core::find_app_window();
    return window && core::window_shown(*window);
  };
  tray.autostart_enabled = [] { return autostart_enabled_from(core::startup_status()); };
  tray.set_autostart = [](bool wanted) { return autostart_message_from(core::set_startup_enabled(wanted)); };
  tray.on_quit = exits.quit_from_tray;
  tray.overlay_enabled = [] {
    const overlay::SharedOverlayState state = overlay::overlay_state();
    return state && overlay::overlay_on(*state);
  };
  tray.on_toggle_overlay = overlay::toggle_shared_overlay;
  // The language is read at each call and not fixed at the start, so a change made by a page
  // reaches the words asked for later.
  tray.words = [](std::string_view spanish) { return in_player_language(spanish, ui_english()); };
  core::start_tray(std::move(tray));
  // The balloon belongs to the icon, so the tray gets 300 ms to put the icon up first.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const BalloonText balloon = start_balloon(options.startup);
  core::tray_balloon(std::string(balloon.title), std::string(balloon.text));
}

// The engine's start: the shared objects and what start-up learnt of the machine.
engine::EngineStart engine_start(const base::Json& config, const common::SharedLiveView& view,
                                 std::shared_ptr<frames::SpikeTest> spike_test) {
  // The facts of the machine are read once and copied into the start. `pads` and `gsession` are
  // not set here: run_program adds them before it hands the start on.
  const MachineFacts facts = read_machine_facts(core::program_dir());
  engine::EngineStart start;
  start.view = view;
  start.hub = std::make_shared<frames::FrameHub>();
  start.spike_test = std::move(spike_test);
  start.program_dir = core::program_dir();
  start.data_dir = core::data_dir();
  start.config = config;
  start.admin = facts.admin;
  start.start_max_hz = facts.max_hz;
  start.presentmon_path = facts.presentmon_path;
  start.cpu_name = facts.cpu_name;
  start.cpu_mhz = facts.cpu_mhz;
  start.displays = facts.displays;
  start.sensors = open_sensor_sources(config);
  return start;
}

// The beeps of the recorder and the spike test, one tone after another.
void play_tones(const std::vector<frames::Tone>& tones) {
  for (const frames::Tone& tone : tones) core::play_tone(tone.hz, tone.ms);
}

// Binds backend_start's outside operations to the real ones, so that it does not call them
// directly.
BackendStartHooks backend_start_hooks() {
  BackendStartHooks hooks;
  hooks.stop_presentmon_session = [](const std::string& presentmon, const std::string& session) {
    frames::stop_presentmon_session(presentmon, session);
  };
  hooks.list_trace_sessions = [] { return sys::list_trace_sessions(); };
  hooks.start_thread = [](std::string name, std::function<void()> job) {
    common::start_needed_thread(name, std::move(job));
  };
  // Unlike start_thread, which gives nothing back, this hook returns the result of the start, so
  // the caller can react when the thread does not run.
  hooks.start_optional_thread = [](const std::string& name, std::function<void()> job) {
    return core::start_detached_thread(name, std::move(job));
  };
  hooks.play_tones = play_tones;
  hooks.start_thermal_zone_poller = [](engine::ThermalZoneCells cells) {
    engine::start_thermal_zone_poller(std::move(cells));
  };
  hooks.start_network = [](const base::Json& config, const std::filesystem::path& data_dir) {
    network::start_network(config, data_dir);
  };
  hooks.start_engine = [](engine::EngineStart start) { start_engine_thread(std::move(start)); };
  return hooks;
}

// Returning would destroy run_program's locals, the server among them, while other threads still
// use them. The program ends through the exit routine instead.
[[noreturn]] void idle_forever() {
  // The start-up ran deep on this thread's stack; from here on it only sleeps.
  core::release_unused_stack();
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(3600));
}

}  // namespace

// Returns 0 only from the modes that end early; a normal run stays in idle_forever until the exit
// routine ends the process.
int run_program(const std::vector<std::string>& args) {
  // Comes before the options, the configuration and the recovery of an interrupted install, so an
  // update request is carried out without any of them.
  if (const std::optional<UpdateRequest> update = read_update_request(args)) {
    run_update_installer(*update);
    return 0;
  }
  const LaunchOptions options = read_launch_options(args);
  if (options.print_version) {
    std::fputs(version_line().c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  // An install cut off by a crash or a kill is finished or rolled back before anything reads the folder.
  (void)updater::recover_interrupted_install(core::program_dir());
  const base::Json config = common::load_configuration();
  core::set_app_title(kDisplayName);
  // Has to stand before the hand-over: with another copy running, that step would end this process
  // and nothing would be uninstalled.
  if (options.uninstall) {
    run_uninstall_mode(options, config);
    return 0;
  }
  // Asked before elevation, so that a second start which only has to show the running copy's
  // window does not request administrator rights first.
  if (hand_over_to_running_copy(options)) return 0;
  if (relaunched_elevated(options, args)) return 0;
  lower_own_priority(config);

  const ExitCommands exits = make_exit_commands();
  // Set before the backend and its threads exist, so that an end they ask for already shows its
  // message and goes through the exit routine. The closure holds the routine itself, not the local
  // `exits`.
  common::set_program_end([routine = exits.routine](std::string_view reason) {
    end_program_telling({.log = log,
                         .show_message = [](std::string_view text) { core::message_box(text, kDisplayName); },
                         .english = ui_english,
                         .exit = [routine] { routine->run(false); }},
                        reason);
  });
  const std::uint16_t first = first_port(options, config);
  const fs::path data = core::data_dir();
  const common::SharedLiveView view =
      make_live_view(data / kPreferencesFile, config, core::read_json_file(data / kPreferencesFile));
  gamesettings::load_dlss_state_file(data);
  // Until a page polls, the texts made outside the pages speak the language the player last chose.
  set_ui_english(english_kept(view->preferences.snapshot()));
  const common::SharedBackend backend = common::backend_new(config, view);
  // From here on the exit can reach the recorder; an exit before this line finds no backend and
  // skips that step.
  exits.backend->publish(backend);
  restore_ngx(*view);
  wire_play_hooks();
  tweaks::repair_leftover_changes();
  // Has to come before the analysis and the engine start, or it could delete files that this run
  // has just written.
  clear_earlier_run_files(data);
  // The network trace of a run that crashed or was killed while a game was watched: nobody reads it.
  sys::net_trace_stop();
  hardware::remove_left_test_files(data);
  std::error_code ignored;
  fs::create_directories(data, ignored);
  // The capture code gets the flag's address, not its value, so it can notice an exit that begins
  // later.
  engine::use_capture_exit_flag(&app_exiting);
  // The engine and the live routes share this one object, so both work on the state of the same
  // test.
  const auto spike_test = std::make_shared<frames::SpikeTest>(play_tones);
  const controller::SharedControllerState pads = make_controller_state(view);
  // Published before backend_start, so the function is in place when the backend's threads begin.
  // It keeps the controller state alive through its own shared pointer.
  backend->recording_lag_extra.publish(
      std::make_shared<
          std::function<base::Json(const base::Json&, const base::Json&, std::optional<double>)>>(
          [pads](const base::Json& snapshot, const base::Json& analysis_info, std::optional<double> max_hz) {
            return recording_lag_extra(*pads, snapshot, analysis_info, max_hz);
          }));
  engine::EngineStart start = engine_start(config, view, spike_test);
  start.pads = pads;
  // The engine's start and the process-wide accessor get the same session. make_route_context
  // reads it through game_session(), so it has to be set before the server's context is made.
  start.gsession = make_game_session(view);
  gamemode::set_game_session(start.gsession);
  // Needs start.hub, so it must run before `start` is moved into backend_start; afterwards the hub
  // can no longer be read from it.
  install_analysis(start.hub);
  restore_game_mode_leftovers(data);
  backend_start(*backend, std::move(start), backend_start_hooks());
  (void)overlay::start_overlay(view, ui_english);
  restore_leftover_gpu_power();
  // The updater ends the program by the tray's way out, run(true), not by the page's.
  start_updater(view, exits.quit_from_tray);

  std::unique_ptr<LocalServer> server = LocalServer::bind_first_free(first);
  if (!server) {
    core::message_box(in_player_language(kPortFailure, ui_english()), kDisplayName);
    // The engine, the overlay, the hotkeys and the update check already run: the end is the one of
    // every exit, which puts back what they changed and never runs the destructors under them.
    exits.routine->run(false);
  }
  // The port that was really bound, which can differ from `first` when that one is taken. The
  // context, the window's address, the instance record and the tray all use this value.
  const std::uint16_t port = server->port();
  // Binding and starting are separate steps because the context needs the port: requests are
  // served only once the context is complete.
  if (!server->start(
          make_route_context(config, backend, spike_test, exits, port, core::session_token(), pads))) {
    core::message_box(in_player_language(kServerFailure, ui_english()), kDisplayName);
    exits.routine->run(false);
  }
  // show_app_window takes no address, so it is set before the window thread and the tray can call
  // it. The instance record follows only after the server has started, so that a later copy
  // reading it in hand_over_to_running_copy can get an answer.
  core::set_app_url(base_url(port));
  (void)core::write_json_atomic(data / kInstanceFile, make_instance_record(port, own_pid()));
  log(start_log_line(port));
  // Opened on a thread of its own, so the side tasks and the tray do not wait for the window.
  if (options.opens_window()) core::start_detached_thread("ventana", [] { core::show_app_window(); });
  start_side_tasks();
  start_tray_icon(options, config, exits, port);
  idle_forever();
}

}  // namespace vq::app
