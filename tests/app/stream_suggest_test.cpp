#include "app/stream_suggest.h"

#include <gtest/gtest.h>

namespace vq::app {
namespace {

using base::Json;

TEST(StreamSuggest, TheProfileComesFirstAndTheLoadOnlyWhileTheGameDraws) {
  const Json snapshot{{"gpu", {{"name", "NVIDIA GeForce RTX 3060"}, {"util", 97}}},
                      {"cpu", {{"name", "AMD Ryzen 5 5600G"}}},
                      {"fps", {{"active", true}, {"avg10", 143.6}}},
                      {"max_hz", 144}};
  const Json profile{{"gpu", {{"name", "NVIDIA GeForce RTX 4090"}, {"vendor", "nvidia"}}},
                     {"cpu", {{"cores", 8}}}};
  const verdict::StreamInputs in = stream_inputs(snapshot, profile, Json{{"upload_mbps", " 12.5 "}});
  EXPECT_EQ(in.gpu_name, "NVIDIA GeForce RTX 4090");
  EXPECT_EQ(in.gpu_vendor, "nvidia");
  EXPECT_EQ(in.cpu_name, "AMD Ryzen 5 5600G");
  EXPECT_EQ(in.cpu_cores, 8u);
  EXPECT_EQ(in.upload_mbps, 12.5);
  EXPECT_EQ(in.gpu_util, 97);
  EXPECT_EQ(in.fps_avg, 143.6);
  EXPECT_EQ(in.max_hz, 144);

  Json idle = snapshot;
  idle["fps"]["active"] = false;
  const verdict::StreamInputs quiet = stream_inputs(idle, Json::object(), Json{{"upload_mbps", "rápida"}});
  EXPECT_EQ(quiet.gpu_name, "NVIDIA GeForce RTX 3060");
  EXPECT_FALSE(quiet.cpu_cores);
  EXPECT_FALSE(quiet.upload_mbps);
  EXPECT_FALSE(quiet.gpu_util);
  EXPECT_FALSE(quiet.fps_avg);
}

TEST(StreamSuggest, TheRouteAnswersTheAdviceForTheLiveView) {
  common::LiveView view("ajustes.json");
  *view.snapshot.lock() = Json{{"gpu", {{"name", "AMD Radeon RX 7800 XT"}}}};
  const Json advice = stream_suggest_inputs(view, Json{{"upload_mbps", 40}});
  EXPECT_EQ(advice["caps"]["encoder"], "AMF");
  EXPECT_EQ(advice["upload_mbps"], 40.0);
  EXPECT_EQ(advice["platforms"].size(), 5u);
}

}  // namespace
}  // namespace vq::app
