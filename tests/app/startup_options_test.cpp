#include <gtest/gtest.h>

#include "app/app_info.h"
#include "app/instance_record.h"
#include "app/launch_options.h"

namespace vq::app {
namespace {

using Args = std::vector<std::string>;

TEST(StartupOptions, ApplyUpdateNeedsTwoArguments) {
  EXPECT_FALSE(read_update_request({"--apply-update", "a"}));
  const auto request = read_update_request({"--apply-update", "C:\\new", "C:\\old"});
  ASSERT_TRUE(request);
  EXPECT_EQ(request->first_path, "C:\\new");
  EXPECT_EQ(request->second_path, "C:\\old");
  EXPECT_EQ(request->parent_pid, 0u);
  EXPECT_EQ(request->version, "");
  EXPECT_FALSE(request->quiet);
}

TEST(StartupOptions, ApplyUpdateReadsItsOptions) {
  const auto request =
      read_update_request({"--quiet", "--apply-update", "a", "b", "+1234", "--version", "2.4.0",
                           "--from-version", "2.3.107", "--no-relaunch", "--version", "x"});
  ASSERT_TRUE(request);
  EXPECT_EQ(request->parent_pid, 1234u);
  EXPECT_EQ(request->version, "2.4.0");
  EXPECT_EQ(request->from_version, "2.3.107");
  EXPECT_TRUE(request->quiet);
  EXPECT_TRUE(request->no_relaunch);
}

TEST(StartupOptions, ParentPidThatDoesNotReadIsZero) {
  for (const char* pid : {"+", "-5", "12a", "4294967296", ""}) {
    const auto request = read_update_request({"--apply-update", "a", "b", pid});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->parent_pid, 0u) << pid;
  }
  EXPECT_EQ(read_update_request({"--apply-update", "a", "b", "4294967295"})->parent_pid, 4294967295u);
}

TEST(StartupOptions, VersionValueIsLastArgument) {
  EXPECT_EQ(read_update_request({"--apply-update", "a", "b", "--version"})->version, "");
}

TEST(StartupOptions, PortIsReadOnlyWhenItIsANumberOfAtMost65535) {
  EXPECT_FALSE(read_launch_options({"--port", "70000"}).port);
  EXPECT_FALSE(read_launch_options({"--port", "-1"}).port);
  EXPECT_FALSE(read_launch_options({"--port", "abc"}).port);
  EXPECT_FALSE(read_launch_options({"--port"}).port);
  EXPECT_FALSE(read_launch_options({"--port", "+"}).port);
  EXPECT_EQ(read_launch_options({"--port", "+9000"}).port, 9000);
  EXPECT_EQ(read_launch_options({"--port", "009000"}).port, 9000);
  EXPECT_EQ(read_launch_options({"--port", "65535"}).port, 65535);
  EXPECT_EQ(read_launch_options({"--port", "9000", "--port", "9100"}).port, 9000);
  EXPECT_FALSE(read_launch_options({"--port", "x", "--port", "9100"}).port);
}

TEST(StartupOptions, FlagsAreWholeArgumentsWithCase) {
  const auto options = read_launch_options({"--no-elevate", "--No-Window", "--no-tray=1", "--startup"});
  EXPECT_TRUE(options.no_elevate);
  EXPECT_FALSE(options.no_window);
  EXPECT_FALSE(options.no_tray);
  EXPECT_TRUE(options.startup);
  EXPECT_FALSE(options.opens_window());
  EXPECT_TRUE(read_launch_options({}).opens_window());
  EXPECT_FALSE(read_launch_options({"--no-window"}).opens_window());
}

TEST(StartupOptions, VersionWithUninstallPrintsTheVersion) {
  const auto options = read_launch_options({"--uninstall", "--version"});
  EXPECT_TRUE(options.print_version);
  EXPECT_TRUE(options.uninstall);
}

TEST(StartupOptions, FirstPortPrefersTheCommandLineThenTheConfiguration) {
  base::Json config = {{"port", 9000}};
  EXPECT_EQ(first_port(read_launch_options({"--port", "9100"}), config), 9100);
  EXPECT_EQ(first_port(read_launch_options({}), config), 9000);
  EXPECT_EQ(first_port(read_launch_options({}), base::Json{{"port", 65536 + 8765}}), 8765);
  EXPECT_EQ(first_port(read_launch_options({}), base::Json{{"port", "9000"}}), 8765);
  EXPECT_EQ(first_port(read_launch_options({}), base::Json{{"port", -1}}), 8765);
  EXPECT_EQ(first_port(read_launch_options({}), base::Json{{"port", 9000.0}}), 8765);
  EXPECT_EQ(first_port(read_launch_options({}), base::Json::object()), 8765);
}

TEST(StartupTexts, NameTheVersion) {
  EXPECT_EQ(kVersion, "2.3.107");
  EXPECT_EQ(base_url(8765), "http://127.0.0.1:8765/");
  EXPECT_EQ(version_line().rfind("VQ Control v2.3.107 (", 0), 0u);
  EXPECT_EQ(version_line().back(), '\n');
  EXPECT_NE(start_log_line(8765).find(") en marcha · http://127.0.0.1:8765/"), std::string::npos);
  EXPECT_EQ(tray_tooltip(), "VQ Control v2.3.107");
  for (const bool tray : {true, false}) {
    const std::string box = version_clash_text("2.3.100", tray);
    EXPECT_EQ(box.rfind("Ya hay un VQ Control abierto (v2.3.100) y esta es la v2.3.107.\n\n", 0), 0u);
    EXPECT_EQ(box.find("bandeja") != std::string::npos, tray) << box;
    EXPECT_EQ(box.find("«Salir de VQ Control»") != std::string::npos, !tray) << box;
  }
  EXPECT_TRUE(answer_says_no_tray("HTTP/1.0 200 OK\r\n\r\n{\"version\":\"2.3.100\",\"tray\":false}"));
  for (const char* answer : {"HTTP/1.0 200 OK\r\n\r\n{\"version\":\"2.3.100\"}",
                             "HTTP/1.0 200 OK\r\n\r\n{\"tray\":true}", "HTTP/1.0 404\r\n\r\n<html>", ""}) {
    EXPECT_FALSE(answer_says_no_tray(answer)) << answer;
  }
}

}  // namespace
}  // namespace vq::app
