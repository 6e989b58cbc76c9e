// A stand-in for the board makers' BIOS support services: MSI's and ASUS's release lists on loopback,
// one request at a time. See README.md for the boards it knows and how it is told to misbehave.
#include <direct.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned short kDefaultPort = 18790;
constexpr const char* kDefaultLog = "C:\\ProgramData\\VQStandIns\\biossupport\\calls.log";
constexpr const char* kMsiPath = "/api/v1/product/support/panel";
constexpr const char* kAsusPath = "/support/api/product.asmx/GetPDBIOS";
constexpr DWORD kSlowMs = 8000;

std::string log_file = kDefaultLog;

// Only the default log gets its folders made here. A path given with --log must lie in an existing
// folder, otherwise fopen fails and the request goes unlogged while the reply is still sent.
void log_request(const std::string& target) {
  if (log_file == kDefaultLog) {
    _mkdir("C:\\ProgramData\\VQStandIns");
    _mkdir("C:\\ProgramData\\VQStandIns\\biossupport");
  }
  if (FILE* log = std::fopen(log_file.c_str(), "a")) {
    std::fprintf(log, "%s\n", target.c_str());
    std::fclose(log);
  }
}

// Reads the process's own environment; nothing here changes it, so the mode stays the same from
// start to end. An unset variable gives an empty mode, which means normal replies.
std::string mode() {
  const char* text = std::getenv("VQ_BIOS_STANDIN");
  return text != nullptr ? text : "";
}

// The value of one query parameter, as sent (still percent-encoded).
std::string query_value(const std::string& target, const std::string& name) {
  const std::size_t query = target.find('?');
  if (query == std::string::npos) return {};
  std::size_t at = query + 1;
  while (at <= target.size()) {
    // The last pair has no '&' after it, so min turns npos into the end of the text. The next
    // start is then size + 1, which ends the loop.
    const std::size_t end = std::min(target.find('&', at), target.size());
    const std::string pair = target.substr(at, end - at);
    // The name must match from the start of the pair up to its '='. For "?website=us&model=X",
    // asking for "model" skips the first pair and returns "X"; a missing parameter and an empty
    // one both return an empty string.
    if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
    at = end + 1;
  }
  return {};
}

// An unknown product gets a valid reply with an empty list, never an empty body, so this path does
// not lead to the 404 in serve().
std::string msi_reply(const std::string& product) {
  if (product == "MAG-B550-TOMAHAWK") {
    // The beta 7C91v1E1 has the latest date but stands second, so a reader that takes the newest
    // entry without looking at the title picks the wrong one. The newest release that is not a
    // beta is 7C91v1D.
    return R"({"result":{"downloads":{"type_title":["BIOS"],"bios":[)"
           R"({"download_title":"AMI BIOS","download_version":"7C91v1D","download_release":"2024-11-05"},)"
           R"({"download_title":"AMI BIOS BETA","download_version":"7C91v1E1","download_release":"2025-02-01"},)"
           R"({"download_title":"AMI BIOS","download_version":"7C91v1C","download_release":"2024-06-20"},)"
           R"({"download_title":"AMI BIOS","download_version":"7C91v1A","download_release":"2023-08-01"}]}}})";
  }
  if (product == "BETA-ONLY") {
    return R"({"result":{"downloads":{"bios":[)"
           R"({"download_title":"BETA","download_version":"7D91v2B1","download_release":"2025-01-10"}]}}})";
  }
  return R"({"result":{"downloads":{"bios":[]}}})";
}

std::string asus_reply(const std::string& website, const std::string& model) {
  // The model is compared in its percent-encoded form because query_value() does not decode. A
  // client that sends '+' for a space does not match.
  if (model == "ROG%20STRIX%20B650E-F%20GAMING%20WIFI") {
    return R"({"Result":{"Obj":[{"Name":"BIOS","Files":[)"
           R"({"Version":"3602","Title":"ROG STRIX B650E-F GAMING WIFI BIOS 3602","Description":"Improve )"
           R"(system stability","ReleaseDate":"2024/11/22"},)"
           R"({"Version":"3701","Title":"BIOS 3701","Description":"Beta version","ReleaseDate":"2025/01/15"},)"
           R"({"Version":"3402","Title":"BIOS 3402","Description":"","ReleaseDate":"2024/08/05"}]}]},"Status":"SUCCESS"})";
  }
  const std::string us_only =
      R"({"Result":{"Obj":[{"Files":[{"Version":"1203","Title":"BIOS 1203","Description":"","ReleaseDate":"2024/02/01"}]}]}})";
  // These two models tell apart two ways of having no list outside the "us" site: ONLY-US returns
  // an empty body, which serve() turns into a 404, while GLOBAL-EMPTY returns a 200 whose list is
  // empty.
  if (model == "ONLY-US") return website == "us" ? us_only : std::string();
  if (model == "GLOBAL-EMPTY") return website == "us" ? us_only : R"({"Result":{"Obj":[]}})";
  return {};
}

// Content-Length counts the bytes of the body. The reason has to stay short: a head cut off at 255
// characters would lose the blank line that ends it.
void answer(SOCKET client, int status, const char* reason, const std::string& body) {
  char head[256];
  std::snprintf(
      head, sizeof(head),
      "HTTP/1.1 %d %s\r\nContent-Type: application/json\r\nContent-Length: %zu\r\nConnection: close\r\n\r\n",
      status, reason, body.size());
  const std::string reply = head + body;
  send(client, reply.data(), static_cast<int>(reply.size()), 0);
}

void serve(SOCKET client) {
  std::string received;
  char buffer[2048];
  // A request may arrive in several pieces, so reading goes on until the blank line after the
  // headers. If the client closes first, nothing is logged or answered.
  while (received.find("\r\n\r\n") == std::string::npos) {
    const int got = recv(client, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t target_start = received.find(' ') + 1;
  // Takes what stands between the first two spaces: in "GET /a?b=1 HTTP/1.1" the target starts at
  // 4 and is "/a?b=1".
  const std::string target = received.substr(target_start, received.find(' ', target_start) - target_start);
  const std::string path = target.substr(0, target.find('?'));
  // Logged before the mode is applied, so delayed and failed requests are in the log too.
  log_request(target);
  const std::string chosen = mode();
  // After the delay the normal reply still goes out. The wait blocks the only thread, so other
  // connections queue meanwhile.
  if (chosen == "slow") Sleep(kSlowMs);
  if (chosen == "fail") return answer(client, 500, "Internal Server Error", "{}");
  std::string body;
  if (path == kMsiPath) body = msi_reply(query_value(target, "product"));
  if (path == kAsusPath) body = asus_reply(query_value(target, "website"), query_value(target, "model"));
  if (body.empty()) return answer(client, 404, "Not Found", "{}");
  // Comes after the 404 check, so only a request that has a real answer gets the broken body.
  if (chosen == "garbage") return answer(client, 200, "OK", "<html>not json");
  answer(client, 200, "OK", body);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned short port = kDefaultPort;
  // Options are read in pairs, so a last option without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--port") == 0) port = static_cast<unsigned short>(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--log") == 0) log_file = argv[i + 1];
  }
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, 8) != 0) {
    return 2;
  }
  for (;;) {
    const SOCKET client = accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    serve(client);
    // Ends the sending side first, so the client sees the end of the reply after its last byte.
    shutdown(client, SD_SEND);
    closesocket(client);
  }
}
