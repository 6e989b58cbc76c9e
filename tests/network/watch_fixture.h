// A watcher record whose files, trace and place look-ups are kept in memory by the test.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "network/net_watch_state.h"

namespace vq::network::testing {

// Keyed by the bare file name, so files of the same name in different folders would be one entry
// here.
struct MemoryFiles {
  std::map<std::string, std::string> texts;  // by file name
  int writes = 0;

  // A name that was never stored reads as no value, like a missing file.
  std::optional<base::Json> json(const std::string& name) const {
    const auto found = texts.find(name);
    if (found == texts.end()) return std::nullopt;
    return base::parse_json(found->second);
  }
};

struct FakeTrace {
  int starts = 0;
  int stops = 0;
  std::vector<std::uint32_t> started_pids;
  std::vector<std::uint32_t> watched_pids;
  bool start_runs = true;  // whether a started trace delivers events
  // Null until the first start. Each start makes a new flag and shares it with the handle it
  // returns, so a test can clear it to play a trace that has ended.
  std::shared_ptr<std::atomic<bool>> running;
  UdpTraceCounts udp;
  TcpTraceCounts tcp;
};

struct WatchFixture {
  // Shared pointers, because the functions set below keep their own copies: the state may outlive
  // the fixture.
  std::shared_ptr<MemoryFiles> files = std::make_shared<MemoryFiles>();
  std::shared_ptr<FakeTrace> trace = std::make_shared<FakeTrace>();
  std::shared_ptr<std::vector<std::string>> located = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<NetWatchState> state = std::make_shared<NetWatchState>();

  WatchFixture() {
    state->data_path = "data";
    state->files.read_json = [files = files](const std::filesystem::path& path) {
      return files->json(path.filename().string());
    };
    state->files.replace_text = [files = files](const std::filesystem::path& path, std::string_view text) {
      files->texts[path.filename().string()] = std::string(text);
      ++files->writes;
      return true;
    };
    // Copies the functions, so it has to come after both have been set.
    state->geo_cache.files = state->files;
    state->geo_cache.file = "data/geoip_cache.json";
    state->trace_control.start = [trace = trace](std::uint32_t pid) {
      ++trace->starts;
      trace->started_pids.push_back(pid);
      trace->running = std::make_shared<std::atomic<bool>>(trace->start_runs);
      // A refused start gives an error text together with a flag that is already false.
      return TraceHandle{trace->start_runs ? "" : "StartTrace 5", trace->running};
    };
    state->trace_control.stop = [trace = trace] { ++trace->stops; };
    state->trace_control.watch_pid = [trace = trace](std::uint32_t pid) {
      trace->watched_pids.push_back(pid);
    };
    // Hands over the counts and leaves empty ones, so that nothing is delivered twice.
    state->trace_control.take_udp = [trace = trace] { return std::exchange(trace->udp, {}); };
    state->trace_control.take_tcp = [trace = trace] { return std::exchange(trace->tcp, {}); };
    state->locate_server = [located = located](const std::string& address) { located->push_back(address); };
  }
};

}  // namespace vq::network::testing
