/*
 * Uninstalls the program by way of the callables in UninstallSteps, which do the work on the
 * machine. run_uninstall sets the order: rights, the program file, the questions and the running
 * game come first and can end the run before anything is removed. Then it ends the program's
 * processes, puts changes back and removes autostart, shortcuts and trace sessions. Steps that
 * have something to tell the player add it to `notes`, which the final message shows. The folder
 * itself goes last, through a batch script that outlives this process.
 */
#include "app/uninstall.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "app/backend_start.h"
#include "app/player_language.h"
#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "common/games.h"

namespace vq::app {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProgramFile = "vqcontrol.exe";
constexpr std::string_view kInstanceFile = "instancia.json";
constexpr std::string_view kPawnIoFolder = "C:\\Program Files\\PawnIO";
// Ended processes may take a moment to be gone and to let go of their files.
constexpr auto kSettleAfterEnding = std::chrono::milliseconds(1500);

// The PawnIO uninstaller's own exit codes for "removed" and "removed, restart to finish".
constexpr int kRemoved = 0;
constexpr int kRemovedAfterRestart = 3010;

constexpr std::string_view kMissingProgram =
    "No encontré vqcontrol.exe en esta carpeta. Abre el desinstalador desde la carpeta de VQ Control.";
// A pattern for fmt: its {} takes the program folder. Yes and No both uninstall; they differ only
// in whether the recorded changes are undone.
constexpr std::string_view kMainQuestion =
    "¿Desinstalar VQ Control de esta PC?\n\nCarpeta: {}\n\n¿Quieres regresar tu PC como estaba antes de usar "
    "VQ Control (deshacer todos los cambios del historial: Windows, driver de video, archivo del juego, "
    "límite "
    "de potencia de la GPU)?\n\n• Sí: regresar todo como estaba y desinstalar.\n• No: desinstalar y dejar "
    "las "
    "optimizaciones como están.\n• Cancelar: no hacer nada.";
constexpr std::string_view kGameRunning =
    "El juego está abierto ({}). Ciérralo por completo y vuelve a abrir el desinstalador.";
constexpr std::string_view kPawnIoQuestion =
    "¿Quitar también PawnIO?\n\nEs el driver que usa LibreHardwareMonitor para leer temperaturas. Otras apps "
    "(FanControl, LibreHardwareMonitor u otras de monitoreo) también lo usan: si tienes alguna, elige No.";
constexpr std::string_view kPawnIoRemoved = "PawnIO se desinstaló.";
constexpr std::string_view kPawnIoFailed =
    "No se pudo quitar PawnIO: quítalo desde Configuración → Aplicaciones.";
constexpr std::string_view kNoRevert =
    "No se pudieron deshacer los cambios del historial: esta versión no sabe deshacerlos.";
constexpr std::string_view kDone = "Desinstalación terminada; se borra la carpeta de la app.";

constexpr std::array kWindowProfiles{std::string_view{"ventana"}, std::string_view{"ventana_overlay"}};
constexpr std::array kBrowsers{std::string_view{"msedge.exe"}, std::string_view{"chrome.exe"},
                               std::string_view{"brave.exe"}, std::string_view{"vivaldi.exe"},
                               std::string_view{"opera.exe"}};
// Our own trace sessions: the network trace, the CPU trace and PresentMon's.
constexpr std::array kTraceSessions{std::string_view{"VQControl-Net"}, std::string_view{"VQControlCPU"},
                                    std::string_view{"VQControlPM"}};

// Takes the first uninstall entry whose name matches, from the 64-bit or the 32-bit registry view,
// and prefers its quiet command. It passes on that command's exit code; with no entry it exits
// with 3, which remove_pawnio reports as a failure.
constexpr std::string_view kPawnIoRemoval =
    "$k = Get-ItemProperty 'HKLM:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*', "
    "'HKLM:\\Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*' -ErrorAction "
    "SilentlyContinue | Where-Object { $_.DisplayName -match 'PawnIO' } | Select-Object -First 1; if (-not "
    "$k) "
    "{ exit 3 }; $u = if ($k.QuietUninstallString) { $k.QuietUninstallString } else { $k.UninstallString }; "
    "$p = Start-Process -FilePath 'cmd.exe' -ArgumentList '/c', $u -Wait -PassThru; exit $p.ExitCode";

// The folder as text without the trailing separators, so that "<folder>\" is its prefix.
std::string folder_text(const fs::path& folder) {
  // "C:\VQ\" becomes "C:\VQ" and a drive root "C:\" becomes "C:", a form folder_is_deletable
  // relies on.
  std::string text = base::path_to_utf8(folder);
  while (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  return text;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so "%" turned into "%%" is not found again: in
  // "a%b" the next search starts at 3. `from` must not be empty, as an empty text is found at
  // every position.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

enum class Outcome { go_on, stop };

std::string words(const UninstallSteps& steps, std::string_view spanish) {
  return in_player_language(spanish, steps.english);
}

// The texts come already as the player reads them; so does the caption.
void tell(const UninstallSteps& steps, std::string_view text) {
  steps.show_message(words(steps, kUninstallCaption), text);
}

// Unlike tell, this puts the text into the player's language itself, so callers pass it in
// Spanish.
int ask(const UninstallSteps& steps, std::string_view spanish, bool with_cancel) {
  return steps.ask(words(steps, kUninstallCaption), words(steps, spanish), with_cancel);
}

Outcome make_sure_of_rights(const UninstallSteps& steps) {
  // The relaunched copy gets --no-elevate and so stops here, which keeps it from asking for rights
  // again and again.
  if (steps.no_elevate || steps.has_admin_rights()) return Outcome::go_on;
  // A copy with rights does the work; without them (the prompt declined) this one goes on.
  return steps.relaunch_elevated({"--uninstall", "--no-elevate"}) ? Outcome::stop : Outcome::go_on;
}

std::optional<std::string> running_game(const UninstallSteps& steps) {
  for (const RunningProcess& process : steps.list_processes()) {
    if (common::cod_title_for_exe(process.name)) return process.name;
  }
  return std::nullopt;
}

bool pawnio_present(const UninstallSteps& steps) {
  // The query exits with 0 when the service exists. The folder is the second sign, for an
  // installation whose service is gone.
  return steps.run_command("sc.exe", {"query", "PawnIO"}) == 0 ||
         steps.is_folder(base::path_from_utf8(kPawnIoFolder));
}

bool in_program_folder(const UninstallSteps& steps, std::uint32_t pid) {
  // A process whose path cannot be read counts as foreign, so it is left running.
  const std::optional<std::string> image = steps.process_image_path(pid);
  return image && lies_in_program_folder(*image, steps.program_dir);
}

// A record left by a crash may name a pid that now belongs to any other process: it is ended only
// when it still runs from this folder.
void end_recorded_instance(const UninstallSteps& steps) {
  const std::optional<base::Json> record = steps.read_json_file(steps.data_dir / kInstanceFile);
  if (!record) return;
  const std::optional<std::uint64_t> pid = base::json_uint(base::json_member(*record, "pid"));
  // The range is checked before the cast: 4294967300 would otherwise shrink to pid 4 and point at
  // another process.
  if (!pid || *pid > UINT32_MAX || *pid == steps.own_pid) return;
  const auto id = static_cast<std::uint32_t>(*pid);
  if (in_program_folder(steps, id)) steps.kill_process(id);
}

void close_app_windows(const UninstallSteps& steps) {
  for (std::string_view profile : kWindowProfiles) {
    for (std::string_view browser : kBrowsers) {
      // Two profiles and five browsers make ten lookups, and each pid found is ended. The
      // browsers' own files lie elsewhere, so end_programs_of_folder would not catch them.
      for (std::uint32_t pid : steps.profile_browser_pids(profile, browser)) steps.kill_process(pid);
    }
  }
}

// PresentMon, LibreHardwareMonitor and whatever else of the installation still runs.
void end_programs_of_folder(const UninstallSteps& steps) {
  for (const RunningProcess& process : steps.list_processes()) {
    // Without the pid test the uninstaller would end itself when it runs from the program folder.
    if (process.pid != steps.own_pid && in_program_folder(steps, process.pid))
      steps.kill_process(process.pid);
  }
}

// What a run may have left changed and whose records go with the data folder: put back now.
void put_back_leftovers(const UninstallSteps& steps) {
  // Pointers spare copying the callables. Each one may be unset and is then skipped.
  for (const auto* undo :
       {&steps.repair_leftover_changes, &steps.restore_braked_apps, &steps.restore_game_mode_leftovers}) {
    if (*undo) (*undo)();
  }
}

std::string text_or_empty(const base::Json* value) {
  const std::optional<std::string_view> text = base::json_text(value);
  return text ? std::string{*text} : std::string{};
}

void undo_recorded_changes(const UninstallSteps& steps, std::vector<std::string>& notes) {
  // Without this callable the player gets a note and the uninstall still goes on.
  if (!steps.revert_all_changes) {
    notes.push_back(words(steps, kNoRevert));
    return;
  }
  const base::Json reply = steps.revert_all_changes();
  notes.push_back(words(steps, text_or_empty(base::json_member(reply, "msg"))));
  // Each error becomes an indented line of its own beneath the reply's summary; an `errors` that
  // is not an array is passed over.
  if (const base::Json* errors = base::json_member(reply, "errors"); errors && errors->is_array()) {
    for (const base::Json& error : *errors)
      notes.push_back(fmt::format("  · {}", words(steps, text_or_empty(&error))));
  }
}

void turn_off_start_with_windows(const UninstallSteps& steps, std::vector<std::string>& notes) {
  const base::Json reply = steps.set_startup_enabled(false);
  const base::Json* ok = base::json_member(reply, "ok");
  // Anything but a boolean true counts as a failure and adds the reply's message; success adds no
  // note.
  if (!ok || !ok->is_boolean() || !ok->get<bool>())
    notes.push_back(words(steps, text_or_empty(base::json_member(reply, "msg"))));
}

void stop_trace_sessions(const UninstallSteps& steps) {
  // Stopping a session that does not run just fails, so the exit code is ignored.
  for (std::string_view session : kTraceSessions)
    (void)steps.run_command("logman", {"stop", std::string{session}, "-ets"});
  // The same leftovers the start-up ends: earlier versions' sessions, the served games' and any other
  // running one of the program's naming.
  const std::vector<std::string> running =
      steps.list_trace_sessions ? steps.list_trace_sessions() : std::vector<std::string>{};
  // Without a callable that lists sessions, the running list is empty, but the served games are
  // still passed in.
  for (const std::string& session : leftover_own_sessions(steps.games, running))
    (void)steps.run_command("logman", {"stop", session, "-ets"});
}

void remove_pawnio(const UninstallSteps& steps, std::vector<std::string>& notes) {
  // Both success codes give the same note, so a pending restart is not mentioned to the player.
  const int code = steps.run_powershell_script(std::string{kPawnIoRemoval});
  notes.push_back(
      words(steps, code == kRemoved || code == kRemovedAfterRestart ? kPawnIoRemoved : kPawnIoFailed));
}

std::optional<fs::path> leave_deletion_script(const UninstallSteps& steps) {
  // No script results from a folder that must stay, from a failed clearing or from a failed write.
  // run_uninstall asks folder_is_deletable again to tell the first case from the other two.
  if (!folder_is_deletable(steps.program_dir, steps.shared_folders)) return std::nullopt;
  // A link that stayed would lead cmd's recursive delete into the folder it points to.
  if (steps.clear_program_folder && !steps.clear_program_folder(steps.program_dir)) return std::nullopt;
  // The script lies in the temp folder, outside the folder it deletes.
  const fs::path script = steps.temp_dir / kDeletionScriptName;
  if (!steps.write_file(script, deletion_script(steps.program_dir))) return std::nullopt;
  return script;
}

}  // namespace

bool folder_is_deletable(const fs::path& program_dir, const std::vector<fs::path>& shared_folders) {
  // Lower case on both sides, because Windows paths ignore case.
  const std::string folder = base::to_lower_utf8(folder_text(program_dir));
  // "C:" once its separator is gone, or nothing at all.
  if (folder.size() <= 2) return false;
  // Only an equal folder is refused: with "C:\Games" shared, "C:\Games" itself stays but
  // "C:\Games\VQ" may be deleted.
  return std::none_of(shared_folders.begin(), shared_folders.end(), [&](const fs::path& shared) {
    return base::to_lower_utf8(folder_text(shared)) == folder;
  });
}

bool lies_in_program_folder(std::string_view image_path, const fs::path& program_dir) {
  // The closing backslash keeps neighbours out: "C:\VQ2\a.exe" does not lie in "C:\VQ", though its
  // path starts with those letters.
  const std::string prefix = base::to_lower_utf8(folder_text(program_dir)) + "\\";
  return base::to_lower_utf8(image_path).starts_with(prefix);
}

std::string deletion_script(const fs::path& program_dir) {
  // In a batch file "%" starts a variable; cmd reads the lines after "chcp 65001" as UTF-8.
  const std::string folder = "\"" + replace_all(folder_text(program_dir), "%", "%%") + "\"";
  std::string script;
  // Four pings take about three seconds, time for this process to end and release its files. If
  // the folder is still there, the script waits once more and tries again. The last line leaves
  // the batch context before deleting the script, so cmd does not look for a next line in a file
  // that is gone.
  for (const std::string& line :
       {std::string{"@echo off"}, std::string{"chcp 65001 >nul"}, std::string{"ping 127.0.0.1 -n 4 >nul"},
        "rmdir /s /q " + folder,
        "if exist " + folder + " (ping 127.0.0.1 -n 4 >nul & rmdir /s /q " + folder + ")",
        std::string{"(goto) 2>nul & del \"%~f0\""}}) {
    script += line + "\r\n";
  }
  return script;
}

std::string shortcut_removal_script(const fs::path& program_dir) {
  // In a single-quoted PowerShell text two quotes stand for one, so a folder such as "C:\It's"
  // stays a single text.
  const std::string folder = replace_all(folder_text(program_dir), "'", "''");
  // Looks on the desktop and in the start menu, for this user and for all users. A shortcut goes
  // only if its target lies under this folder, so one of the same name that leads to another copy
  // stays.
  return "$w = New-Object -ComObject WScript.Shell; foreach ($d in "
         "@([Environment]::GetFolderPath('Desktop'), "
         "[Environment]::GetFolderPath('Programs'), [Environment]::GetFolderPath('CommonDesktopDirectory'), "
         "[Environment]::GetFolderPath('CommonPrograms'))) { $l = Join-Path $d 'VQ Control.lnk'; if "
         "(Test-Path $l) "
         "{ $t = $w.CreateShortcut($l).TargetPath; if ($t -and $t.ToLower().StartsWith(('" +
         folder + "' + '\\').ToLower())) { Remove-Item $l -Force } } }";
}

std::string final_uninstall_message(const std::vector<std::string>& notes, FolderLeft folder,
                                    const fs::path& program_dir, bool english) {
  const auto words = [english](std::string_view spanish) { return in_player_language(spanish, english); };
  std::string message = words("VQ Control se desinstaló.");
  // The notes are already in the player's language and are joined as they are, one per line; just
  // the fixed sentences are put into it here.
  if (!notes.empty()) {
    message += "\n\n";
    for (std::size_t i = 0; i < notes.size(); ++i) message += (i ? "\n" : "") + notes[i];
  }
  message +=
      "\n\n" + words("No se quitó .NET (es de Microsoft y lo usan otras apps). Gracias por usar VQ Control.");
  const std::string where = base::path_to_utf8(program_dir);
  // `deleted` adds no sentence, as nothing is left for the player to do.
  if (folder == FolderLeft::to_player)
    message += "\n\n" + words(fmt::format("Borra a mano la carpeta {}.", where));
  if (folder == FolderLeft::shared)
    message +=
        "\n\n" + words(fmt::format("Los archivos de VQ Control siguen en {}, que también guarda otros "
                                   "archivos tuyos: borra a mano solo los de VQ Control, no la carpeta.",
                                   where));
  return message;
}

void run_uninstall(const UninstallSteps& steps) {
  if (make_sure_of_rights(steps) == Outcome::stop) return;
  if (!steps.is_file(steps.program_dir / kProgramFile)) return tell(steps, words(steps, kMissingProgram));
  // The folder is filled in before ask runs, so in_player_language receives the finished sentence
  // and not the pattern.
  const int answer =
      ask(steps, fmt::format(fmt::runtime(kMainQuestion), base::path_to_utf8(steps.program_dir)), true);
  // Cancel, or any other answer, ends the run with nothing removed.
  if (answer != kAnswerYes && answer != kAnswerNo) return;
  if (const std::optional<std::string> game = running_game(steps)) {
    return tell(steps, words(steps, fmt::format(fmt::runtime(kGameRunning), *game)));
  }
  // Asked before the work starts, so that no question interrupts it, and only when the driver is
  // found.
  const bool remove_pawnio_too = pawnio_present(steps) && ask(steps, kPawnIoQuestion, false) == kAnswerYes;

  // From here on other processes are ended and the machine is changed.
  end_recorded_instance(steps);
  // The recorded instance is ended first, then its windows, then whatever else still runs from the
  // folder.
  close_app_windows(steps);
  end_programs_of_folder(steps);
  steps.sleep(kSettleAfterEnding);
  // Runs for both answers: even a player who keeps the optimizations gets these temporary changes
  // put back.
  put_back_leftovers(steps);

  std::vector<std::string> notes;
  if (answer == kAnswerYes) undo_recorded_changes(steps, notes);
  turn_off_start_with_windows(steps, notes);
  (void)steps.run_powershell_script(shortcut_removal_script(steps.program_dir));
  stop_trace_sessions(steps);
  if (remove_pawnio_too) remove_pawnio(steps, notes);

  // Comes after the undo steps, because clearing and deleting the folder would take their records
  // away.
  const std::optional<fs::path> script = leave_deletion_script(steps);
  steps.log(kDone);
  // No script for a deletable folder means that preparing it failed, so the player deletes the
  // folder by hand. A folder that may not be deleted, a drive root included, is reported as
  // shared.
  const FolderLeft folder = script ? FolderLeft::deleted
                            : folder_is_deletable(steps.program_dir, steps.shared_folders)
                                ? FolderLeft::to_player
                                : FolderLeft::shared;
  tell(steps, final_uninstall_message(notes, folder, steps.program_dir, steps.english));
  // Started after the message call has returned, because the script waits only seconds and this
  // process has to end soon for the folder to go.
  if (script) (void)steps.start_deletion_script(*script, steps.temp_dir);
}

}  // namespace vq::app
