// The stand-in trace-session tool beside this program, as the capture code drives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/child_process.h"

namespace vq::sys {
namespace {

core::CmdOutput logman(const std::vector<std::string>& args) { return core::run_program("logman", args, 10); }

TEST(LogmanTool, StartsListsAndStopsSessions) {
  std::remove("C:\\ProgramData\\VQStandIns\\logman\\sessions.txt");
  _putenv_s("VQ_LOGMAN_STANDIN", "");
  EXPECT_EQ(logman({"start", "OtherCapture", "-p", "Microsoft-Windows-DXGI", "-ets"}).code, 0);
  EXPECT_EQ(logman({"start", "othercapture", "-ets"}).code, static_cast<int>(0x803000B7U));
  EXPECT_NE(logman({"query", "-ets"}).text.find("OtherCapture"), std::string::npos);
  EXPECT_EQ(logman({"stop", "OTHERCAPTURE", "-ets"}).code, 0);
  const core::CmdOutput again = logman({"stop", "OtherCapture", "-ets"});
  EXPECT_EQ(again.code, static_cast<int>(0x80300002U));
  EXPECT_NE(again.text.find("not found"), std::string::npos);

  _putenv_s("VQ_LOGMAN_STANDIN", "fail");
  EXPECT_EQ(logman({"query", "-ets"}).code, 5);
  _putenv_s("VQ_LOGMAN_STANDIN", "");
}

}  // namespace
}  // namespace vq::sys
