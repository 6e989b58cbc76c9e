// The small pieces: the start-up switch, hex text, folder sizes, shader caches, the restore-point
// age and the app settings files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/file_path.h"
#include "base/json.h"
#include "base/json_lookup.h"
#include "tweaks/app_settings_files.h"
#include "tweaks/hex_bytes.h"
#include "tweaks/path_sizes.h"
#include "tweaks/restore_point.h"
#include "tweaks/shader_cache.h"
#include "tweaks/slim_apply.h"

namespace vq::tweaks {
namespace {

namespace fs = std::filesystem;
using base::Json;

fs::path fresh(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("vq-tweaks-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void file_of(const fs::path& file, std::size_t bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
}

TEST(StartupApproved, EnabledAndDisabledForms) {
  const auto enabled = startup_approved_value(true, 0x0123456789ABCDEFULL);
  EXPECT_EQ(hex_text({enabled.begin(), enabled.end()}), "020000000000000000000000");
  const auto disabled = startup_approved_value(false, 0x0123456789ABCDEFULL);
  EXPECT_EQ(hex_text({disabled.begin(), disabled.end()}), "03000000efcdab8967452301");
  EXPECT_EQ(hex_bytes("03zz0A1"), (std::vector<std::uint8_t>{0x03, 0x0A}));
  EXPECT_GT(filetime_now(), 133000000000000000ULL);  // after 2022
}

TEST(PathSizes, PatternsSizesAndCleaning) {
  const fs::path root = fresh("clean");
  file_of(root / "Logs" / "a.cab", 1000);
  file_of(root / "Logs" / "b.cab", 500);
  file_of(root / "Logs" / "keep.txt", 70);
  file_of(root / "Temp" / "one.tmp", 300);
  file_of(root / "Temp" / "sub" / "two.tmp", 200);
  ASSERT_EQ(_putenv_s("VQ_TWEAKS_ROOT", base::path_to_utf8(root).c_str()), 0);

  const std::vector<std::string_view> patterns{"%VQ_TWEAKS_ROOT%\\Logs\\*.cab", "%VQ_TWEAKS_ROOT%\\Temp",
                                               "%VQ_TWEAKS_ROOT%\\Missing"};
  EXPECT_EQ(expand_path_pattern(patterns[0]).size(), 2u);
  EXPECT_TRUE(expand_path_pattern(patterns[2]).empty());
  EXPECT_EQ(paths_size(patterns), 2000u);

  // A file held open cannot go: it stays and is not counted.
  std::ifstream held(root / "Temp" / "one.tmp");
  EXPECT_EQ(clean_paths(patterns), 1700u);
  held.close();
  EXPECT_TRUE(fs::exists(root / "Logs" / "keep.txt"));
  EXPECT_FALSE(fs::exists(root / "Logs" / "a.cab"));
  EXPECT_TRUE(fs::exists(root / "Temp"));  // the folder a pattern names stays
  EXPECT_FALSE(fs::exists(root / "Temp" / "sub"));
}

TEST(ShaderCache, SizesRoundToWholeMegabytes) {
  const fs::path local = fresh("shaders");
  ASSERT_EQ(_putenv_s("LOCALAPPDATA", base::path_to_utf8(local).c_str()), 0);
  EXPECT_EQ(shadercache_view(), (Json{{"dirs", Json::array()}, {"total_mb", 0.0}}));
  EXPECT_EQ(
      api_shadercache(false)["msg"],
      "Caché de sombreadores limpiada: 0 MB liberados. La primera partida puede ir peor mientras el juego y "
      "el driver la reconstruyen.");

  file_of(local / "NVIDIA" / "DXCache" / "a.bin", 1468006);       // 1.4 MiB
  file_of(local / "AMD" / "VkCache" / "sub" / "b.bin", 1677722);  // 1.6 MiB
  const Json view = shadercache_view();
  const std::string expected =
      R"j({"dirs":[{"name":"NVIDIA (DirectX)","mb":1.0},{"name":"AMD (Vulkan)","mb":2.0}],"total_mb":3.0})j";
  EXPECT_EQ(base::json_compact(view), expected);

  EXPECT_EQ(api_shadercache(true),
            (Json{{"ok", false}, {"msg", "Cierra el juego antes de limpiar la caché de sombreadores."}}));
  EXPECT_TRUE(fs::exists(local / "NVIDIA" / "DXCache" / "a.bin"));

  std::ifstream held(local / "NVIDIA" / "DXCache" / "a.bin");
  file_of(local / "D3DSCache" / "c.bin", 3 * 1048576);
  const Json cleaned = api_shadercache(false);
  EXPECT_EQ(cleaned["msg"],
            "Caché de sombreadores limpiada: 4 MB liberados (1 archivo en uso se quedó). La primera partida "
            "puede ir peor mientras el juego y el driver la reconstruyen.");
  EXPECT_TRUE(fs::exists(local / "D3DSCache"));
}

TEST(RestorePointView, AgeAdvancesWithTheClockAndRecentMeansTwoHours) {
  const core::ThreadStarter no_thread = [](const std::string&, std::function<void()>) { return false; };
  struct Case {
    double age_at_read;
    double minutes_since;
    std::int64_t age;
    bool recent;
  };
  const Case cases[] = {{90, 0, 90, true}, {100, 20.5, 120, true}, {121, 0, 121, false}};
  for (const Case& c : cases) {
    RestorePointState state;
    state.lock()->info =
        Json{{"when", "2026-12-29 03:00"}, {"age_min", c.age_at_read}, {"desc", "x"}, {"at", 1000.0}};
    state.lock()->info_read = true;
    const Json view = restorepoint_view(state, 1000.0 + c.minutes_since * 60, no_thread);
    EXPECT_EQ(view["age_min"], c.age) << c.age_at_read;
    EXPECT_EQ(view["recent"], c.recent) << c.age_at_read;
    EXPECT_EQ(view["running"], false);
  }
  RestorePointState none;
  none.lock()->info_read = true;
  EXPECT_EQ(restorepoint_view(none, 0, no_thread), (Json{{"running", false},
                                                         {"last", nullptr},
                                                         {"age_min", nullptr},
                                                         {"recent", false},
                                                         {"msg", ""},
                                                         {"pending", false},
                                                         {"created", nullptr},
                                                         {"read_error", ""}}));
}

// A PC without points and a PC whose points Windows would not list are different answers.
TEST(RestorePointRead, NoAnswerIsNotNoPoint) {
  struct Case {
    std::optional<Json> printed;
    bool point;
    std::string error;
  };
  const Case cases[] = {
      {Json{{"when", "2026-12-29 03:00"}, {"age_min", 5}, {"desc", "x"}}, true, ""},
      {Json::object(), false, ""},
      {Json{{"err", "Acceso denegado."}}, false, "Acceso denegado."},
      {Json{{"err", ""}}, false, "sin respuesta"},
      {std::nullopt, false, "sin respuesta"},  // failed, or ran past its limit
      {Json::array({1}), false, "sin respuesta"},
  };
  for (const Case& c : cases) {
    const RestorePointRead read = judge_restore_point_read(c.printed);
    const std::string shown = c.printed ? base::json_compact(*c.printed) : "nothing";
    EXPECT_EQ(read.point.has_value(), c.point) << shown;
    EXPECT_EQ(read.error, c.error) << shown;
  }
}

TEST(AppSettingsFiles, BackupsNeverOverwriteAnOriginal) {
  const fs::path data = fresh("backups");
  const fs::path file = data / "Local State";
  std::ofstream(file, std::ios::binary) << "first";
  const auto one = backup_app_file(file, "hwacc_edge", data, 1700000000);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "second";
  const auto two = backup_app_file(file, "hwacc_edge", data, 1700000000);
  ASSERT_TRUE(one.ok());
  ASSERT_TRUE(two.ok());
  EXPECT_EQ(one->filename(), "hwacc_edge_1700000000.bak");
  EXPECT_EQ(two->filename(), "hwacc_edge_1700000000_2.bak");
  std::ifstream first(*one);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
  EXPECT_FALSE(backup_app_file(data / "missing", "hwacc_edge", data, 1).ok());
}

TEST(AppSettingsFiles, TargetsAndRunningApps) {
  const fs::path local = fresh("apps-local");
  const fs::path roaming = fresh("apps-roaming");
  ASSERT_EQ(_putenv_s("LOCALAPPDATA", base::path_to_utf8(local).c_str()), 0);
  ASSERT_EQ(_putenv_s("APPDATA", base::path_to_utf8(roaming).c_str()), 0);
  EXPECT_FALSE(hwacc_targets("hwacc_spotify").has_value());
  EXPECT_FALSE(hwacc_targets("hwacc_nada").has_value());
  const fs::path store =
      local / "Packages" / "SpotifyAB.SpotifyMusic_zpdnekdrzrea0" / "LocalState" / "Spotify" / "prefs";
  file_of(store, 10);
  EXPECT_EQ(hwacc_targets("hwacc_spotify"), store);

  std::vector<core::ProcInfo> list(2);
  list[0].name = "MSEDGE.EXE";
  list[0].pid = 10;
  list[1].name = "msedge.exe";
  list[1].pid = 20;
  const std::string_view edge[] = {"msedge.exe"};
  EXPECT_TRUE(which_processes_run(edge, list, nullptr));
  const SuiteFilter own_window = [](std::span<const core::ProcInfo> l) {
    std::map<std::uint32_t, std::string> own;
    for (const auto& p : l) own[p.pid] = "ventana";
    return own;
  };
  EXPECT_FALSE(which_processes_run(edge, list, own_window));

  // Edge with acceleration on: nothing to do and no backup.
  const fs::path edge_state = local / "Microsoft" / "Edge" / "User Data" / "Local State";
  file_of(edge_state, 0);
  std::ofstream(edge_state, std::ios::binary) << R"({"hardware_acceleration_mode":{"enabled":true},"b":1})";
  EXPECT_TRUE(std::holds_alternative<NothingToDo>(hwacc_edge_enable(own_window)));
}

}  // namespace
}  // namespace vq::tweaks
