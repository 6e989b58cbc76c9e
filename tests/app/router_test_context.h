// A route context made by a test, with actions that record their calls, and small request builders.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/http_message.h"
#include "app/route_context.h"
#include "base/json.h"

namespace vq::app::testing {

inline constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef";

struct Recorded {
  std::mutex mutex;
  std::vector<std::string> log_lines;
  std::vector<std::string> opened;
  std::vector<std::optional<std::string>> polled_tabs;
  std::atomic<int> quits{0};
  std::atomic<int> shows{0};
  std::atomic<bool> game_running{false};
  base::Json watched_game;  // the watched game's catalogue entry; null: none runs
  bool open_result = true;

  std::vector<std::string> lines() {
    const std::lock_guard lock(mutex);
    return log_lines;
  }
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  explicit TempFolder(std::string_view name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A context whose actions are all present and write to `recorded`.
ServerContext full_context(const std::shared_ptr<Recorded>& recorded);

// A context with no action at all: only the pages, the version and the images.
ServerContext bare_context();

HttpRequest get(std::string target, HeaderList headers = {});
HttpRequest post(std::string target, std::string body = "{}", HeaderList headers = {});
HttpRequest post_with_token(std::string target, std::string body = "{}", HeaderList headers = {});

base::Json reply_json(const HttpReply& reply);
std::string header_of(const HttpReply& reply, std::string_view name);

}  // namespace vq::app::testing
