// A stand-in for the hardware monitor's web server: one sensor tree on loopback, one request at a time.
#include <direct.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned short kDefaultPort = 8085;
constexpr const char* kStateFolder = "C:\\ProgramData\\VQStandIns\\lhm";

// Makes both folders on each call, parent first, because _mkdir creates one level at a time. When
// a folder is already there the call just fails, which is harmless.
void log_request(const std::string& path) {
  _mkdir("C:\\ProgramData\\VQStandIns");
  _mkdir(kStateFolder);
  if (FILE* log = std::fopen((std::string(kStateFolder) + "\\calls.log").c_str(), "a")) {
    std::fprintf(log, "%s\n", path.c_str());
    std::fclose(log);
  }
}

// An unset variable gives an empty mode, and so does any environment without it; serve() then
// sends the sensor tree.
std::string mode() {
  const char* text = std::getenv("VQ_LHM_STANDIN");
  return text != nullptr ? text : "";
}

// A value as the monitor writes it in a Spanish locale: "45,5 °C".
std::string reading(double value, const char* unit) {
  char text[64];
  // One decimal is always written, so 4712 becomes "4712.0 MHz" and then "4712,0 MHz". The loop
  // below changes each period in the text, so a unit must not contain one.
  std::snprintf(text, sizeof(text), "%.1f %s", value, unit);
  for (char* c = text; *c != '\0'; ++c) {
    if (*c == '.') *c = ',';
  }
  return text;
}

// The three texts go into the JSON without escaping, so callers must not pass quotes or
// backslashes. The empty Children list marks a leaf of the tree.
std::string sensor(const char* text, const char* id, const std::string& value) {
  return std::string("{\"Text\":\"") + text + "\",\"SensorId\":\"" + id + "\",\"Value\":\"" + value +
         "\",\"Children\":[]}";
}

// A group has neither SensorId nor Value. The children must already be joined with commas, since
// the text is put between the brackets as it is.
std::string node(const char* text, const std::string& children) {
  return std::string("{\"Text\":\"") + text + "\",\"Children\":[" + children + "]}";
}

// Builds the levels from the root down to machine, device, kind of reading and sensor. The same
// name can occur under several kinds ("GPU Core" is a load, a clock and a temperature), so the
// SensorId is what tells the sensors apart.
std::string sensor_tree(unsigned request) {
  // Runs through 0 to 4 with the request number, so that successive polls see values move in a way
  // a test can predict. Request 7 gives 2, and the package power then reads "63,2 W".
  const double wobble = static_cast<double>(request % 5);
  std::string clocks;
  for (int core = 1; core <= 8; ++core) {
    char text[16];
    char id[32];
    std::snprintf(text, sizeof(text), "Core #%d", core);
    // Clock id 0 is the bus speed and the cores take ids 4 to 11, so an id is not the core number:
    // core 1 is "/amdcpu/0/clock/4".
    std::snprintf(id, sizeof(id), "/amdcpu/0/clock/%d", core + 3);
    // The comma goes before each core but the first, which keeps the joined list valid JSON.
    if (core > 1) clocks += ",";
    // Each core is 10 MHz above the one before, so no two cores read alike. On request 0, core 1
    // gives "4710,0 MHz" and core 8 "4780,0 MHz".
    clocks += sensor(text, id, reading(4700.0 + 10 * core + wobble, "MHz"));
  }
  const std::string cpu = node(
      "AMD Ryzen 7 7800X3D",
      node("Clocks", sensor("Bus Speed", "/amdcpu/0/clock/0", "100,0 MHz") + "," + clocks) + "," +
          node("Powers", sensor("Package", "/amdcpu/0/power/0", reading(61.2 + wobble, "W")) + "," +
                             sensor("Core Power", "/amdcpu/0/power/2", "30,4 W")) +
          "," +
          node("Temperatures",
               sensor("Core (Tctl/Tdie)", "/amdcpu/0/temperature/2", reading(71.5 + wobble, "°C")) + "," +
                   sensor("CCD1 (Tdie)", "/amdcpu/0/temperature/7", reading(68.0 + wobble, "°C"))));
  // Readings written as plain text here stay the same on every request; those passed through
  // reading() with wobble change.
  const std::string gpu = node(
      "NVIDIA GeForce RTX 4070",
      node("Loads", sensor("GPU Core", "/gpu-nvidia/0/load/0", reading(57.0 + wobble, "%")) + "," +
                        sensor("D3D 3D", "/gpu-nvidia/0/load/10", reading(55.0, "%"))) +
          "," +
          node("Clocks", sensor("GPU Core", "/gpu-nvidia/0/clock/0", "2475,0 MHz") + "," +
                             sensor("GPU Memory", "/gpu-nvidia/0/clock/4", "10501,0 MHz")) +
          "," + node("Powers", sensor("GPU Package", "/gpu-nvidia/0/power/0", reading(142.0 + wobble, "W"))) +
          "," + node("Controls", sensor("GPU Fan 1", "/gpu-nvidia/0/control/1", "45,0 %")) + "," +
          node("Temperatures",
               sensor("GPU Core", "/gpu-nvidia/0/temperature/0", reading(63.0 + wobble, "°C")) + "," +
                   sensor("GPU Hot Spot", "/gpu-nvidia/0/temperature/2", "74,5 °C")) +
          "," +
          node("Data", sensor("GPU Memory Used", "/gpu-nvidia/0/smalldata/1", "4096,0 MB") + "," +
                           sensor("GPU Memory Total", "/gpu-nvidia/0/smalldata/3", "12282,0 MB")));
  return node("Sensor", node("DESKTOP-VQ", cpu + "," + gpu));
}

// The length is taken from the body in bytes, which matters because the degree sign can take more
// than one. The closed connection also marks the end of the reply.
void answer(SOCKET client, int status, const char* reason, const std::string& body) {
  char head[256];
  std::snprintf(
      head, sizeof(head),
      "HTTP/1.1 %d %s\r\nContent-Type: application/json\r\nContent-Length: %zu\r\nConnection: close\r\n\r\n",
      status, reason, body.size());
  const std::string reply = head + body;
  send(client, reply.data(), static_cast<int>(reply.size()), 0);
}

void serve(SOCKET client, unsigned request) {
  std::string received;
  char buffer[2048];
  // Collects pieces until the headers are complete. A client that leaves early gets no reply and
  // no log line, and the caller still closes its socket.
  while (received.find("\r\n\r\n") == std::string::npos) {
    const int got = recv(client, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t path_start = received.find(' ') + 1;
  const std::string path = received.substr(path_start, received.find(' ', path_start) - path_start);
  log_request(path);
  const std::string chosen = mode();
  // Checked before the path, so in this mode an unknown path gives 500 as well, not 404.
  if (chosen == "fail") return answer(client, 500, "Internal Server Error", "{}");
  // The query string is not cut off, so "/data.json?x=1" is not found.
  if (path != "/data.json") return answer(client, 404, "Not Found", "{}");
  if (chosen == "garbage") return answer(client, 200, "OK", "<html>not json");
  answer(client, 200, "OK", sensor_tree(request));
}

}  // namespace

int main(int argc, char** argv) {
  unsigned short port = kDefaultPort;
  // The port is taken only when --port is the first argument; otherwise the default stays.
  if (argc >= 3 && std::strcmp(argv[1], "--port") == 0)
    port = static_cast<unsigned short>(std::atoi(argv[2]));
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
  // The number goes up for each pass, including failed accepts and requests that end in an error,
  // so two trees in a row may be more than one step apart.
  for (unsigned request = 0;; ++request) {
    const SOCKET client = accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    serve(client, request);
    shutdown(client, SD_SEND);
    closesocket(client);
  }
}
