// The only file that knows the HTTP library. Connections are read and written on one connection
// thread without blocking it; a whole request (header and at most 4 MiB of body) goes to the queue
// the workers take from, and the worker's reply goes back to the connection thread to be written.
#include "app/http_server.h"

// clang-format off
#include "app/asio.h"  // before Beast, which brings Asio with it
// clang-format on

#include <fmt/format.h>

#include <atomic>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/replies.h"
#include "app/request_helpers.h"
#include "app/route_tables.h"
#include "app/router.h"
#include "core/thread.h"

namespace vq::app {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

constexpr std::size_t kHeaderLimit = 64 * 1024;  // a larger header block is refused with 431
constexpr std::size_t kBodyChunk = 64 * 1024;
constexpr std::size_t kMaxConnections = 512;  // more at once are closed as they come
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);
constexpr std::uint16_t kHighestFirstPort = 65515;
constexpr std::string_view kServerName = "VQ Control";

// Long work must leave workers for the pages' reads, the page a PDF export's browser asks for among them;
// when fewer workers start, long_work_limit keeps that true of those that did.
static_assert(kLongWorkAtOnce < kServerWorkers);

std::string http_date_now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return std::string(text, length);
}

struct Job {
  HttpRequest request;
  std::function<void(HttpReply)> done;
};

// The queue of whole requests. Taking blocks until there is one; it fails once the queue is closed.
class JobQueue {
 public:
  void push(Job job) {
    {
      const std::lock_guard lock(mutex_);
      if (closed_) return;
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
  }

  std::optional<Job> take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
    if (closed_) return std::nullopt;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
  }

  void close() {
    std::deque<Job> dropped;
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
      dropped.swap(jobs_);
    }
    ready_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  bool closed_ = false;
};

HttpReply internal_error_reply() {
  base::Json reply = base::Json::object();
  reply["ok"] = false;
  reply["msg"] = "error interno del servidor";
  return text_reply(base::json_compact(reply), kJsonType, 500);
}

}  // namespace

// Members are destroyed in reverse order: what a connection touches when it ends comes before `io`,
// whose end may end the last connections.
struct LocalServer::State {
  std::atomic<std::size_t> connections{0};
  // The open connections, so that stop() can close them; reached under its own lock.
  std::mutex sessions_mutex;
  std::map<const void*, std::weak_ptr<void>> sessions;
  JobQueue jobs;
  SharedServerContext context;
  ServerTimeouts timeouts;
  asio::io_context io{1};
  asio::executor_work_guard<asio::io_context::executor_type> keep_running = asio::make_work_guard(io);
  tcp::acceptor acceptor{io};
  asio::steady_timer accept_retry{io};
  std::uint16_t port = 0;
  std::thread connection_thread;
  std::vector<std::thread> workers;
  bool started = false;
  bool stopped = false;
};

namespace {

using State = LocalServer::State;

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, State& state)
      : stream_(std::move(socket)), state_(state), read_deadline_(stream_.get_executor()) {
    ++state_.connections;
  }

  ~Session() {
    {
      const std::lock_guard lock(state_.sessions_mutex);
      state_.sessions.erase(this);
    }
    --state_.connections;
  }

  void start() {
    {
      const std::lock_guard lock(state_.sessions_mutex);
      state_.sessions[this] = std::weak_ptr<void>(shared_from_this());
    }
    read_header();
  }

  void close() {
    read_deadline_.cancel();
    error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

 private:
  // Reads have a deadline of their own rather than the stream's, which would close the socket when it
  // passes: a stalled request still gets its 408. A deadline that passes cancels the pending read.
  void arm_read_deadline(std::chrono::milliseconds limit) {
    const unsigned generation = ++deadline_generation_;
    timed_out_ = false;
    read_deadline_.expires_after(limit);
    read_deadline_.async_wait([weak = weak_from_this(), generation](error_code error) {
      const auto self = weak.lock();
      if (error || !self || self->deadline_generation_ != generation) return;
      self->timed_out_ = true;
      error_code ignored;
      self->stream_.socket().cancel(ignored);
    });
  }

  // True when the read ended because its deadline passed.
  bool disarm_read_deadline(error_code error) {
    ++deadline_generation_;
    read_deadline_.cancel();
    return timed_out_ && error == asio::error::operation_aborted;
  }

  void read_header() {
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(boost::none);  // the body is cut at 4 MiB below, not refused
    body_.clear();
    stream_.expires_never();
    arm_read_deadline(state_.timeouts.header);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](error_code error, std::size_t) { self->on_header(error); });
  }

  void on_header(error_code error) {
    if (disarm_read_deadline(error)) {
      // A client that began a request and stalled gets an answer; an idle keep-alive one is just closed.
      if (parser_->got_some()) return refuse(http::status::request_timeout);
      return close();
    }
    if (error == http::error::header_limit) return refuse(http::status::request_header_fields_too_large);
    if (error == http::error::end_of_stream || error == asio::error::eof ||
        error == asio::error::connection_reset || error == asio::error::operation_aborted) {
      return close();
    }
    if (error) return refuse(http::status::bad_request);
    const auto& header = parser_->get();
    if (beast::iequals(header[http::field::expect], "100-continue")) return send_continue();
    read_body();
  }

  void send_continue() {
    auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
    stream_.expires_after(state_.timeouts.write);
    http::async_write(stream_, *interim, [self = shared_from_this(), interim](error_code error, std::size_t) {
      if (error) return self->close();
      self->read_body();
    });
  }

  void read_body() {
    if (parser_->is_done()) return dispatch(false);
    if (body_.size() >= kMaxBodyBytes) return dispatch(true);
    const std::size_t room = std::min(kBodyChunk, kMaxBodyBytes - body_.size());
    chunk_.resize(kBodyChunk);
    auto& body = parser_->get().body();
    body.data = chunk_.data();
    body.size = room;
    arm_read_deadline(state_.timeouts.body_part);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this(), room](error_code error, std::size_t) {
                       self->disarm_read_deadline(error);
                       if (error == http::error::need_buffer) error = {};
                       const std::size_t got = room - self->parser_->get().body().size;
                       self->body_.append(self->chunk_.data(), got);
                       // A body cut short or stalled is routed with what arrived, like a body cut at
                       // 4 MiB; the connection cannot carry another request after it.
                       if (error) return self->dispatch(true);
                       self->read_body();
                     });
  }

  // Hands the request to the workers; the connection waits for the reply without a deadline,
  // since a route may take long (a PDF export).
  void dispatch(bool body_cut) {
    const auto& message = parser_->get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message) {
      request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(body_);
    body_.clear();
    version_ = message.version();
    // The rest of a cut body is never read, so the connection cannot carry another request.
    keep_alive_ = message.keep_alive() && !body_cut;
    stream_.expires_never();
    state_.jobs.push(Job{std::move(request), [self = shared_from_this()](HttpReply reply) {
                           auto executor = self->stream_.get_executor();
                           asio::post(executor, [self, reply = std::move(reply)]() mutable {
                             self->write(std::move(reply));
                           });
                         }});
  }

  void write(HttpReply reply) {
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(version_);
    response->result(static_cast<unsigned>(reply.status));
    response->set(http::field::server, kServerName);
    response->set(http::field::date, http_date_now());
    for (const auto& [name, value] : reply.headers) response->insert(name, value);
    response->body() = std::move(reply.body);
    response->keep_alive(keep_alive_);
    response->prepare_payload();
    after_sent_ = std::move(reply.after_sent);
    stream_.expires_after(state_.timeouts.write);
    http::async_write(
        stream_, *response,
        [self = shared_from_this(), response](error_code error, std::size_t) { self->on_written(error); });
  }

  void on_written(error_code error) {
    if (after_sent_) {
      auto after = std::move(after_sent_);
      after_sent_ = nullptr;
      try {
        after();
      } catch (...) {
        // What follows a reply never stops the connection thread.
      }
    }
    if (error || !keep_alive_) return close();
    read_header();
  }

  // Broken HTTP gets its status and the connection is closed after it.
  void refuse(http::status status) {
    auto response = std::make_shared<http::response<http::string_body>>(status, 11);
    response->set(http::field::server, kServerName);
    response->set(http::field::date, http_date_now());
    response->set(http::field::content_type, "text/plain");
    response->set(http::field::cache_control, "no-store");
    response->keep_alive(false);
    response->prepare_payload();
    stream_.expires_after(state_.timeouts.write);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](error_code, std::size_t) { self->close(); });
  }

  beast::tcp_stream stream_;
  State& state_;
  asio::steady_timer read_deadline_;
  unsigned deadline_generation_ = 0;
  bool timed_out_ = false;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::buffer_body>> parser_;
  std::string body_;
  std::vector<char> chunk_;
  unsigned version_ = 11;
  bool keep_alive_ = false;
  std::function<void()> after_sent_;
};

void accept_next(State& state) {
  state.acceptor.async_accept([&state](error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !state.acceptor.is_open()) return;
    if (error) {
      // Out of sockets or memory for a moment: try again shortly instead of spinning.
      state.accept_retry.expires_after(kAcceptRetry);
      state.accept_retry.async_wait([&state](error_code waited) {
        if (!waited) accept_next(state);
      });
      return;
    }
    if (state.connections.load() < kMaxConnections) {
      std::make_shared<Session>(std::move(socket), state)->start();
    } else {
      error_code ignored;
      socket.close(ignored);
    }
    accept_next(state);
  });
}

HttpReply routed(const HttpRequest& request, const ServerContext& context) {
  try {
    return route_request(request, context);
  } catch (const std::exception& error) {
    if (context.log) {
      context.log(
          fmt::format("servidor: {} {} falló: {}", request.method, url_path(request.target), error.what()));
    }
  } catch (...) {
    if (context.log)
      context.log(fmt::format("servidor: {} {} falló", request.method, url_path(request.target)));
  }
  return internal_error_reply();
}

// One worker: takes the next whole request, routes it and hands the reply back, until the queue closes.
void http_worker(State& state) {
  while (auto job = state.jobs.take()) {
    HttpReply reply = routed(job->request, *state.context);
    try {
      job->done(std::move(reply));
    } catch (...) {
      // The connection could not take its reply (out of memory); it is dropped, the worker goes on.
    }
  }
}

}  // namespace

LocalServer::LocalServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

LocalServer::~LocalServer() { stop(); }

std::unique_ptr<LocalServer> LocalServer::bind(std::uint16_t port) {
  auto state = std::make_unique<State>();
  error_code error;
  const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
  state->acceptor.open(endpoint.protocol(), error);
  if (error) return nullptr;
#ifdef SO_EXCLUSIVEADDRUSE
  // Windows otherwise lets another program bind the same port with SO_REUSEADDR and take our requests.
  error_code ignored;
  state->acceptor.set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true),
                             ignored);
#endif
  state->acceptor.bind(endpoint, error);
  if (error) return nullptr;
  state->acceptor.listen(kListenBacklog, error);
  if (error) return nullptr;
  state->port = state->acceptor.local_endpoint(error).port();
  if (error) return nullptr;
  return std::unique_ptr<LocalServer>(new LocalServer(std::move(state)));
}

std::unique_ptr<LocalServer> LocalServer::bind_first_free(std::uint16_t first) {
  if (first > kHighestFirstPort) return nullptr;
  for (int offset = 0; offset < kPortRange; ++offset) {
    if (auto server = bind(static_cast<std::uint16_t>(first + offset))) return server;
  }
  return nullptr;
}

std::uint16_t LocalServer::port() const { return state_->port; }

bool LocalServer::start(SharedServerContext context, int workers, ServerTimeouts timeouts,
                        const ServerThreadStart& start_thread) {
  if (state_->started || state_->stopped) return false;
  state_->started = true;
  state_->context = std::move(context);
  state_->timeouts = timeouts;
  accept_next(*state_);
  State& state = *state_;
  state_->connection_thread = start_thread("servidor", [&state] {
    while (!state.io.stopped()) {
      try {
        state.io.run();
      } catch (...) {
        // A failed connection handler must not end serving; the loop goes on with the next event.
      }
    }
  });
  for (int i = 0; i < workers && state_->connection_thread.joinable(); ++i) {
    std::thread worker = start_thread("servidor: trabajador", [&state] { http_worker(state); });
    if (!worker.joinable()) break;
    state_->workers.push_back(std::move(worker));
  }
  if (state_->connection_thread.joinable() && !state_->workers.empty()) {
    long_work_places().set_count(long_work_limit(static_cast<int>(state_->workers.size())));
    return true;
  }
  stop();
  return false;
}

// The workers end first, so no reply is still on its way; then every connection is closed and the
// connection thread ends when nothing is left to do.
void LocalServer::stop() {
  if (state_->stopped) return;
  state_->stopped = true;
  state_->jobs.close();
  for (auto& worker : state_->workers) {
    if (worker.joinable()) worker.join();
  }
  asio::post(state_->io, [&state = *state_] {
    error_code ignored;
    state.acceptor.close(ignored);
    state.accept_retry.cancel();
    std::vector<std::shared_ptr<Session>> open;
    {
      const std::lock_guard lock(state.sessions_mutex);
      for (const auto& [key, session] : state.sessions) {
        if (auto alive = session.lock()) open.push_back(std::static_pointer_cast<Session>(alive));
      }
    }
    for (const auto& session : open) session->close();
  });
  state_->keep_running.reset();
  if (state_->connection_thread.joinable()) {
    state_->connection_thread.join();
  } else {
    state_->io.run();
  }
}

}  // namespace vq::app
