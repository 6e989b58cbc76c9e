// Streaming and recording applications grouped from the tick's process rows.
#include <gtest/gtest.h>

#include "engine/snapshot_blocks.h"

namespace vq::engine {
namespace {

// Two executables share one app name, which is what makes rows merge. Names without an app, such
// as game.exe, must stay out of the result.
std::optional<std::string> namer(std::string_view exe) {
  if (exe == "obs64.exe" || exe == "obs-browser-page.exe") return "OBS Studio";
  if (exe == "Streamlabs OBS.exe") return "Streamlabs";
  return std::nullopt;
}

TEST(StreamingApps, ProcessesOfOneAppAddUpAndTheBusiestGpuRowNamesTheEngine) {
  // CPU and memory add up per app: 5.5 + 1.0 = 6.5 and 400 + 50.5 = 450.5. The null CPU counts as
  // 0.0.
  const base::Json cpu_rows = base::Json::array({
      {{"name", "game.exe"}, {"cpu", 40.0}, {"ram_mb", 3000.0}},
      {{"name", "obs64.exe"}, {"cpu", 5.5}, {"ram_mb", 400.0}},
      {{"name", "Streamlabs OBS.exe"}, {"cpu", nullptr}, {"ram_mb", 100.0}},
      {{"name", "obs-browser-page.exe"}, {"cpu", 1.0}, {"ram_mb", 50.5}},
  });
  // The GPU figure is the highest row, 12.0, not the sum of 16.0, and its row names the engine.
  // The 4.0 row still turns "encoding" on, because any row of the app on an encoding engine is
  // enough.
  const base::Json gpu_rows = base::Json::array({
      {{"name", "obs64.exe"}, {"gpu", 12.0}, {"engine", "3D"}},
      {{"name", "obs-browser-page.exe"}, {"gpu", 4.0}, {"engine", "Codificación de vídeo"}},
      {{"name", "other.exe"}, {"gpu", 90.0}, {"engine", "Codificación"}},
  });
  const base::Json apps = group_streaming_apps(cpu_rows, gpu_rows, namer);
  const base::Json expected = base::Json::array({
      {{"app", "OBS Studio"},
       {"exe", "obs64.exe"},
       {"cpu", 6.5},
       {"ram_mb", 450.5},
       {"gpu", 12.0},
       {"engine", "3D"},
       {"encoding", true}},
      {{"app", "Streamlabs"},
       {"exe", "Streamlabs OBS.exe"},
       {"cpu", 0.0},
       {"ram_mb", 100.0},
       {"gpu", 0},
       {"engine", nullptr},
       {"encoding", false}},
  });
  EXPECT_EQ(apps, expected);
}

TEST(StreamingApps, GpuRowsAloneMakeNoGroup) {
  // The process rows create the groups; GPU rows only add to a group that exists.
  const base::Json gpu_rows = base::Json::array({{{"name", "obs64.exe"}, {"gpu", 12.0}, {"engine", "3D"}}});
  EXPECT_EQ(group_streaming_apps(base::Json::array(), gpu_rows, namer), base::Json::array());
}

}  // namespace
}  // namespace vq::engine
