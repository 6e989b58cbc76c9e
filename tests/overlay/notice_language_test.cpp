#include <gtest/gtest.h>

#include "overlay/notices.h"

namespace vq::overlay {
namespace {

// What the notice and progress windows draw when English is chosen: the measurement's and the
// capture's texts in English, whatever language they were queued in; in Spanish as they came.
TEST(NoticeLanguage, EveryNoticeAndTheProgressWindowSpeakThePlayersLanguage) {
  const Notice stopped{
      "ANÁLISIS DETENIDO",
      {"3 partidas seguidas sin completarlo.", "Para reintentar: «Analizar mi partida» en VQ Control."},
      0xFFFFB627,
      8};
  const Notice english = notice_in_language(stopped, true);
  EXPECT_EQ(english.title, "ANALYSIS STOPPED");
  EXPECT_EQ(english.lines, (std::vector<std::string>{"3 matches in a row without finishing it.",
                                                     "To retry: «Analyze my match» in VQ Control."}));
  EXPECT_EQ(english.colour, stopped.colour);
  EXPECT_EQ(english.seconds, stopped.seconds);
  EXPECT_EQ(notice_in_language(stopped, false).title, "ANÁLISIS DETENIDO");

  const Notice already{"GAME MODE ON", {"Notifications silenced"}, 0xFF6BF59A, 0};
  EXPECT_EQ(notice_in_language(already, true).lines, already.lines);

  const ProgressNotice measuring{"ANALIZANDO TU CPU Y TU GPU",
                                 "Se mide cómo trabajan tu CPU y tu GPU en esta partida (no se graba video)"};
  EXPECT_EQ(progress_in_language(measuring, true).title, "ANALYZING YOUR CPU AND GPU");
  EXPECT_EQ(progress_in_language(measuring, true).text,
            "Measuring how your CPU and GPU behave in this match (no video is recorded)");
  EXPECT_EQ(progress_in_language(measuring, false).text, measuring.text);
  EXPECT_EQ(progress_in_language({"CAPTURANDO EL PERFORMANCE DEL JUEGO", ""}, true).title,
            "CAPTURING GAME PERFORMANCE");
}

}  // namespace
}  // namespace vq::overlay
