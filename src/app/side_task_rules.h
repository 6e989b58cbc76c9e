// The decisions of the start-up side tasks, apart from the commands and files they touch.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vq::app {

// The content of `accesos_icono.txt` once the shortcuts show the current icon.
inline constexpr std::string_view kShortcutStamp = "vqcontrol_v2.ico|exe";
inline constexpr std::string_view kShortcutStampFile = "accesos_icono.txt";
inline constexpr std::string_view kInstallerScript = "descargar_herramientas.ps1";

// Leftovers of the older installation, in the order they are removed.
inline constexpr std::array<std::string_view, 5> kLegacyProgramEntries = {
    "vq", "app.py", "VQ Control.vbs", "Iniciar con consola (diagnostico).bat", "__pycache__"};
inline constexpr std::array<std::string_view, 3> kLegacyDataEntries = {"dlss.log", "ventana_dash",
                                                                       "__pycache__"};
inline constexpr std::string_view kUpdateFolder = "actualizacion";

// Whether `accesos_icono.txt`, stripped of white space at both ends, holds the current stamp.
bool shortcut_stamp_current(std::string_view content);

// Whether an entry of the `actualizacion` folder is an older installation's leftover.
bool is_legacy_update_entry(std::string_view name);

enum class TaskVerdict {
  other_installation,  // the task points at another folder: left alone
  current,             // it already starts the running executable
  stale,               // it points into this folder at another executable: register it again
};

// Judges the XML of the logon task (as `schtasks /Query /XML` printed it) against the program
// folder and the full path of the running executable.
TaskVerdict judge_startup_task(std::string_view task_xml, std::string_view program_dir,
                               std::string_view exe_path);

}  // namespace vq::app
