// One request as the local server received it, and the reply a route gives back. Plain values, so
// the routes know nothing of the HTTP library and can be tested without a socket.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vq::app {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;  // as sent: "GET", "POST", "HEAD", …
  std::string target;  // the URL as sent: the path, then optionally "?" and the query
  HeaderList headers;  // name and value, in the order received
  std::string body;    // at most the first 4 MiB of the body; the rest is never read
};

struct HttpReply {
  int status = 200;
  HeaderList headers;  // the reply's own headers; the server adds its date, name and length
  std::string body;
  // Runs once the reply has been sent (or could not be): POST /api/quit ends the program from here,
  // so the page gets its answer first.
  std::function<void()> after_sent;
};

}  // namespace vq::app
