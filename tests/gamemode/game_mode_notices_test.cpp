#include "gamemode/game_mode_notices.h"

#include <gtest/gtest.h>

#include "overlay/notices.h"

namespace vq::gamemode {
namespace {

TEST(GameModeNotices, EachLineOnlyWhenItsChangeHappened) {
  PlayChanges changes;
  EXPECT_FALSE(start_notice(changes, false));
  EXPECT_FALSE(exit_notice(changes, false));

  changes.services_on = false;
  changes.services = 3;  // paused although the switch reads off now: the start says nothing of them
  changes.braking_on = true;
  changes.braked = 2;
  changes.notifications_muted = true;
  const auto start = start_notice(changes, false);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->title, "MODO JUEGO ACTIVADO");
  EXPECT_EQ(start->lines, (std::vector<std::string>{"Apps en 2.º plano con baja prioridad: 2",
                                                    "Notificaciones en silencio"}));

  changes.onedrive_closed = true;
  const auto exit = exit_notice(changes, true);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->title, "GAME MODE OFF");
  EXPECT_EQ(exit->lines, (std::vector<std::string>{"Windows services restored: 3",
                                                   "Background apps back to normal priority: 2",
                                                   "Notifications back on", "OneDrive reopened"}));
}

// A notice queued while the pages spoke Spanish and drawn once English is chosen: the notice window
// passes it through the table, which gives the very lines the English notice has.
TEST(GameModeNotices, QueuedInSpanishAreDrawnInEnglish) {
  PlayChanges changes{true, 8, true, 3, true, true};
  for (const auto notice : {start_notice, exit_notice}) {
    const NoticeText spanish = *notice(changes, false);
    const NoticeText english = *notice(changes, true);
    const overlay::Notice drawn = overlay::notice_in_language({spanish.title, spanish.lines, 0, 0}, true);
    EXPECT_EQ(drawn.title, english.title);
    EXPECT_EQ(drawn.lines, english.lines);
  }
}

}  // namespace
}  // namespace vq::gamemode
