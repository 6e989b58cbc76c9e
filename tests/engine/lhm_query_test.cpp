/*
 * Checks the steps between the monitor's URL setting and the snapshot's hardware block. A port is
 * taken from the setting, a raw HTTP reply is accepted or refused and its JSON body parsed, and
 * parsed readings are reduced to one CPU temperature and one GPU. Replies are string literals and
 * readings are filled in by hand, so these tests open no connection and each step is checked apart
 * from the others.
 */
#include "engine/lhm_query.h"

#include <gtest/gtest.h>

namespace vq::engine {
namespace {

TEST(LhmPort, OnlyThePortOfTheSettingIsUsed) {
  struct Case {
    base::Json url;
    std::uint16_t port;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9000/data.json", 9000},
      {"http://192.168.1.5:9000/other/path", 9000},
      {"127.0.0.1:9000", 8085},  // no scheme
      {"http://127.0.0.1/data.json", 8085},
      {"http://127.0.0.1:+9001/", 9001},
      {"http://127.0.0.1:70000/", 8085},
      {"http://127.0.0.1:-1/", 8085},
      {"http://127.0.0.1:90a0/", 8085},
      {"http://", 8085},
      {9000, 8085},  // not a text: the default URL
  };
  for (const Case& c : cases) EXPECT_EQ(lhm_port_of(&c.url), c.port) << c.url;
  // A null pointer also gives the default, so an absent setting needs no check before the call.
  EXPECT_EQ(lhm_port_of(nullptr), 8085);
}

TEST(LhmReply, TakesOnlyAnHttp1OkReplyWithAJsonBody) {
  struct Case {
    std::string reply;
    bool accepted;
  };
  // The chunked case joins a 4-byte and a 3-byte chunk into the same 7-byte object as the plain
  // cases, and "Chunked" shows that case is ignored. The status must be exactly 200, so 2000
  // fails. In the cut case the size line promises 9 bytes and 7 follow; zz is no hexadecimal size.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"a\":1}", true},
      {"HTTP/1.0 200 OK\r\n\r\n {\"a\":1} \r\n", true},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n4\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\n\r\n", true},
      {"HTTP/1.1 404 Not Found\r\n\r\n{\"a\":1}", false},
      {"HTTP/2 200\r\n\r\n{\"a\":1}", false},
      {"HTTP/1.1 2000 OK\r\n\r\n{\"a\":1}", false},
      {"HTTP/1.1 200 OK\r\n{\"a\":1}", false},                                         // no end of header
      {"HTTP/1.1 200 OK\r\n\r\n{\"a\":1} trailing", false},                            // not one JSON value
      {"HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n9\r\n{\"a\":1}", false},  // chunk cut short
      {"HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n", false},
  };
  for (const Case& c : cases) {
    const std::optional<base::Json> json = lhm_reply_json(c.reply);
    EXPECT_EQ(json.has_value(), c.accepted) << c.reply;
    if (json) EXPECT_EQ(*json, base::Json({{"a", 1}}));
  }
}

TEST(LhmReply, AChunkSizeMayCarryAnExtension) {
  // Chunk sizes are hexadecimal: 1a is 1 × 16 + 10 = 26 bytes. The text from the semicolon to the
  // line end is skipped.
  const std::string data(26, 'x');
  EXPECT_EQ(decode_chunked_body("1a;name=value\r\n" + data + "\r\n0\r\n\r\n"), data);
  // Decoding also ends when the input ends after a chunk, without the closing chunk.
  EXPECT_EQ(decode_chunked_body("2\r\nab\r\n"), "ab");
}

TEST(LhmReply, ARequestCutByTheReceiveTimeOutIsStillRead) {
  // The body is complete; the peer just never closed the connection.
  EXPECT_TRUE(
      lhm_reply_json("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\n\r\n{\"Children\":[]}").has_value());
  // The request asks the peer to close, which would mark the end of the reply, but the case above
  // shows that reading must not depend on it.
  EXPECT_EQ(lhm_request_text(), "GET /data.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

sys::LhmGpu gpu(std::string path, int vendor, base::Json sensors) {
  return sys::LhmGpu{std::move(path), vendor, std::move(sensors)};
}

TEST(HwMonitorReading, ChoosesTheCpuTemperatureByName) {
  struct Case {
    std::vector<std::pair<std::string, double>> temps;
    base::Json chosen;
  };
  // A package or die temperature goes before a core reading even when it is lower: 65 is chosen
  // over Core Max at 80. With cores alone the result is 75 out of 70 and 75. NaN is passed over,
  // and no temperatures at all give null, not 0.
  const Case cases[] = {
      {{{"Core Max", 80}, {"CPU Package", 65}}, 65},
      {{{"Core #1", 70}, {"Core #2", 75}}, 75},
      {{{"Package", 50}, {"Tctl/Tdie", 61}}, 61},
      {{{"Core #1", std::nan("")}, {"Core #2", 40}}, 40},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    sys::LhmReadings readings;
    readings.cpu_temps = c.temps;
    EXPECT_EQ(hw_monitor_reading(readings)["cpu_temp"], c.chosen);
  }
}

TEST(HwMonitorReading, KeepsEveryReadingInItsOrder) {
  sys::LhmReadings readings;
  // "Core #1" occurs twice. An object holds a key once, so it keeps its first place and takes the
  // later value, 62.
  readings.cpu_temps = {{"Core #1", 60}, {"CPU Package", 66}, {"Core #1", 62}};
  readings.core_clocks = {4200, 4800};
  readings.cpu_package_power = 71.5;
  const base::Json reading = hw_monitor_reading(readings);
  // Comparing the text and not the values also fixes the order of the keys.
  EXPECT_EQ(
      base::json_compact(reading),
      R"({"cpu_temps":{"Core #1":62.0,"CPU Package":66.0},"core_clocks":[4200.0,4800.0],"cpu_power":71.5,)"
      R"("gpu_hotspot":null,"gpu":{},"cpu_temp":66.0})");
}

TEST(HwMonitorReading, PrefersTheDiscreteGpuAndOfEqualsTheLaterOne) {
  sys::LhmReadings readings;
  readings.gpus = {gpu("/gpu-amd/0", 2, {{"name", "AMD RADEON(TM) Graphics"}, {"hotspot", 70}}),
                   gpu("/gpu-amd/1", 2, {{"name", "AMD Radeon RX 7800 XT"}, {"hotspot", 81}})};
  base::Json reading = hw_monitor_reading(readings);
  EXPECT_EQ(reading["gpu"]["name"], "AMD Radeon RX 7800 XT");
  EXPECT_EQ(reading["gpu_hotspot"], 81);

  // Vendor and memory are equal here, so position decides. Neither card has a hotspot, and the
  // top-level value becomes null.
  readings.gpus = {gpu("/gpu-nvidia/0", 3, {{"name", "NVIDIA A"}, {"vram_total_mb", 8192}}),
                   gpu("/gpu-nvidia/1", 3, {{"name", "NVIDIA B"}, {"vram_total_mb", 8192}})};
  reading = hw_monitor_reading(readings);
  EXPECT_EQ(reading["gpu"]["name"], "NVIDIA B");
  EXPECT_TRUE(reading["gpu_hotspot"].is_null());
}

}  // namespace
}  // namespace vq::engine
