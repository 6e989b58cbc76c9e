#include "app/uninstall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/file_path.h"

namespace vq::app {
namespace {

namespace fs = std::filesystem;
using base::Json;

bool contains(const std::vector<std::string>& calls, std::string_view call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

constexpr std::uint32_t kOwnPid = 100;

// A machine that records what the uninstall did to it, in order.
struct FakeMachine {
  std::vector<std::string> calls;
  std::vector<std::string> messages;
  std::vector<std::string> captions;
  std::map<std::string, std::string> written;
  std::vector<int> answers{kAnswerNo};  // the main question's, then PawnIO's
  std::vector<RunningProcess> processes{{kOwnPid, "vqcontrol.exe"},
                                        {200, "PresentMon.exe"},
                                        {300, "explorer.exe"},
                                        {400, "LibreHardwareMonitor.exe"}};
  std::map<std::uint32_t, std::string> images{
      {kOwnPid, "C:\\Apps\\VQ Control\\vqcontrol.exe"},
      {200, "C:\\Apps\\VQ Control\\tools\\PresentMon.exe"},
      {300, "C:\\Windows\\explorer.exe"},
      {400, "c:\\apps\\vq control\\TOOLS\\lhm\\LibreHardwareMonitor.exe"},
      {500, "C:\\Apps\\VQ Control Viejo\\otro.exe"}};
  std::optional<Json> instance = Json{{"port", 8765}, {"pid", 200}, {"version", "2.3.107"}};
  bool admin = true;
  bool relaunch_accepted = false;
  bool has_program = true;
  int sc_query_code = 1060;  // the service does not exist
  int pawnio_code = 0;
  Json revert_reply = Json{{"ok", true}, {"msg", "Se deshicieron 2 cambios."}, {"errors", Json::array()}};
  Json startup_reply = Json{{"ok", true}, {"msg", "Inicio con Windows: desactivado"}};
  bool write_works = true;
  bool has_revert = true;

  UninstallSteps steps() {
    UninstallSteps s;
    s.program_dir = "C:\\Apps\\VQ Control\\";
    s.data_dir = "C:\\Apps\\VQ Control\\data";
    s.temp_dir = "C:\\Temp";
    s.own_pid = kOwnPid;
    s.has_admin_rights = [this] { return admin; };
    s.relaunch_elevated = [this](const std::vector<std::string>& args) {
      calls.push_back("relaunch " + args.at(0) + " " + args.at(1));
      return relaunch_accepted;
    };
    s.is_file = [this](const fs::path& path) { return has_program && path.filename() == "vqcontrol.exe"; };
    s.is_folder = [](const fs::path&) { return false; };
    s.show_message = [this](std::string_view caption, std::string_view text) {
      captions.emplace_back(caption);
      messages.emplace_back(text);
    };
    s.ask = [this](std::string_view caption, std::string_view question, bool with_cancel) {
      calls.push_back(with_cancel ? "ask main" : "ask pawnio");
      captions.emplace_back(caption);
      messages.emplace_back(question);
      const int answer = answers.empty() ? kAnswerCancel : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return answer;
    };
    s.list_processes = [this] { return processes; };
    s.process_image_path = [this](std::uint32_t pid) -> std::optional<std::string> {
      const auto found = images.find(pid);
      if (found == images.end()) return std::nullopt;
      return found->second;
    };
    s.kill_process = [this](std::uint32_t pid) { calls.push_back("kill " + std::to_string(pid)); };
    s.profile_browser_pids = [this](std::string_view profile, std::string_view exe) {
      calls.push_back("browser " + std::string{profile} + " " + std::string{exe});
      return profile == "ventana" && exe == "opera.exe" ? std::vector<std::uint32_t>{700}
                                                        : std::vector<std::uint32_t>{};
    };
    s.run_command = [this](std::string_view program, const std::vector<std::string>& args) {
      std::string line{program};
      for (const std::string& arg : args) line += " " + arg;
      calls.push_back(line);
      return program == "sc.exe" ? sc_query_code : 0;
    };
    s.run_powershell_script = [this](const std::string& script) {
      const bool pawnio = script.find("PawnIO") != std::string::npos;
      calls.emplace_back(pawnio ? "powershell pawnio" : "powershell shortcuts");
      return pawnio ? pawnio_code : 0;
    };
    s.read_json_file = [this](const fs::path& path) {
      return path.filename() == "instancia.json" ? instance : std::nullopt;
    };
    s.sleep = [this](std::chrono::milliseconds pause) {
      calls.push_back("sleep " + std::to_string(pause.count()));
    };
    s.restore_braked_apps = [this] { calls.emplace_back("restore braked apps"); };
    s.restore_game_mode_leftovers = [this] { calls.emplace_back("restore game mode leftovers"); };
    if (has_revert) {
      s.revert_all_changes = [this] {
        calls.emplace_back("revert");
        return revert_reply;
      };
    }
    s.set_startup_enabled = [this](bool on) {
      calls.push_back(on ? "startup on" : "startup off");
      return startup_reply;
    };
    s.write_file = [this](const fs::path& path, std::string_view text) {
      calls.push_back("write " + path.filename().string());
      if (write_works) written[path.filename().string()] = std::string{text};
      return write_works;
    };
    s.log = [this](std::string_view line) { calls.push_back("log " + std::string{line}); };
    s.start_deletion_script = [this](const fs::path& script, const fs::path& folder) {
      calls.push_back("start " + script.filename().string() + " in " + folder.string());
      return true;
    };
    return s;
  }

  std::string final_message() const { return messages.empty() ? "" : messages.back(); }
};

TEST(Uninstall, AnswerNoEndsTheProgramsRemovesWhatItListsAndKeepsTheChanges) {
  FakeMachine machine;
  run_uninstall(machine.steps());
  std::vector<std::string> expected{"ask main", "sc.exe query PawnIO", "kill 200"};
  for (const char* profile : {"ventana", "ventana_overlay"}) {
    for (const char* browser : {"msedge.exe", "chrome.exe", "brave.exe", "vivaldi.exe", "opera.exe"}) {
      expected.push_back(std::string{"browser "} + profile + " " + browser);
      if (std::string_view{profile} == "ventana" && std::string_view{browser} == "opera.exe")
        expected.push_back("kill 700");
    }
  }
  for (const char* step :
       {"kill 200", "kill 400", "sleep 1500", "restore braked apps", "restore game mode leftovers",
        "startup off", "powershell shortcuts", "logman stop VQControl-Net -ets",
        "logman stop VQControlCPU -ets", "logman stop VQControlPM -ets", "logman stop VQControlPM_bf6 -ets",
        "logman stop VQPrueba -ets", "logman stop VQPrueba3 -ets", "write vqcontrol_desinstalar.cmd",
        "log Desinstalación terminada; se borra la carpeta de la app.",
        "start vqcontrol_desinstalar.cmd in C:\\Temp"}) {
    expected.emplace_back(step);
  }
  EXPECT_EQ(machine.calls, expected);
  EXPECT_EQ(machine.final_message(),
            "VQ Control se desinstaló.\n\nNo se quitó .NET (es de Microsoft y lo usan otras apps). Gracias "
            "por usar "
            "VQ Control.");
}

// The running copy is ended, not asked to quit, so the sessions it may have left are ended here, after
// the program's fixed ones: the served games' by name, and a running one of the program's naming whose
// game has left the table. Other tools' sessions, and names that only contain ours, are not touched.
TEST(Uninstall, TheSessionsOfGamesFollowedByNameEndTooAndSoDoRunningLeftovers) {
  FakeMachine machine;
  UninstallSteps steps = machine.steps();
  steps.games = Json::array({Json{{"exe", "Arena.exe"}, {"cod", false}}});
  steps.list_trace_sessions = [&machine] {
    machine.calls.emplace_back("list sessions");
    return std::vector<std::string>{"VQControlPM",     "vqcontrolpm_arena", "VQControlPM_oldgame",
                                    "PresentMon_Intt", "MyVQControlPM_x",   "VQControlPMx",
                                    "VQControl-Net"};
  };
  run_uninstall(steps);
  std::vector<std::string> stops;
  for (const std::string& call : machine.calls)
    if (call.starts_with("logman stop ") || call == "list sessions") stops.push_back(call);
  EXPECT_EQ(stops, (std::vector<std::string>{
                       "logman stop VQControl-Net -ets", "logman stop VQControlCPU -ets",
                       "logman stop VQControlPM -ets", "list sessions", "logman stop VQControlPM_bf6 -ets",
                       "logman stop VQPrueba -ets", "logman stop VQPrueba3 -ets",
                       "logman stop VQControlPM_arena -ets", "logman stop VQControlPM_oldgame -ets"}));
}

TEST(Uninstall, AnswerYesUndoesTheHistoryAndListsItsErrors) {
  FakeMachine machine;
  machine.answers = {kAnswerYes};
  machine.revert_reply = {
      {"ok", false}, {"msg", "Se deshicieron 3 de 5 cambios."}, {"errors", {"driver: acceso denegado", 7}}};
  machine.startup_reply = {{"ok", false}, {"msg", "No se pudo quitar la tarea de inicio"}};
  run_uninstall(machine.steps());
  EXPECT_TRUE(contains(machine.calls, "revert"));
  EXPECT_EQ(
      machine.final_message(),
      "VQ Control se desinstaló.\n\nSe deshicieron 3 de 5 cambios.\n  · driver: acceso denegado\n  · \nNo se "
      "pudo quitar la tarea de inicio\n\nNo se quitó .NET (es de Microsoft y lo usan otras apps). Gracias "
      "por "
      "usar VQ Control.");
}

TEST(Uninstall, AnswerYesWithoutAWayToUndoSaysSoInsteadOfClaimingIt) {
  FakeMachine machine;
  machine.answers = {kAnswerYes};
  machine.has_revert = false;
  run_uninstall(machine.steps());
  EXPECT_TRUE(has(machine.final_message(), "No se pudieron deshacer los cambios del historial"));
}

TEST(Uninstall, EarlyEndsChangeNothing) {
  struct Case {
    const char* what;
    void (*arrange)(FakeMachine&);
    const char* message;  // the last box shown, or nullptr when it is the question itself
  };
  const Case cases[] = {
      {"cancel", [](FakeMachine& m) { m.answers = {kAnswerCancel}; }, nullptr},
      {"the box closed", [](FakeMachine& m) { m.answers = {}; }, nullptr},
      {"no vqcontrol.exe", [](FakeMachine& m) { m.has_program = false; },
       "No encontré vqcontrol.exe en esta carpeta. Abre el desinstalador desde la carpeta de VQ Control."},
      {"the game runs",
       [](FakeMachine& m) {
         m.processes.push_back({900, "cod25-cod.exe"});
       },
       "El juego está abierto (cod25-cod.exe). Ciérralo por completo y vuelve a abrir el desinstalador."},
      {"an elevated copy took over",
       [](FakeMachine& m) {
         m.admin = false;
         m.relaunch_accepted = true;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    FakeMachine machine;
    c.arrange(machine);
    run_uninstall(machine.steps());
    for (const std::string& call : machine.calls) {
      EXPECT_TRUE(call.starts_with("ask") || call.starts_with("relaunch")) << c.what << ": " << call;
    }
    if (c.message) {
      EXPECT_EQ(machine.final_message(), c.message) << c.what;
    }
    EXPECT_TRUE(machine.written.empty()) << c.what;
  }
}

// A player whose pages speak English meets every box in English, captions included; what the program
// itself puts in them (the folder, the game's executable) stays as it is.
TEST(Uninstall, AnEnglishPlayerIsAskedAndToldInEnglish) {
  FakeMachine machine;
  machine.answers = {kAnswerYes, kAnswerYes};
  machine.sc_query_code = 0;
  machine.pawnio_code = 3;
  machine.write_works = false;
  machine.revert_reply = {{"ok", true}, {"msg", "No había nada que deshacer después de ese punto."}};
  machine.startup_reply = {{"ok", false}, {"msg", "No se pudo quitar el inicio con Windows: 0x5"}};
  UninstallSteps steps = machine.steps();
  steps.english = true;
  run_uninstall(steps);
  ASSERT_EQ(machine.messages.size(), 3u);
  EXPECT_TRUE(machine.messages[0].starts_with(
      "Uninstall VQ Control from this PC?\n\nFolder: C:\\Apps\\VQ Control\\\n\nDo you want your PC back"))
      << machine.messages[0];
  EXPECT_TRUE(machine.messages[1].starts_with("Remove PawnIO too?")) << machine.messages[1];
  EXPECT_EQ(machine.final_message(),
            "VQ Control was uninstalled.\n\nThere was nothing to undo after that point.\nCould not stop VQ "
            "Control from opening when Windows starts: 0x5\nPawnIO could not be removed: remove it from "
            "Settings → Apps.\n\n.NET was not removed (it is Microsoft's and other apps use it). Thank you "
            "for using VQ Control.\n\nDelete the folder C:\\Apps\\VQ Control\\ by hand.");
  EXPECT_EQ(machine.captions, std::vector<std::string>(3, "Uninstall VQ Control"));

  for (const auto& [arrange, told] :
       {std::pair<void (*)(FakeMachine&), const char*>{
            [](FakeMachine& m) { m.has_program = false; },
            "vqcontrol.exe is not in this folder. Open the uninstaller from the VQ Control folder."},
        {[](FakeMachine& m) {
           m.processes.push_back({900, "cod25-cod.exe"});
         },
         "The game is open (cod25-cod.exe). Close it completely and open the uninstaller again."}}) {
    FakeMachine early;
    arrange(early);
    UninstallSteps early_steps = early.steps();
    early_steps.english = true;
    run_uninstall(early_steps);
    EXPECT_EQ(early.final_message(), told);
    EXPECT_EQ(early.captions.back(), "Uninstall VQ Control");
  }
}

TEST(Uninstall, WithoutRightsItAsksForThemAndGoesOnWhenRefused) {
  FakeMachine machine;
  machine.admin = false;
  run_uninstall(machine.steps());
  ASSERT_GE(machine.calls.size(), 2u);
  EXPECT_EQ(machine.calls[0], "relaunch --uninstall --no-elevate");
  EXPECT_EQ(machine.calls[1], "ask main");
  EXPECT_TRUE(contains(machine.calls, "write vqcontrol_desinstalar.cmd"));
}

TEST(Uninstall, AStaleInstanceRecordEndsOnlyAProgramOfTheFolder) {
  for (const auto& [pid, killed] :
       {std::pair{400u, true}, std::pair{300u, false}, std::pair{kOwnPid, false}, std::pair{999u, false}}) {
    FakeMachine machine;
    machine.instance = Json{{"pid", pid}};
    machine.processes = {{kOwnPid, "vqcontrol.exe"}};
    run_uninstall(machine.steps());
    EXPECT_EQ(std::count(machine.calls.begin(), machine.calls.end(), "kill " + std::to_string(pid)),
              killed ? 1 : 0)
        << pid;
  }
}

TEST(Uninstall, PawnIoIsAskedForOnlyWhenPresentAndItsUninstallerDecides) {
  FakeMachine absent;
  run_uninstall(absent.steps());
  EXPECT_FALSE(contains(absent.calls, "ask pawnio"));
  EXPECT_FALSE(has(absent.final_message(), "PawnIO"));

  for (const auto& [code, line] :
       {std::pair{0, "PawnIO se desinstaló."}, std::pair{3010, "PawnIO se desinstaló."},
        std::pair{3, "No se pudo quitar PawnIO: quítalo desde Configuración → Aplicaciones."},
        std::pair{1603, "No se pudo quitar PawnIO: quítalo desde Configuración → Aplicaciones."}}) {
    FakeMachine machine;
    machine.sc_query_code = 0;
    machine.answers = {kAnswerNo, kAnswerYes};
    machine.pawnio_code = code;
    run_uninstall(machine.steps());
    EXPECT_TRUE(contains(machine.calls, "powershell pawnio")) << code;
    EXPECT_TRUE(has(machine.final_message(), std::string{"\n\n"} + line + "\n\nNo se quitó")) << code;
  }

  FakeMachine declined;
  declined.sc_query_code = 0;
  declined.answers = {kAnswerNo, kAnswerNo};
  run_uninstall(declined.steps());
  EXPECT_FALSE(contains(declined.calls, "powershell pawnio"));
}

TEST(Uninstall, AScriptThatCannotBeWrittenLeavesTheFolderToThePlayer) {
  FakeMachine machine;
  machine.write_works = false;
  run_uninstall(machine.steps());
  EXPECT_TRUE(has(machine.final_message(), "\n\nBorra a mano la carpeta C:\\Apps\\VQ Control\\."));
  EXPECT_TRUE(std::none_of(machine.calls.begin(), machine.calls.end(),
                           [](const std::string& call) { return call.starts_with("start "); }));
}

TEST(Uninstall, AFolderWithALinkThatStayedIsLeftToThePlayer) {
  FakeMachine machine;
  UninstallSteps steps = machine.steps();
  std::vector<fs::path> cleared;
  steps.clear_program_folder = [&](const fs::path& folder) {
    cleared.push_back(folder);
    return false;
  };
  run_uninstall(steps);
  EXPECT_EQ(cleared, std::vector<fs::path>{steps.program_dir});
  EXPECT_FALSE(contains(machine.calls, "write vqcontrol_desinstalar.cmd"));
  EXPECT_TRUE(has(machine.final_message(), "\n\nBorra a mano la carpeta C:\\Apps\\VQ Control\\."));
}

TEST(Uninstall, AFolderThatHoldsMoreThanTheProgramIsLeftToThePlayer) {
  FakeMachine machine;
  UninstallSteps steps = machine.steps();
  steps.program_dir = "C:\\Users\\Ana\\Downloads\\";
  steps.shared_folders = {"c:\\users\\ana\\downloads"};
  machine.images[200] = "C:\\Users\\Ana\\Downloads\\tools\\PresentMon.exe";
  run_uninstall(steps);
  EXPECT_FALSE(contains(machine.calls, "write vqcontrol_desinstalar.cmd"));
  // The player is never told to delete their Downloads folder: only what is VQ Control's in it.
  EXPECT_FALSE(has(machine.final_message(), "Borra a mano la carpeta"));
  EXPECT_TRUE(has(machine.final_message(),
                  "\n\nLos archivos de VQ Control siguen en C:\\Users\\Ana\\Downloads\\, que también guarda "
                  "otros archivos tuyos: borra a mano solo los de VQ Control, no la carpeta."));

  for (const char* root : {"C:\\", "D:", ""}) EXPECT_FALSE(folder_is_deletable(root, {})) << root;
  EXPECT_TRUE(folder_is_deletable("C:\\Juegos\\VQ Control", {"C:\\Juegos"}));
}

TEST(Uninstall, TheDeletionScriptKeepsPercentSignsAndLettersOfTheFolder) {
  EXPECT_EQ(deletion_script(base::path_from_utf8("C:\\Juegos\\100% Año\\VQ Control\\")),
            "@echo off\r\n"
            "chcp 65001 >nul\r\n"
            "ping 127.0.0.1 -n 4 >nul\r\n"
            "rmdir /s /q \"C:\\Juegos\\100%% Año\\VQ Control\"\r\n"
            "if exist \"C:\\Juegos\\100%% Año\\VQ Control\" (ping 127.0.0.1 -n 4 >nul & rmdir /s /q "
            "\"C:\\Juegos\\100%% Año\\VQ Control\")\r\n"
            "(goto) 2>nul & del \"%~f0\"\r\n");
}

TEST(Uninstall, TheShortcutScriptGetsTheFolderWithItsQuotesDoubled) {
  const std::string script = shortcut_removal_script("C:\\Juegos de O'Brien\\VQ");
  EXPECT_TRUE(has(script, "StartsWith(('C:\\Juegos de O''Brien\\VQ' + '\\').ToLower())"));
  EXPECT_TRUE(has(script, "Join-Path $d 'VQ Control.lnk'"));
}

TEST(Uninstall, AProgramLiesInTheFolderOnlyBelowIt) {
  const fs::path folder = "C:\\Apps\\VQ\\";
  EXPECT_TRUE(lies_in_program_folder("c:\\apps\\vq\\tools\\PresentMon.exe", folder));
  EXPECT_FALSE(lies_in_program_folder("C:\\Apps\\VQ2\\vqcontrol.exe", folder));
  EXPECT_FALSE(lies_in_program_folder("C:\\Apps\\VQ", folder));
}

}  // namespace
}  // namespace vq::app
