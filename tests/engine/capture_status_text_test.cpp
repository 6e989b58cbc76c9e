// What the capture's status says while no capture runs, and the texts around other tools' sessions.
#include <gtest/gtest.h>

#include "engine/capture_control.h"

namespace vq::engine {
namespace {

// Several reasons can hold at once, and the cases fix which one is told. The blocked game in front
// wins even when PresentMon is unknown; an unknown PresentMon comes next, ahead of the anticheat;
// with no obstacle left the text just waits for a game. Executable names match in any letter case.
TEST(IdleCaptureText, NamesWhatKeepsTheCaptureFromStarting) {
  const std::string bf6 = "Battlefield 6 no deja que programas externos midan sus FPS.";
  // Shown when the anticheat runs but no listed process can be named for closing.
  const std::string restart_pc = "Para medir Battlefield 6: Windows todavía no deja";
  struct Case {
    IdleFacts facts;
    std::string starts;
  };
  const Case cases[] = {
      {{.game_exe = "BF6.exe", .presentmon_known = true}, bf6},
      {{.game_exe = "bf6.EXE", .presentmon_known = false}, bf6},
      {{.presentmon_known = true, .bf6_present = true, .ea_anticheat_running = true}, restart_pc},
      {{.presentmon_known = true,
        .bf6_present = true,
        .ea_anticheat_running = true,
        .process_names = {"STEAM.exe", "eaantiCheat.gameservice.exe", "explorer.exe"}},
       "Para medir Battlefield 6, cierra antes de abrir el juego: el anticheat de EA "
       "(EAAntiCheat.GameService.exe), Steam. Mientras sigan abiertos"},
      {{.presentmon_known = true, .bf6_present = true}, "Esperando al juego (Black Ops 7"},
      {{.game_exe = "cod25-cod.exe", .presentmon_known = false},
       "PresentMon no instalado: ejecuta Instalar.bat"},
      {{.presentmon_known = false, .bf6_present = true, .ea_anticheat_running = true},
       "PresentMon no instalado"},
  };
  for (const Case& c : cases) {
    // Only the start is compared, leaving the rest of each message free to change.
    const std::string text = idle_capture_text(c.facts);
    EXPECT_TRUE(text.starts_with(c.starts)) << text;
  }
}

TEST(RivalTexts, WaitTextFreeLineAndLabelsOnce) {
  EXPECT_EQ(rival_wait_text({}), "Reconectando captura de cuadros…");
  EXPECT_NE(rival_wait_text({"ExitLag", "OCAT"}).find("los usan otros: ExitLag, OCAT. Algunos"),
            std::string::npos);
  EXPECT_EQ(rival_labels_of({"ocat-a", "VQControlPM_cod", "OCAT-b", "xocat"}),
            std::vector<std::string>{"OCAT"});
  // Quotes and backslashes inside a name are escaped, so the list stays readable as quoted
  // strings.
  EXPECT_EQ(
      rival_free_line({"NVIDIA app (estadísticas)", "a \"b\" \\c"}, {}),
      "auto-liberar sesiones rivales: liberadas=[\"NVIDIA app (estadísticas)\", \"a \\\"b\\\" \\\\c\"], "
      "fallidas=[]");
}

}  // namespace
}  // namespace vq::engine
