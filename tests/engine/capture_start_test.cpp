// The decisions around starting and stopping a capture: its session, the log's size and the delayed
// end of a stopped capture's session.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/capture_control.h"

namespace vq::engine {
namespace {

CaptureTarget target(std::string exe, base::Json info) {
  CaptureTarget t;
  t.exe = std::move(exe);
  t.info = std::move(info);
  t.pid = 42;
  return t;
}

TEST(ChooseSession, OnlyServedGamesOutsideTheMainFamilyAreFollowedByName) {
  const base::Json other{{"title", "Otro"}, {"cod", false}};
  const SessionChoice own = choose_session(target("cod25-cod.exe", base::Json{{"cod", true}}), true);
  EXPECT_TRUE(own.allowed);
  EXPECT_FALSE(own.executable);
  EXPECT_EQ(own.name, "VQControlPM");
  EXPECT_EQ(choose_session(target("cod.exe", base::Json::object()), true).name, "VQControlPM");
  // An application in front gets the default session whatever its catalogue says.
  EXPECT_EQ(choose_session(target("game.exe", other), false).name, "VQControlPM");

  const SessionChoice named = choose_session(target("Game-2.exe", other), true);
  EXPECT_EQ(named.executable, "Game-2.exe");
  EXPECT_EQ(named.name, "VQControlPM_game2");
  for (const char* exe : {"bf6.exe", "BF6.EXE", "Bf6.Exe"}) {
    EXPECT_FALSE(choose_session(target(exe, other), true).allowed) << exe;
  }
}

TEST(TrimLogFile, KeepsALogAtTheLimitAndCutsOneByteMoreToItsTail) {
  const auto log = std::filesystem::temp_directory_path() / "vq-engine-trim.log";
  constexpr std::uintmax_t kLimit = 2'097'152;
  constexpr std::uintmax_t kKeep = 524'288;
  for (const std::uintmax_t size : {kLimit, kLimit + 1}) {
    {
      std::ofstream out(log, std::ios::binary | std::ios::trunc);
      std::string bytes(size, 'a');
      bytes[size - kKeep] = 'T';  // the first byte of the tail that is kept
      out << bytes;
    }
    trim_log_file(log, kLimit, kKeep);
    const bool cut = size > kLimit;
    EXPECT_EQ(std::filesystem::file_size(log), cut ? kKeep : size);
    std::ifstream in(log, std::ios::binary);
    EXPECT_EQ(in.get() == 'T', cut);
  }
  std::filesystem::remove(log);
  trim_log_file(log, kLimit, kKeep);  // a missing log is no error
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST(SessionEnd, ANewerCaptureOfTheSameNameKeepsItsSession) {
  SessionClaims claims;
  const std::uint64_t first = claims.claim("VQControlPM");
  const std::uint64_t other = claims.claim("VQControlPM_game");
  int ended = 0;
  const auto end = [&] { ++ended; };

  // Stopped, and nothing new started during the wait: the session is ended.
  end_session_unless_reclaimed(
      claims, "VQControlPM", first, [](double) {}, end);
  EXPECT_EQ(ended, 1);

  // Stopped, and a capture of the same name starts during the wait (a new application in front).
  const std::uint64_t second = claims.claim("VQControlPM");
  end_session_unless_reclaimed(
      claims, "VQControlPM", second,
      [&](double secs) {
        EXPECT_EQ(secs, 0.3);
        claims.claim("VQControlPM");
      },
      end);
  EXPECT_EQ(ended, 1);

  // Another name's capture does not count.
  end_session_unless_reclaimed(
      claims, "VQControlPM_game", other, [&](double) { claims.claim("VQControlPM"); }, end);
  EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace vq::engine
