/*
 * Checks which processes are left alone while a game runs, first by name and then by their place
 * in a process list. The lists are made by hand with proc, so the parent links and the facts about
 * game, foreground and own process are fixed and no real process is involved.
 */
#include "gamemode/never_touched.h"

#include <gtest/gtest.h>

namespace vq::gamemode {
namespace {

core::ProcInfo proc(std::uint32_t pid, std::uint32_t parent, std::string name) {
  core::ProcInfo info;
  info.pid = pid;
  info.parent_pid = parent;
  info.name = std::move(name);
  return info;
}

TEST(NeverTouched, ProtectedNamesIgnoreCaseAndCoverFamilies) {
  struct Case {
    const char* exe;
    bool protect;
  };
  // An unreadable name arrives empty and counts as protected. PresentMon is recognised with a
  // version in its name, whereas explorer2.exe shows that resembling a protected name is not
  // enough.
  const Case cases[] = {
      {"svchost.exe", true},
      {"SVCHOST.EXE", true},
      {"EasyAntiCheat_EOS.exe", true},
      {"vgc.exe", true},
      {"MsMpEng.exe", true},
      {"avastui.exe", true},
      {"audiodg.exe", true},
      {"nvdisplay.container.exe", true},
      {"PresentMon-2.3.0-x64.exe", true},
      {"vqbrovik.exe", true},
      {"", true},
      {"Discord.exe", false},
      {"chrome.exe", false},
      {"Spotify.exe", false},
      {"wallpaper64.exe", false},
      {"explorer2.exe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_protected_name(c.exe), c.protect) << c.exe;
}

TEST(NeverTouched, GameFamilyForegroundOwnSuiteAndKeepAreLeftAlone) {
  // The numbers are pid and parent pid. From the game, 11, the walk goes up to 10 and ends at the
  // shell, 1, and goes down through 12 to 13. Were the shell taken as part of the family, its
  // other children 50 and 60 would be kept too.
  const std::vector<core::ProcInfo> list = {
      proc(1, 0, "explorer.exe"),        // shell: stops the walk up from the launcher
      proc(10, 1, "steam.exe"),          // the game's launcher
      proc(11, 10, "game.exe"),          // the game
      proc(12, 11, "crashpad.exe"),      // its child
      proc(13, 12, "crashpad_sub.exe"),  // and grandchild
      proc(20, 1, "discord.exe"),        // in front
      proc(30, 1, "vqcontrol.exe"),      // this program
      proc(31, 30, "msedge.exe"),        // its window
      proc(40, 1, "spotify.exe"),        // kept by the user
      proc(50, 1, "chrome.exe"),         // fair game
      proc(51, 50, "chrome.exe"),       proc(60, 1, "obs64.exe"),
  };
  ProtectionFacts facts;
  facts.game_pids = {11};
  facts.foreground_pid = 20;
  facts.own_pid = 30;
  // The suite lists 31 by pid, because its executable name, msedge.exe, says nothing about whose
  // window it is.
  facts.suite = {{31, "VQ Control"}};
  facts.keep = {"spotify.exe"};
  const auto kept = never_touched(list, facts);
  for (std::uint32_t pid : {1u, 10u, 11u, 12u, 13u, 20u, 30u, 31u, 40u})
    EXPECT_TRUE(kept.contains(pid)) << pid;
  for (std::uint32_t pid : {50u, 51u, 60u}) EXPECT_FALSE(kept.contains(pid)) << pid;
}

// With default facts, being parent and child gives the two Discord processes no protection; System
// is kept without any game.
TEST(NeverTouched, WithoutAGameOnlyNamesAndOwnProcessesCount) {
  const std::vector<core::ProcInfo> list = {proc(4, 0, "System"), proc(7, 1, "discord.exe"),
                                            proc(8, 7, "discord.exe")};
  const auto kept = never_touched(list, ProtectionFacts{});
  EXPECT_TRUE(kept.contains(4));
  EXPECT_FALSE(kept.contains(7));
  EXPECT_FALSE(kept.contains(8));
}

}  // namespace
}  // namespace vq::gamemode
