/*
 * Turns the uninstall sequence into real work on the machine. An UninstallSteps is filled with
 * paths, the player's language, the games table and callables over the core, sys, tweaks and fixes
 * functions, and run_uninstall then drives them. Filling it performs none of the steps; they act
 * when the sequence calls them. The preferences view is built first, since the language is read
 * from it and two of the undo steps keep it. The helpers cover what has no single ready call: the
 * full undo, the folders that must survive, the emptying of the program folder and the writing of
 * a text file.
 */
#include "app/uninstall_mode.h"

#include <fstream>
#include <thread>
#include <utility>

#include "app/backend_start.h"
#include "app/fix_routes.h"
#include "app/gamemode_routes.h"
#include "app/match_host.h"
#include "app/player_language.h"
#include "app/start_settings.h"
#include "app/uninstall.h"
#include "base/file_path.h"
#include "base/unicode.h"
#include "common/games.h"
#include "core/app_window.h"
#include "core/data_folder.h"
#include "core/desktop.h"
#include "core/detached_process.h"
#include "core/elevation.h"
#include "core/environment.h"
#include "core/folder_listing.h"
#include "core/folder_tree.h"
#include "core/own_process.h"
#include "core/powershell.h"
#include "core/processes.h"
#include "core/program_log.h"
#include "core/startup_task.h"
#include "core/state_files.h"
#include "fixes/revert.h"
#include "recorder/recorder.h"
#include "sys/trace_sessions.h"
#include "tweaks/slim_pause.h"

namespace vq::app {

namespace fs = std::filesystem;

namespace {

// Every change point undone, with the backend, the recorder and the match store the fixes' parts may
// reach, as at a normal start.
base::Json revert_everything(const base::Json& config, const common::SharedLiveView& view,
                             const fs::path& data_dir) {
  const common::SharedBackend backend = common::backend_new(config, view);
  // The recorder and the match store are put on the backend before the fix context is made from
  // it, so no undo runs against a backend that still lacks them.
  backend->recorder.publish(recorder::new_recorder(data_dir, configured_captures_max_mb(config), nullptr));
  start_match_store(*backend, data_dir, nullptr);
  // No check list is shown here, so no analysis is started after the undo.
  fixes::FixContext context = program_fix_context(backend);
  context.services.start_analysis = nullptr;
  return fixes::revert_change_point(context, base::Json{{"point", 0}});
}

// Where a player might have unpacked the program without a folder of its own.
std::vector<fs::path> shared_folders() {
  // The paths are only candidates for comparison, and nothing here checks that they exist. They
  // protect the folder itself, not what lies below: with the program in Downloads\VQ the folder
  // can still go whole, while unpacked straight into Downloads it cannot.
  std::vector<fs::path> folders;
  for (const char* variable : {"USERPROFILE", "PUBLIC", "ProgramFiles", "ProgramFiles(x86)", "ProgramData",
                               "SystemRoot", "OneDrive"}) {
    // Some of these variables are missing on some machines, so an unset or empty one is skipped
    // rather than adding an empty path to the list.
    if (const std::optional<std::string> value = core::env_var(variable); value && !value->empty()) {
      folders.push_back(base::path_from_utf8(*value));
    }
  }
  if (const std::optional<std::string> profile = core::env_var("USERPROFILE"); profile && !profile->empty()) {
    // Both the English and the Spanish folder names are tried, and a name that matches no folder
    // does no harm.
    for (const char* child : {"Desktop", "Documents", "Downloads", "Escritorio", "Documentos", "Descargas"}) {
      folders.push_back(base::path_from_utf8(*profile) / child);
    }
  }
  return folders;
}

// Whether a link is anywhere below the folder; real folders are entered, links never.
bool holds_a_link(const fs::path& folder) {
  // Searches depth first and stops at the first link found. The link test comes before the folder
  // test, so a link to a folder counts as a link and is not followed out of the tree or round a
  // loop. Plain files are passed over, and an empty folder gives false.
  core::FolderCursor cursor(folder);
  while (const std::optional<std::string> name = cursor.next()) {
    const fs::path entry = folder / base::path_from_utf8(*name);
    const core::EntryKind kind = core::entry_kind(entry);
    if (kind == core::EntryKind::link || (kind == core::EntryKind::folder && holds_a_link(entry)))
      return true;
  }
  return false;
}

// Everything of the folder but the running program, which the script deletes once it has ended.
bool clear_program_folder(const fs::path& folder) {
  const fs::path running = core::executable_path();
  core::FolderCursor cursor(folder);
  // The names are gathered before anything is removed, so the listing is not walked while its own
  // entries disappear.
  std::vector<fs::path> entries;
  while (const std::optional<std::string> name = cursor.next())
    entries.push_back(folder / base::path_from_utf8(*name));
  for (const fs::path& entry : entries) {
    // Only a plain file at the top level with the executable's name is spared, letter case
    // ignored. A folder or a link that happens to bear that name is removed like the rest.
    if (base::to_lower_utf8(base::path_to_utf8(entry.filename())) ==
            base::to_lower_utf8(base::path_to_utf8(running.filename())) &&
        core::is_plain_file(entry))
      continue;
    (void)core::remove_tree(entry);
  }
  // Failed removals are not reported one by one. What decides the answer is a fresh look at what
  // remains: a leftover ordinary file still gives true, a leftover link gives false.
  return !holds_a_link(folder);
}

bool write_text_file(const fs::path& path, std::string_view text) {
  // Binary mode keeps the line ends as given. In text mode Windows would turn the CR LF of the
  // deletion script into CR CR LF.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a write that fails only then, on a full disk for instance, is
  // seen by the test below. A file that could not be opened also ends as false.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

void run_uninstall_mode(const LaunchOptions& options, const base::Json& config) {
  const fs::path data_dir = core::data_dir();
  const common::SharedLiveView view =
      make_live_view(data_dir / kPreferencesFile, config, core::read_json_file(data_dir / kPreferencesFile));

  UninstallSteps steps;
  steps.program_dir = core::program_dir();
  steps.data_dir = data_dir;
  std::error_code error;
  // With the error argument a failure leaves temp_dir empty instead of throwing before the player
  // has been asked anything.
  steps.temp_dir = fs::temp_directory_path(error);
  steps.own_pid = core::current_process_id();
  steps.no_elevate = options.no_elevate;
  steps.english = english_kept(view->preferences.snapshot());
  steps.shared_folders = shared_folders();
  steps.games = common::games_table(config);
  steps.list_trace_sessions = [] { return sys::list_trace_sessions(); };
  steps.has_admin_rights = [] { return core::has_admin_rights(); };
  steps.relaunch_elevated = [](const std::vector<std::string>& args) {
    return core::relaunch_elevated(args);
  };
  steps.is_file = [](const fs::path& path) {
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // file.
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
  };
  steps.is_folder = [](const fs::path& path) { return core::is_real_folder(path); };
  steps.show_message = [](std::string_view caption, std::string_view text) {
    // message_box takes the text first and the caption second, the reverse of this step and of
    // ask_uninstall below.
    core::message_box(text, caption);
  };
  steps.ask = [](std::string_view caption, std::string_view question, bool with_cancel) {
    return core::ask_uninstall(caption, question, with_cancel);
  };
  steps.list_processes = [] {
    std::vector<RunningProcess> rows;
    for (const core::ProcEntry& entry : core::list_processes()) rows.push_back({entry.pid, entry.name});
    return rows;
  };
  steps.process_image_path = [](std::uint32_t pid) { return core::process_image_path(pid); };
  steps.kill_process = [](std::uint32_t pid) { core::kill_process(pid); };
  steps.profile_browser_pids = [](std::string_view profile, std::string_view browser_exe) {
    return core::find_profile_browser_pids(core::browser_profile_dir(profile, browser_exe), false);
  };
  steps.run_command = [](std::string_view program, const std::vector<std::string>& args) {
    return core::run_command(program, args).code;
  };
  steps.run_powershell_script = [](const std::string& script) {
    return core::run_powershell({"-NoProfile", "-Command", script}).code;
  };
  steps.read_json_file = [](const fs::path& path) { return core::read_json_file(path); };
  steps.sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
  steps.repair_leftover_changes = [] { tweaks::repair_leftover_changes(); };
  // Creating the game session's state puts back the apps an earlier session braked.
  steps.restore_braked_apps = [view] { (void)make_game_session(view); };
  // Affinities, muted notifications, OneDrive and the apps closed for playing.
  steps.restore_game_mode_leftovers = [data_dir] {
    restore_game_mode_leftovers(data_dir);
    // The step returns only after this wait, so the sequence does not move on, nor the process
    // end, with the reopening still pending.
    wait_for_game_mode_reopening();
  };
  // The backend, recorder and match store are made inside the call, so an uninstall that stops
  // before this step does not create them.
  steps.revert_all_changes = [config, view, data_dir] { return revert_everything(config, view, data_dir); };
  steps.set_startup_enabled = [](bool on) { return core::set_startup_enabled(on); };
  steps.write_file = write_text_file;
  steps.log = [](std::string_view line) { core::log_line(line); };
  steps.clear_program_folder = clear_program_folder;
  steps.start_deletion_script = [](const fs::path& script, const fs::path& working_folder) {
    const std::string shell = core::env_var("ComSpec").value_or("C:\\Windows\\System32\\cmd.exe");
    // A true result of start_detached_process means failure here, hence the negation to the step's
    // own true for started. With /c the shell runs the script and then ends.
    return !core::start_detached_process(base::path_from_utf8(shell), {"/c", base::path_to_utf8(script)},
                                         working_folder);
  };
  run_uninstall(steps);
}

}  // namespace vq::app
