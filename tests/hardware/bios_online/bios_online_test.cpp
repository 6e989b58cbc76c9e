// The online BIOS look-up against the stand-in of the makers' support services, started on a port of
// this test's own.
#include "hardware/bios_online.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vq::hardware {
namespace {

constexpr std::uint16_t kServicePort = 18710;
// No test starts a service on this port, so requests to it find nobody listening.
constexpr std::uint16_t kSilentPort = 18711;
constexpr std::uint16_t kFailingPort = 18712;
constexpr const char* kCallLog = "bios_calls.log";

class SupportStandIn {
 public:
  // `mode` is the stand-in's VQ_BIOS_STANDIN: empty, "fail" or "garbage".
  explicit SupportStandIn(std::uint16_t port, const wchar_t* mode = L"") {
    DeleteFileA(kCallLog);
    // The child inherits this process's environment, so the mode must be set before the launch. A
    // null value removes the variable, which keeps a mode set by an earlier instance from reaching
    // this one.
    SetEnvironmentVariableW(L"VQ_BIOS_STANDIN", *mode != L'\0' ? mode : nullptr);
    std::wstring command = L"biossupport.exe --port " + std::to_wstring(port) + L" --log bios_calls.log";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
    // literal.
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &startup, &process_) != FALSE;
  }
  ~SupportStandIn() {
    if (!started_) return;
    TerminateProcess(process_.hProcess, 0);
    // TerminateProcess returns before the process is gone. Waiting up to 5 s lets its port come
    // free before another instance starts.
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  // A copy would terminate the same process and close the same handles a second time.
  SupportStandIn(const SupportStandIn&) = delete;
  SupportStandIn& operator=(const SupportStandIn&) = delete;
  bool started() const { return started_; }
  // A wait of 0 ms returns at once, and WAIT_TIMEOUT means that the process has not ended.
  bool running() const { return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// A log that does not exist reads as empty text, which means no calls.
std::string calls() {
  std::ifstream in(kCallLog);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both makers point at one server, and the request's path tells them apart.
BiosSites loopback_sites(std::uint16_t port) {
  BiosSites sites;
  sites.msi = "http://127.0.0.1:" + std::to_string(port);
  sites.asus = sites.msi;
  return sites;
}

// One service is shared by the whole suite, because starting it can take seconds.
class BiosLatestOnline : public testing::Test {
 protected:
  static void SetUpTestSuite() { start_service(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  // The service listens once the first request gets through; on a PC just made, a first program
  // takes seconds to start.
  static void start_service() {
    // The old instance must go first, as the new one listens on the same port.
    delete service_;
    service_ = new SupportStandIn(kServicePort);
    // The pauses add up to 30 s at most. Running out of attempts is not reported here.
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (bios_fetch_json(loopback_sites(kServicePort).msi + "/api/v1/product/support/panel?product=x"))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  void SetUp() override {
    ASSERT_TRUE(service_->started());
    // A stand-in that is no longer running is started again: each test asks the look-up, not the
    // stand-in's staying power on a shared test PC.
    if (!service_->running()) start_service();
    ASSERT_TRUE(service_->running());
    // Comes last, because the requests made by start_service while it waits are logged too and
    // would spoil the exact comparisons of calls().
    DeleteFileA(kCallLog);
  }
  static SupportStandIn* service_;
};
SupportStandIn* BiosLatestOnline::service_ = nullptr;

TEST_F(BiosLatestOnline, MsiGivesTheNewestStableRelease) {
  const auto latest = bios_latest_online("msi", "MAG B550 TOMAHAWK (MS-7C91)", loopback_sites(kServicePort));
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->version, "7C91v1D");
  EXPECT_EQ(latest->date, (CalendarDate{2024, 11, 5}));
  // The bracketed part of the product name is dropped and the spaces become hyphens.
  EXPECT_EQ(calls(), "/api/v1/product/support/panel?product=MAG-B550-TOMAHAWK&type=bios\n");
  EXPECT_EQ(bios_latest_online("msi", "BETA-ONLY", loopback_sites(kServicePort)), std::nullopt);
}

TEST_F(BiosLatestOnline, AsusAsksTheSecondSiteOnlyWhenTheFirstGivesNothing) {
  const auto global =
      bios_latest_online("asus", "ROG STRIX B650E-F GAMING WIFI", loopback_sites(kServicePort));
  ASSERT_TRUE(global);
  EXPECT_EQ(global->version, "3602");
  EXPECT_EQ(calls(),
            "/support/api/product.asmx/GetPDBIOS?website=global&model=ROG%20STRIX%20B650E-F%20GAMING%20WIFI"
            "&pdhashedid=&cpu=\n");
  for (const char* model : {"ONLY-US", "GLOBAL-EMPTY"}) {
    // Without this the call logged for the first model would satisfy the check for the second.
    DeleteFileA(kCallLog);
    const auto us = bios_latest_online("asus", model, loopback_sites(kServicePort));
    ASSERT_TRUE(us) << model;
    EXPECT_EQ(us->version, "1203");
    EXPECT_NE(calls().find("website=us&model="), std::string::npos);
  }
  EXPECT_EQ(bios_latest_online("asus", "UNKNOWN BOARD", loopback_sites(kServicePort)), std::nullopt);
}

TEST_F(BiosLatestOnline, NoServiceGivesNothing) {
  // First nobody listens at all; then the service answers, but has nothing under that path.
  EXPECT_EQ(bios_latest_online("msi", "MAG B550 TOMAHAWK", loopback_sites(kSilentPort)), std::nullopt);
  EXPECT_EQ(bios_fetch_json(loopback_sites(kServicePort).msi + "/nowhere"), std::nullopt);
}

TEST_F(BiosLatestOnline, ServerErrorsAndBodiesThatAreNotJsonGiveNothing) {
  for (const wchar_t* mode : {L"fail", L"garbage"}) {
    // Runs beside the shared service on a port of its own. It ends with each pass of the loop, so
    // the next mode can use the port again.
    const SupportStandIn failing(kFailingPort, mode);
    ASSERT_TRUE(failing.started());
    bool answered = false;
    // A service that is not listening yet also yields nullopt, so that result alone proves little.
    // The loop goes on until the log shows the request to the second site, which is made after the
    // first has failed.
    for (int attempt = 0; attempt < 300 && !answered; ++attempt) {
      DeleteFileA(kCallLog);
      EXPECT_EQ(bios_latest_online("asus", "ROG STRIX B650E-F GAMING WIFI", loopback_sites(kFailingPort)),
                std::nullopt);
      // Both sites are asked once the service listens.
      answered = calls().find("website=us") != std::string::npos;
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(answered);
  }
}

}  // namespace
}  // namespace vq::hardware
