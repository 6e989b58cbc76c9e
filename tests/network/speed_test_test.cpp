/*
 * Checks how the figures of a speed test become a grade and tips, and how a run handles its
 * threads and transfers. The outcome tests hand made-up phases for rest, download and upload to
 * nettest_outcome and compare the JSON. The run tests fill a NettestIo with fake transfers, echoes
 * and thread starters, then read the end from a NettestState. They enter through start_nettest,
 * whose thread must be joined before the result is read, or call nettest_thread directly, which
 * returns when the test is over.
 */
#include "network/speed_test.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/job_start.h"

namespace vq::network {
namespace {

using base::Json;

NettestPhaseResult phase(std::optional<double> rate, std::vector<double> pings,
                         std::optional<std::string> error = {}) {
  return NettestPhaseResult{rate, std::move(pings), std::move(error)};
}

// Reads the "result", which is there when at least one direction has a rate; with neither,
// nettest_outcome gives an "error" instead, so those cases call it directly.
Json result_of(const NettestPhaseResult& rest, const NettestPhaseResult& down, const NettestPhaseResult& up) {
  return nettest_outcome(rest, down, up, "21:05")["result"];
}

// The bloat is the worse of the two loaded pings less the idle one: 90 - 20 = 70 in the first
// case, where the upload is worse, and 50 - 20 = 30 in the fourth, where the download is. Pings
// that drop under load give 0, not a negative figure. The cases of 4.0 and 5.0 pin the edge
// between A+ and A.
TEST(SpeedTestOutcome, BloatGrades) {
  struct Case {
    double idle, down, up;
    Json bloat;
    const char* grade;
  };
  for (const Case& c :
       {Case{20, 24, 90, 70.0, "C"}, Case{20, 24, 21, 4.0, "A+"}, Case{20, 25, 20, 5.0, "A"},
        Case{20, 50, 20, 30.0, "B"}, Case{20, 420, 20, 400.0, "F"}, Case{20, 10, 15, 0.0, "A+"}}) {
    const Json result = result_of(phase({}, {c.idle}), phase(100, {c.down}), phase(20, {c.up}));
    EXPECT_EQ(result["bloat_ms"], c.bloat) << c.up;
    EXPECT_EQ(result["grade"], c.grade) << c.up;
  }
  const Json heavy = result_of(phase({}, {20}), phase(100, {24}), phase(20, {90}));
  EXPECT_EQ(heavy["tips"][0].get<std::string>().rfind("Tu ping se dispara cuando la conexión se llena", 0),
            0u);
  EXPECT_EQ(result_of(phase({}, {20}), phase(100, {24}), phase(20, {21}))["tips"].size(),
            1u);  // only the bitrate
}

TEST(SpeedTestOutcome, MedianOfTheRestPings) {
  // Sorted, these are 10, 12, 14, 30, and an even count takes the mean of the middle two: (12 +
  // 14) / 2 = 13. An empty list gives no value rather than 0.
  EXPECT_EQ(nettest_median({10, 30, 12, 14}), 13.0);
  EXPECT_EQ(nettest_median({3, 1, 2}), 2.0);
  EXPECT_FALSE(nettest_median({}));
}

TEST(SpeedTestOutcome, UploadTips) {
  // Equal pings keep the bloat at 0, so just the upload's tips are left; 75 % of 4 Mbps is the 3
  // Mbps quoted.
  const Json result = result_of(phase({}, {10}), phase(50, {10}), phase(4, {10}));
  EXPECT_EQ(result["tips"],
            Json::array({"Para transmitir usa como máximo ~3 Mbps de bitrate (75 % de tu subida).",
                         "Tu subida es baja para 1080p60: transmite en 720p60 a 3–4 Mbps."}));
  EXPECT_EQ(result["t"], "21:05");
}

TEST(SpeedTestOutcome, WithoutPingsUnderLoadThereIsNoGrade) {
  // There are pings under load, 30 and 40, but none at rest to subtract from them, so bloat and
  // grade are null.
  const Json no_rest = result_of(phase({}, {}), phase(50, {30}), phase(10, {40}));
  EXPECT_TRUE(no_rest["bloat_ms"].is_null());
  EXPECT_TRUE(no_rest["grade"].is_null());
  EXPECT_EQ(no_rest["tips"].back(), "No se pudo medir el ping (sin permisos de ICMP).");

  // Every ping under load lost: the line was never seen full, so no "A+".
  const Json lost = result_of(phase({}, {12}), phase(50, {}), phase(10, {}));
  EXPECT_TRUE(lost["bloat_ms"].is_null());
  EXPECT_TRUE(lost["grade"].is_null());
}

TEST(SpeedTestOutcome, FailedDirections) {
  const Json down_failed = result_of(phase({}, {10}), phase({}, {10}, "HTTP 403"), phase(10, {10}));
  EXPECT_EQ(down_failed["tips"][0], "No se pudo medir la bajada (HTTP 403).");
  EXPECT_TRUE(down_failed["down_mbps"].is_null());

  // Each direction quotes its own error, not the other's.
  const Json up_failed = result_of(phase({}, {10}), phase(80, {10}, "HTTP 503"), phase({}, {10}));
  EXPECT_EQ(up_failed["tips"][0], "No se pudo medir la subida.");

  // With no rate in either direction the outcome is an error without a "result". Both directions
  // carry a reason here, and the upload's is the one quoted.
  const Json both =
      nettest_outcome(phase({}, {}), phase({}, {}, "HTTP 403"), phase({}, {}, "sin conexión"), "x");
  EXPECT_EQ(base::json_compact(both),
            R"({"running":false,"done":true,"error":"No se pudo conectar con los servidores de prueba )"
            R"((sin conexión). Revisa que el antivirus o el firewall no bloqueen a VQ Control."})");
  EXPECT_EQ(
      nettest_outcome(phase({}, {}), phase({}, {}), phase({}, {}), "x")["error"],
      "No se pudo conectar con los servidores de prueba. Revisa que el antivirus o el firewall no bloqueen a "
      "VQ Control.");
}

// The services as a script: the download service refuses with 403 and sends its error page, the
// fallback and the upload work.
struct ScriptedServices {
  // Transfers call in from several threads, so both lists are written under this lock. The test
  // reads them without it, once the run has been joined.
  std::mutex mutex;
  std::vector<std::string> urls;
  std::vector<std::string> headers;

  TransferOutcome transfer(const TransferRequest& request) {
    {
      // The block frees the lock before the sleeps below; held through them, it would make the
      // transfers wait for one another.
      std::lock_guard guard(mutex);
      urls.push_back(request.method + " " + request.url);
      // Keeps the headers of a single request, the first that has any, so that the test can look
      // them up by index.
      if (headers.empty())
        for (const auto& [name, value] : request.headers) headers.push_back(name + ": " + value);
    }
    if (request.url.find("/__down") != std::string::npos) {
      request.sink(std::string(300, 'e'));  // the error page
      return std::uint16_t{403};
    }
    if (request.sink) {
      request.sink(std::string(65536, 'x'));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return std::uint16_t{200};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::uint16_t{200};
  }
};

TEST(SpeedTestRun, ATestWhoseThreadCannotStartFailsAndIsNotRunning) {
  NettestState state{Json{{"running", false}}};
  NettestIo io;
  // Refuses without running the body. start_nettest then has to take back the running mark, or
  // later starts would be turned away as if a test were in progress.
  io.start_thread = [](std::function<void()>) { return false; };
  EXPECT_EQ(start_nettest(state, io), common::job_not_started());
  EXPECT_EQ(nettest_state(state)["running"], false);
  io.start_thread = [](std::function<void()>) { return true; };
  EXPECT_EQ(start_nettest(state, io), (Json{{"ok", true}}));
}

TEST(SpeedTestRun, ARefusedDownloadMovesToTheFallback) {
  NettestState state{Json{{"running", false}}};
  ScriptedServices services;
  std::thread test_thread;
  NettestIo io;
  // The service comes without a closing slash and the fallback with one; the addresses checked at
  // the end have a single slash before the path in both cases.
  io.service_url = "http://127.0.0.1:18410";
  io.fallback_url = "http://127.0.0.1:18411/";
  io.ping_host = "127.0.0.1";
  // The phases add up to 1.2 s, so the second start below finds the first test still running.
  io.phase_secs = {0.3, 0.6, 0.3};
  io.transfer = [&services](const TransferRequest& request) { return services.transfer(request); };
  // Echoes take 12 ms at rest and under load alike, hence the idle 12.0, a bloat of 0 and the A+
  // below.
  io.open_echo = [] {
    return EchoFn([](const std::string&, std::uint32_t) { return std::optional<double>(12.0); });
  };
  // The second start must be refused before it gets here: assigning over a std::thread that is
  // still joinable ends the process.
  io.start_thread = [&test_thread](std::function<void()> body) {
    test_thread = std::thread(std::move(body));
    return true;
  };
  io.start_joined = [](std::function<void()> body) { return std::thread(std::move(body)); };

  EXPECT_EQ(start_nettest(state, io), (Json{{"ok", true}}));
  EXPECT_EQ(start_nettest(state, io),
            (Json{{"ok", false}, {"msg", "Ya hay una prueba en curso."}, {"running", true}}));
  EXPECT_EQ(nettest_state(state)["running"], true);
  test_thread.join();

  const Json final_state = nettest_state(state);
  ASSERT_EQ(final_state["phase"], "Listo") << final_state;
  const Json& result = final_state["result"];
  EXPECT_GT(result["down_mbps"].get<double>(), 0);
  EXPECT_GT(result["up_mbps"].get<double>(), 0);
  EXPECT_EQ(result["idle_ms"], 12.0);
  EXPECT_EQ(result["grade"], "A+");

  int refused = 0;
  int fallback = 0;
  for (const std::string& url : services.urls) {
    if (url == "GET http://127.0.0.1:18410/__down?bytes=25000000") ++refused;
    if (url == "GET http://127.0.0.1:18411/files/100Mb.dat") ++fallback;
  }
  EXPECT_GE(refused, 1);
  EXPECT_LE(refused, 4);  // at most the first request of each of the four transfers
  EXPECT_GT(fallback, 0);
  EXPECT_EQ(services.headers[1], "Origin: http://127.0.0.1:18410");
  EXPECT_EQ(services.headers[2], "Referer: http://127.0.0.1:18410/");
}

// Pings that always answer in 12 ms.
EchoFn steady_echo() {
  return EchoFn([](const std::string&, std::uint32_t) { return std::optional<double>(12.0); });
}

// A thread counted in `alive` while it runs.
std::thread counted_thread(std::atomic<int>& alive, std::function<void()> body) {
  // Counted before the thread exists, so a zero cannot mean that a thread has yet to begin.
  // `alive` is held by reference and must outlive the thread.
  ++alive;
  return std::thread([&alive, body = std::move(body)] {
    body();
    --alive;
  });
}

// A test whose pings or transfers cannot all start ends with the failure, with every thread that did
// start joined: the rest's ping, a transfer of the download, the upload's last transfer.
TEST(SpeedTestRun, AThreadOfAPhaseThatCannotStartEndsTheTest) {
  for (const int refused : {0, 3, 10}) {
    NettestState state{Json{{"running", true}}};
    std::atomic<int> alive{0};
    int starts = 0;
    NettestIo io;
    io.phase_secs = {0.05, 0.1, 0.05};
    io.transfer = [](const TransferRequest&) -> TransferOutcome {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return std::uint16_t{200};
    };
    io.open_echo = steady_echo;
    io.start_joined = [&](std::function<void()> body) {
      // An empty std::thread, not joinable, is how this starter refuses. The numbers begin at 0:
      // with 3, three threads start and the fourth is refused, which leaves `starts` at 4.
      if (starts++ == refused) return std::thread();
      return counted_thread(alive, std::move(body));
    };
    nettest_thread(state, io);
    EXPECT_EQ(nettest_state(state),
              (Json{{"running", false}, {"done", true}, {"error", std::string(common::kJobNotStarted)}}))
        << refused;
    EXPECT_EQ(starts, refused + 1) << "nothing starts after the refusal";
    EXPECT_EQ(alive.load(), 0) << "every started thread ended before the test did";
  }
}

// A transport error is quoted by its first 120 characters, never cut inside one.
TEST(SpeedTestRun, ALongTransportErrorIsCutAtAWholeCharacter) {
  NettestState state{Json{{"running", true}}};
  NettestIo io;
  io.phase_secs = {0.05, 0.05, 0.05};
  io.transfer = [](const TransferRequest&) -> TransferOutcome {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A string in place of a status is a transport error. The ñ is the 120th character but fills
    // bytes 120 and 121 in UTF-8, so a cut at 120 bytes would leave half of it.
    return std::string(119, 'a') + "ñandú";
  };
  io.open_echo = steady_echo;
  io.start_joined = [](std::function<void()> body) { return std::thread(std::move(body)); };
  nettest_thread(state, io);
  const std::string error = nettest_state(state)["error"].get<std::string>();
  EXPECT_NE(error.find("(" + std::string(119, 'a') + "ñ)"), std::string::npos) << error;
}

// Thrown before any thread or with the rest's ping and two transfers running: the threads that run are
// stopped and joined (a running std::thread left behind ends the process), and the test ends failed.
TEST(SpeedTestRun, AnExceptionOfTheTestEndsItAndGoesOn) {
  for (const int throwing : {0, 3}) {
    NettestState state{Json{{"running", true}}};
    std::atomic<int> alive{0};
    int starts = 0;
    NettestIo io;
    // The middle phase would last 30 s, and the transfers below send until the sink returns false.
    // Threads joined without being told to stop would hold the test up that long.
    io.phase_secs = {0.05, 30, 0.05};
    io.transfer = [](const TransferRequest& request) -> TransferOutcome {
      while (request.sink("x")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return std::uint16_t{200};
    };
    io.open_echo = steady_echo;
    io.start_joined = [&](std::function<void()> body) {
      if (starts++ == throwing) throw std::bad_alloc();
      return counted_thread(alive, std::move(body));
    };
    // The exception still reaches the caller after the threads are joined, while the state gets a
    // fixed text instead of the exception's own.
    EXPECT_THROW(nettest_thread(state, io), std::bad_alloc);
    const Json after = nettest_state(state);
    EXPECT_EQ(after["running"], false) << throwing;
    EXPECT_EQ(after["error"], "La prueba falló por un error interno; vuelve a intentarlo.");
    EXPECT_EQ(alive.load(), 0) << "every started thread ended before the test did";
  }
}

}  // namespace
}  // namespace vq::network
