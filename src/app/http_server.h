// The local HTTP/1.1 server on 127.0.0.1: one listener, connections read and written without blocking
// a thread, and a pool of workers that run the routes. An idle keep-alive connection holds no worker;
// a route that throws answers 500, is logged, and its worker goes on with the next request.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/route_context.h"
#include "core/thread.h"

namespace vq::app {

inline constexpr int kServerWorkers = 8;
inline constexpr int kListenBacklog = 128;
inline constexpr int kPortRange = 20;  // the first port and the 19 after it

// How long a connection may take before it is answered or closed.
struct ServerTimeouts {
  // To send a request's header once the connection is open or idle; an idle keep-alive connection is
  // closed after it, a stalled request gets 408.
  std::chrono::milliseconds header{20000};
  std::chrono::milliseconds body_part{20000};  // for each part of a body; a stalled body gets 408
  std::chrono::milliseconds write{30000};      // for the client to take a reply
};

using ServerThreadStart = std::function<std::thread(std::string name, std::function<void()> body)>;

class LocalServer {
 public:
  // Binds 127.0.0.1 on the port and listens; nullptr when that fails. The address is never reused
  // (no SO_REUSEADDR), so a port that another program holds stays its own.
  static std::unique_ptr<LocalServer> bind(std::uint16_t port);

  // The first of `first` … `first` + 19 that binds; nullptr when none does or `first` is above 65515.
  static std::unique_ptr<LocalServer> bind_first_free(std::uint16_t first);

  ~LocalServer();  // stops and joins the threads
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  std::uint16_t port() const;

  // Starts serving: the connection thread and `workers` workers that route each request with the
  // context, each thread started by `start_thread` (not joinable: the system would not start it).
  // Returns at once; serving goes on until stop() or the end of the process. When only some workers
  // start, those serve; false when the connection thread or not one worker started, and nothing serves.
  bool start(SharedServerContext context, int workers = kServerWorkers, ServerTimeouts timeouts = {},
             const ServerThreadStart& start_thread = core::try_start_thread);

  // Closes the listener and every connection and ends the threads.
  void stop();

  struct State;

 private:
  explicit LocalServer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vq::app
