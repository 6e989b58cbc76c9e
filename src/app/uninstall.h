// Uninstalling the program from its own folder: one question, everything it started ended, what it
// changed put back when the player asks, its shortcuts, logon task and trace sessions removed, and a
// small script left behind that deletes the folder once this process has ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::app {

inline constexpr std::string_view kUninstallCaption = "Desinstalar VQ Control";
inline constexpr std::string_view kDeletionScriptName = "vqcontrol_desinstalar.cmd";

// The buttons of the questions, as the system numbers them.
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
inline constexpr int kAnswerCancel = 2;

struct RunningProcess {
  std::uint32_t pid = 0;
  std::string name;  // the executable's file name
};

// Everything the uninstall does to the machine, so that the sequence can be followed with fakes.
// An undo that this build does not have is left empty and skipped.
struct UninstallSteps {
  std::filesystem::path program_dir;
  std::filesystem::path data_dir;
  std::filesystem::path temp_dir;
  std::uint32_t own_pid = 0;
  bool no_elevate = false;
  // The language the player last chose on the pages: every box, its caption included, speaks it.
  bool english = false;
  // Folders that hold more than the program (the user's own, the system's): never deleted whole,
  // even when the program was unpacked straight into one of them.
  std::vector<std::filesystem::path> shared_folders;
  // The games table: the sessions of the served games captured by their executable name are ended
  // with the program's fixed ones, since a copy ended by the uninstall had no exit of its own.
  base::Json games = base::Json::array();

  std::function<bool()> has_admin_rights;
  std::function<bool(const std::vector<std::string>& args)> relaunch_elevated;
  std::function<bool(const std::filesystem::path& path)> is_file;
  std::function<bool(const std::filesystem::path& path)> is_folder;
  std::function<void(std::string_view caption, std::string_view text)> show_message;
  // The id of the button the player chose (kAnswerYes, kAnswerNo, kAnswerCancel).
  std::function<int(std::string_view caption, std::string_view question, bool with_cancel)> ask;
  std::function<std::vector<RunningProcess>()> list_processes;
  std::function<std::optional<std::string>(std::uint32_t pid)> process_image_path;
  std::function<void(std::uint32_t pid)> kill_process;
  // The browser processes that use one of the program's window profiles.
  std::function<std::vector<std::uint32_t>(std::string_view profile, std::string_view browser_exe)>
      profile_browser_pids;
  // Exit codes of outside programs and PowerShell scripts; -1 when they could not run.
  std::function<int(std::string_view program, const std::vector<std::string>& args)> run_command;
  std::function<int(const std::string& script)> run_powershell_script;
  std::function<std::optional<base::Json>(const std::filesystem::path& path)> read_json_file;
  // The names of the running trace sessions, so that those of the program's naming left by a game no
  // longer in the table end too; empty when they cannot be listed. Not given: none listed.
  std::function<std::vector<std::string>()> list_trace_sessions;
  std::function<void(std::chrono::milliseconds pause)> sleep;

  // What a run of the program may have left changed on the machine.
  std::function<void()> repair_leftover_changes;
  std::function<void()> restore_braked_apps;
  // Affinities, muted notifications and whatever else game mode keeps a record of.
  std::function<void()> restore_game_mode_leftovers;
  // Every recorded change undone: the reply {ok, msg, errors}.
  std::function<base::Json()> revert_all_changes;

  std::function<base::Json(bool on)> set_startup_enabled;
  std::function<bool(const std::filesystem::path& path, std::string_view text)> write_file;
  std::function<void(std::string_view line)> log;
  // Deletes what the folder holds but the running program, removing links as links; true when no
  // link is left in it, so that the script's "rmdir /s" can never go through one. Not given: true.
  std::function<bool(const std::filesystem::path& folder)> clear_program_folder;
  // Starts cmd.exe on the script without a window and without waiting; false when it did not start.
  std::function<bool(const std::filesystem::path& script, const std::filesystem::path& working_folder)>
      start_deletion_script;
};

// The whole uninstall; it returns when it is done or the player stopped it, and the caller exits.
void run_uninstall(const UninstallSteps& steps);

// The script that waits for this process to end and deletes the folder, lines ended by CR LF.
std::string deletion_script(const std::filesystem::path& program_dir);

// The PowerShell script that deletes the program's shortcuts `VQ Control.lnk` from the desktops and
// Start menus of the user and of everyone, only those that point into the program folder.
std::string shortcut_removal_script(const std::filesystem::path& program_dir);

// Whether the program folder may be deleted whole: not a drive's root nor one of `shared_folders`
// (letter case and trailing separators ignored).
bool folder_is_deletable(const std::filesystem::path& program_dir,
                         const std::vector<std::filesystem::path>& shared_folders);

// Whether a process's image lies inside the program folder (letter case ignored).
bool lies_in_program_folder(std::string_view image_path, const std::filesystem::path& program_dir);

// How the program folder was left: deleted by the script, left to the player, or kept because it
// also holds the player's own files (Downloads, Desktop…), of which only the program's are to go.
enum class FolderLeft { deleted, to_player, shared };

// The box shown at the end, in the player's language; the notes come already in it.
std::string final_uninstall_message(const std::vector<std::string>& notes, FolderLeft folder,
                                    const std::filesystem::path& program_dir, bool english);

}  // namespace vq::app
