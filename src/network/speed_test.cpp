/*
 * Measures the ping at rest, during a download and during an upload, and turns the three phases
 * into rates, a grade and tips. start_nettest claims the shared state and starts nettest_thread,
 * which runs nettest_phase for each step and hands the results to nettest_outcome. Progress and
 * outcome travel through the state, which nettest_state reads as a snapshot. The threads of a
 * phase use counters on that phase's stack, so they must be joined before it returns.
 */
#include "network/speed_test.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/clock.h"
#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/utf8.h"
#include "common/job_start.h"
#include "network/local_clock.h"

namespace vq::network {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTransferThreads = 4;
constexpr std::size_t kUploadBytes = 2'097'152;
constexpr int kTransferTimeoutMs = 10'000;
constexpr std::uint32_t kPingTimeoutMs = 1000;
constexpr auto kPingPause = std::chrono::milliseconds(200);
constexpr auto kRetryPause = std::chrono::milliseconds(400);
// Least time a rate is divided by, so that a very short phase does not inflate it: 1,000,000 bytes
// in 0.1 s count as 16 Mbps, not 80.
constexpr double kLeastElapsedSecs = 0.5;
constexpr std::size_t kErrorCharacters = 120;
constexpr double kSlowUploadMbps = 6;
constexpr double kStreamShare = 0.75;

constexpr std::string_view kBusy = "Ya hay una prueba en curso.";
constexpr std::string_view kRestText = "Midiendo ping en reposo…";
constexpr std::string_view kDownText = "Midiendo bajada (y el ping mientras baja)…";
constexpr std::string_view kUpText = "Midiendo subida (y el ping mientras sube)…";
constexpr std::string_view kAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/129.0.0.0 "
    "Safari/537.36 Edg/129.0.0.0";
constexpr std::string_view kNoServers = "No se pudo conectar con los servidores de prueba";
constexpr std::string_view kCheckFirewall =
    ". Revisa que el antivirus o el firewall no bloqueen a VQ Control.";
constexpr std::string_view kSomeBloat =
    "Algo de bufferbloat: con descargas grandes en casa notarás picos de ping.";
constexpr std::string_view kHeavyBloat =
    "Tu ping se dispara cuando la conexión se llena: si alguien descarga o tú transmites, sentirás lag en "
    "VQ. "
    "Activa QoS/SQM (a veces llamado «Smart Queue» o «Gestión de ancho de banda») en tu router y ponle un "
    "límite ~90 % de tu velocidad.";
constexpr std::string_view kSlowUpload = "Tu subida es baja para 1080p60: transmite en 720p60 a 3–4 Mbps.";
constexpr std::string_view kNoPing = "No se pudo medir el ping (sin permisos de ICMP).";
constexpr std::string_view kFailed = "La prueba falló por un error interno; vuelve a intentarlo.";

struct PhaseStep {
  Direction direction;
  std::string_view text;
  int progress;
};
// The order is fixed: nettest_thread uses the same index for the phase's duration, and passes the
// results to nettest_outcome by position as rest, down and up.
constexpr std::array kPhaseSteps{PhaseStep{Direction::rest, kRestText, 5},
                                 PhaseStep{Direction::down, kDownText, 30},
                                 PhaseStep{Direction::up, kUpText, 65}};

struct Grade {
  double below;
  std::string_view name;
};
// The limits must rise, because the first one above the bloat wins. They are exclusive: 4.9 ms
// gives "A+" and 5 ms gives "A"; from 400 ms on no step matches and the grade stays "F".
constexpr std::array kGrades{Grade{5, "A+"}, Grade{30, "A"}, Grade{60, "B"}, Grade{200, "C"},
                             Grade{400, "D"}};

// Shared by the transfer threads of one phase. The deadline has no lock because it is set before
// the threads start and only read afterwards.
struct PhaseShared {
  std::atomic<std::uint64_t> bytes{0};
  std::atomic<int> fallback{0};
  std::mutex error_mutex;
  std::optional<std::string> error;
  Clock::time_point deadline;
  std::atomic<bool> stop{false};  // a phase whose threads did not all start ends at once

  bool goes_on() const { return !stop.load() && Clock::now() < deadline; }

  // The latest failure replaces the earlier one, and a later success does not clear it, so a phase
  // can have both a rate and an error.
  void fail(std::string text) {
    std::lock_guard guard(error_mutex);
    error = std::move(text);
  }
};

std::string origin_of(std::string_view url) {
  std::string origin(url);
  const std::size_t scheme = origin.find("://");
  // The search starts after the scheme's own slashes, which would otherwise be taken for the start
  // of the path. An address without a path is returned whole.
  const std::size_t path = origin.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (path != std::string::npos) origin.resize(path);
  return origin;
}

// Trailing slashes are removed because the paths passed in begin with one.
std::string joined(std::string_view base_url, std::string_view path) {
  std::string url(base_url);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(path);
}

std::vector<std::pair<std::string, std::string>> request_headers(const NettestIo& io, bool upload) {
  const std::string origin = origin_of(io.service_url);
  std::vector<std::pair<std::string, std::string>> headers{
      {"User-Agent", std::string(kAgent)}, {"Origin", origin}, {"Referer", origin + "/"}, {"Accept", "*/*"}};
  if (upload) headers.emplace_back("Content-Type", "text/plain");
  return headers;
}

void nettest_transfer_thread(const NettestIo& io, Direction direction, PhaseShared& shared) {
  // Request bodies point to this buffer instead of copying it, so it has to outlive each transfer
  // of the thread.
  const std::string zeros(kUploadBytes, '\0');
  while (shared.goes_on()) {
    // Starts at zero for each request, since the sink adds to it by reference.
    std::uint64_t received = 0;
    TransferRequest request;
    request.timeout_ms = kTransferTimeoutMs;
    request.headers = request_headers(io, direction == Direction::up);
    if (direction == Direction::up) {
      request.method = "POST";
      request.url = joined(io.service_url, "/__up");
      request.body = &zeros;
    } else {
      request.method = "GET";
      request.url = shared.fallback.load() == 0 ? joined(io.service_url, "/__down?bytes=25000000")
                                                : joined(io.fallback_url, "/files/100Mb.dat");
      // Each chunk is answered with whether the phase still goes on, so the deadline is also
      // checked within a long download.
      request.sink = [&received, &shared](std::string_view chunk) {
        received += chunk.size();
        return shared.goes_on();
      };
    }
    const TransferOutcome outcome = io.transfer(request);
    // The pointer is null when the outcome is an error text instead of a status. Bytes that
    // arrived before such a failure still count.
    const std::uint16_t* status = std::get_if<std::uint16_t>(&outcome);
    // An error page is no measured download: its bytes are not counted, so the fallback can start.
    if (!status || *status < 400) shared.bytes.fetch_add(received);
    if (status && *status < 400) {
      // An upload counts only as a whole, once a status below 400 confirms it. One that ends after
      // the deadline counts too, and nettest_phase measures the time up to the join to match.
      if (direction == Direction::up) shared.bytes.fetch_add(kUploadBytes);
      continue;
    }
    shared.fail(status ? fmt::format("HTTP {}", *status)
                       : std::string(base::utf8_prefix(std::get<std::string>(outcome), kErrorCharacters)));
    // The switch happens only while the phase has not counted a single byte. It applies to all its
    // threads and holds until the phase ends.
    if (direction == Direction::down && shared.bytes.load() == 0) shared.fallback.store(1);
    std::this_thread::sleep_for(kRetryPause);
  }
}

struct PingShared {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<double> samples;
};

// The threads of a phase, joined on every way out: a std::thread destroyed while it runs ends the
// process. Left by an exception, they are told to stop first.
class PhaseThreads {
 public:
  // Holds a reference to the flag, so the object that owns the flag must be declared before this
  // one and be destroyed after it.
  PhaseThreads(std::size_t most, std::atomic<bool>& stop) : stop_(stop) { threads_.reserve(most); }
  ~PhaseThreads() {
    stop_.store(true);
    join();
  }
  PhaseThreads(const PhaseThreads&) = delete;
  PhaseThreads& operator=(const PhaseThreads&) = delete;

  // False when the thread did not start.
  bool add(std::thread thread) {
    threads_.push_back(std::move(thread));  // never grows: room for `most` was made
    return threads_.back().joinable();
  }
  void join() {
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  std::atomic<bool>& stop_;
  std::vector<std::thread> threads_;
};

void nettest_ping_thread(const NettestIo& io, PingShared& shared) {
  // Without an echo the thread ends and the phase goes on with no ping samples; the transfers are
  // still measured.
  const EchoFn echo = io.open_echo ? io.open_echo() : EchoFn();
  if (!echo) return;
  while (!shared.stop.load()) {
    // A lost ping adds no sample, so the medians describe answered pings only.
    if (const std::optional<double> rtt = echo(io.ping_host, kPingTimeoutMs)) {
      std::lock_guard guard(shared.mutex);
      shared.samples.push_back(*rtt);
    }
    std::this_thread::sleep_for(kPingPause);
  }
}

base::Json optional_number(const std::optional<double>& value) {
  return value ? base::json_number(*value) : base::Json();
}

// Returns a reference into one of the arguments, valid only as long as both results live. The
// upload's error is preferred when both have one.
const std::optional<std::string>& phase_error(const NettestPhaseResult& down, const NettestPhaseResult& up) {
  return up.error ? up.error : down.error;
}

}  // namespace

base::Json start_nettest(NettestState& state, const NettestIo& io) {
  {
    const auto current = state.lock();
    // The check and the claim below share one lock, so of two simultaneous starts only one gets
    // through.
    if (base::json_bool(base::json_member(*current, "running")) == true)
      return base::Json{{"ok", false}, {"msg", std::string(kBusy)}, {"running", true}};
    *current = base::Json{{"running", true}, {"phase", std::string(kRestText)}, {"progress", 0}};
  }
  // The settings are copied into the thread, but the state is captured by reference and must
  // outlive it. If the start fails, the claim is undone below; otherwise later tests would be
  // refused as busy.
  if (!io.start_thread([&state, io] { nettest_thread(state, io); })) {
    *state.lock() = base::Json{{"running", false}};
    return common::job_not_started();
  }
  return base::Json{{"ok", true}};
}

base::Json nettest_state(const NettestState& state) { return state.snapshot(); }

// Takes a copy because it sorts. 10, 20, 40 give 20; with an even count the two middle values are
// averaged, so 10, 20, 40, 60 give 30.
std::optional<double> nettest_median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

NettestPhaseResult nettest_phase(NettestState& state, const NettestIo& io, Direction direction,
                                 double seconds, std::string_view text, int progress) {
  {
    const auto current = state.lock();
    (*current)["phase"] = std::string(text);
    (*current)["progress"] = progress;
  }
  NettestPhaseResult result;
  // Declared before the threads that use it, so on an early return or an exception they are joined
  // before the samples are destroyed.
  PingShared pings;
  PhaseThreads ping_thread(1, pings.stop);
  if (!ping_thread.add(io.start_joined([&io, &pings] { nettest_ping_thread(io, pings); }))) {
    result.started = false;
    return result;
  }
  const auto span = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  if (direction == Direction::rest) {
    std::this_thread::sleep_for(span);
  } else {
    PhaseShared shared;
    shared.deadline = Clock::now() + span;
    const Clock::time_point start = Clock::now();
    PhaseThreads transfers(kTransferThreads, shared.stop);
    for (int i = 0; i < kTransferThreads && result.started; ++i) {
      result.started = transfers.add(
          io.start_joined([&io, direction, &shared] { nettest_transfer_thread(io, direction, shared); }));
    }
    // With fewer transfers than the phase is made of, its rate would be no measure of the line.
    if (!result.started) shared.stop.store(true);
    transfers.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // Bytes become megabits per second: 25,000,000 bytes in 8 s give 25. A phase without bytes has
    // no rate at all instead of zero, which nettest_outcome treats as a failed direction.
    const std::uint64_t bytes = shared.bytes.load();
    if (bytes > 0 && result.started)
      result.rate_mbps = static_cast<double>(bytes) * 8 / std::max(elapsed, kLeastElapsedSecs) / 1'000'000;
    std::lock_guard guard(shared.error_mutex);
    result.error = shared.error;
  }
  // Pings run until the transfers have ended, so they cover the whole load. The join can wait for
  // a ping's timeout and the pause after it, about 1.2 s.
  pings.stop.store(true);
  ping_thread.join();
  const std::lock_guard guard(pings.mutex);
  result.pings = pings.samples;
  return result;
}

base::Json nettest_outcome(const NettestPhaseResult& rest, const NettestPhaseResult& down,
                           const NettestPhaseResult& up, const std::string& clock_text) {
  const std::optional<std::string>& error = phase_error(down, up);
  // With neither rate there is no "result", only the error; with one rate the test still counts as
  // done.
  if (!down.rate_mbps && !up.rate_mbps) {
    const std::string detail = error ? fmt::format(" ({})", *error) : std::string();
    return base::Json{{"running", false},
                      {"done", true},
                      {"error", fmt::format("{}{}{}", kNoServers, detail, kCheckFirewall)}};
  }
  const std::optional<double> idle = nettest_median(rest.pings);
  const std::optional<double> down_ms = nettest_median(down.pings);
  const std::optional<double> up_ms = nettest_median(up.pings);
  // The bloat needs a ping under load beside the one at rest: without one the line was never seen full.
  std::optional<double> bloat;
  std::optional<std::string_view> grade;
  if (idle && (down_ms || up_ms)) {
    // The worse of the two loaded medians counts, and a missing one is replaced by the idle value.
    // Idle 20, down 55 and up 90 give a bloat of 70 ms, which is a "C".
    const double loaded = std::max({*idle, down_ms.value_or(*idle), up_ms.value_or(*idle)});
    bloat = std::max(0.0, loaded - *idle);
    grade = "F";
    for (const Grade& step : kGrades) {
      if (*bloat < step.below) {
        grade = step.name;
        break;
      }
    }
  }
  base::Json tips = base::Json::array();
  // An absent grade equals none of these letters, so a test without bloat gets no tip about it.
  if (grade == "B") tips.push_back(std::string(kSomeBloat));
  if (grade == "C" || grade == "D" || grade == "F") tips.push_back(std::string(kHeavyBloat));
  if (up.rate_mbps) {
    // An upload of 20 Mbps gives a tip of 15.
    tips.push_back(fmt::format("Para transmitir usa como máximo ~{:.0f} Mbps de bitrate (75 % de tu subida).",
                               base::round_half_even(kStreamShare * *up.rate_mbps)));
    if (*up.rate_mbps < kSlowUploadMbps) tips.push_back(std::string(kSlowUpload));
  }
  if (rest.pings.empty()) tips.push_back(std::string(kNoPing));
  // At least one rate exists at this point, so exactly one direction failed if this holds. Its
  // message goes to the front of the tips.
  if (!down.rate_mbps || !up.rate_mbps) {
    const std::string_view failed =
        down.rate_mbps ? "No se pudo medir la subida" : "No se pudo medir la bajada";
    // Each failed direction quotes its own error.
    const std::optional<std::string>& own = down.rate_mbps ? up.error : down.error;
    tips.insert(tips.begin(), own ? fmt::format("{} ({}).", failed, *own) : fmt::format("{}.", failed));
  }
  base::Json result = base::Json::object();
  result["idle_ms"] = optional_number(idle);
  result["down_ms"] = optional_number(down_ms);
  result["up_ms"] = optional_number(up_ms);
  result["down_mbps"] = optional_number(down.rate_mbps);
  result["up_mbps"] = optional_number(up.rate_mbps);
  result["bloat_ms"] = optional_number(bloat);
  result["grade"] = grade ? base::Json(std::string(*grade)) : base::Json();
  result["tips"] = std::move(tips);
  result["t"] = clock_text;
  return base::Json{
      {"running", false}, {"done", true}, {"progress", 100}, {"phase", "Listo"}, {"result", result}};
}

void nettest_thread(NettestState& state, const NettestIo& io) {
  const auto fail = [&state](std::string_view text) {
    *state.lock() = base::Json{{"running", false}, {"done", true}, {"error", std::string(text)}};
  };
  try {
    std::array<NettestPhaseResult, kPhaseSteps.size()> phases;
    for (std::size_t i = 0; i < phases.size(); ++i) {
      const PhaseStep& step = kPhaseSteps[i];
      phases[i] = nettest_phase(state, io, step.direction, io.phase_secs[i], step.text, step.progress);
      // A phase whose threads did not start ends the whole test; the remaining phases are not run.
      if (!phases[i].started) return fail(common::kJobNotStarted);
    }
    base::Json outcome =
        nettest_outcome(phases[0], phases[1], phases[2], local_clock_text(base::now_unix_secs()));
    *state.lock() = std::move(outcome);
  } catch (...) {
    // The state is written before the exception goes on to the caller; left as "running", it would
    // make start_nettest refuse further tests.
    fail(kFailed);
    throw;
  }
}

}  // namespace vq::network
