#include "hardware/sysinfo_service.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/json.h"

namespace vq::hardware {
namespace {

using base::Json;

// The service's outside world, kept in memory and recorded.
struct FakeWorld {
  std::optional<Json> saved_file;
  Json collected = {{"cpu", {{"name", "AMD Ryzen 5 7600"}}}, {"gpu", {{"name", "AMD Radeon RX 7600"}}}};
  bool script_answers = true;
  std::string failure = "Windows no dio los datos de tu equipo: Acceso denegado.";
  std::vector<Json> saves;
  std::vector<Json> published;
  int adopted = 0;
  int collections = 0;
  std::vector<std::function<void()>> threads;
  std::vector<Json> panel_calls;
  Json panel_types = nullptr;
  Json bios_check = nullptr;
  bool thread_starts = true;  // false: the system refuses every new thread
  // prueba_discos.json as each read of it finds it: the last entry stays once the others are used.
  std::vector<Json> disk_results{Json::object()};
  std::size_t disk_reads = 0;

  SysinfoServices services() {
    SysinfoServices s;
    s.configuration = [] { return Json::object(); };
    s.nvml_snapshot = [] { return Json::object(); };
    s.load_disk_results = [this] { return disk_results[std::min(disk_reads++, disk_results.size() - 1)]; };
    s.collect = [this](const Json&, const Json&, const Json&) {
      ++collections;
      if (script_answers) return CollectedProfile{collected, true, {}};
      return CollectedProfile{Json({{"cpu", {{"name", ""}}}, {"error", failure}}), false, failure};
    };
    s.read_saved_profile = [this] { return saved_file; };
    s.save_profile = [this](const Json& profile) { saves.push_back(profile); };
    s.publish_profile = [this](const Json& profile) { published.push_back(profile); };
    s.profile_adopted = [this] { ++adopted; };
    s.panel_types = [this] { return panel_types; };
    s.bios_check = [this] { return bios_check; };
    s.estimate_panel = [this](const Json& name, const Json& rate, const std::optional<std::string>& choice) {
      const Json call = {{"name", name}, {"rate", rate}, {"choice", choice ? Json(*choice) : Json(nullptr)}};
      panel_calls.push_back(call);
      return call;
    };
    s.start_thread = [this](std::function<void()> body) {
      threads.push_back(std::move(body));
      return thread_starts;
    };
    return s;
  }
};

TEST(SysinfoService, TheSavedProfileAnswersAtOnceAndTheBackgroundCollectionReportsChangesOnce) {
  SysinfoState state;
  FakeWorld world;
  world.saved_file =
      Json{{"cpu", {{"name", "Intel(R) Core(TM) i5-12400F"}}}, {"gpu", {{"name", "AMD Radeon RX 7600"}}}};
  const SysinfoServices services = world.services();

  const Json reply = sysinfo_json(state, services, false);
  EXPECT_EQ(reply["cpu"]["name"], "Intel(R) Core(TM) i5-12400F");
  EXPECT_EQ(reply["bg"], true);
  EXPECT_EQ(reply["monitors"], nullptr);
  EXPECT_FALSE(reply.contains("panel_types"));
  EXPECT_EQ(reply["bench_running"], nullptr);
  EXPECT_EQ(world.published.size(), 1u);
  EXPECT_EQ(world.adopted, 1);
  ASSERT_EQ(world.threads.size(), 1u);
  EXPECT_EQ(world.collections, 0);
  EXPECT_EQ(sysinfo_status(state), Json({{"busy", true}, {"changes", Json::array()}}));
  EXPECT_EQ(reply["changes"], nullptr);

  // A second request does not adopt again or start another collection.
  (void)sysinfo_json(state, services, false);
  EXPECT_EQ(world.threads.size(), 1u);

  world.threads[0]();
  EXPECT_EQ(world.saves.size(), 1u);
  EXPECT_EQ(sysinfo_status(state), Json({{"busy", false},
                                         {"changes", Json::array({{{"what", "Procesador"},
                                                                   {"old", "Intel(R) Core(TM) i5-12400F"},
                                                                   {"new", "AMD Ryzen 5 7600"}}})}}));
  EXPECT_EQ(sysinfo_status(state), Json({{"busy", false}, {"changes", Json::array()}}));
  // Every profile reply of the run still tells the changes, each in its request's language.
  const Json later = sysinfo_json(state, services, false);
  EXPECT_EQ(later["bg"], false);
  EXPECT_EQ(
      later["changes"],
      Json::array(
          {{{"what", "Procesador"}, {"old", "Intel(R) Core(TM) i5-12400F"}, {"new", "AMD Ryzen 5 7600"}}}));
}

// A collection whose thread the system refused is not running: nothing may wait for it for ever.
TEST(SysinfoService, ABackgroundCollectionThatCannotStartIsNotBusy) {
  SysinfoState state;
  FakeWorld world;
  world.saved_file = Json{{"cpu", {{"name", "Intel(R) Core(TM) i5-12400F"}}}};
  world.thread_starts = false;
  const Json reply = sysinfo_json(state, world.services(), false);
  EXPECT_EQ(reply["cpu"]["name"], "Intel(R) Core(TM) i5-12400F");
  EXPECT_EQ(reply["bg"], false);
  EXPECT_EQ(sysinfo_status(state), Json({{"busy", false}, {"changes", Json::array()}}));
}

TEST(SysinfoService, FirstRequestsArrivingTogetherAdoptTheSavedProfileOnce) {
  SysinfoState state;
  FakeWorld world;
  world.saved_file = Json{{"cpu", {{"name", "Intel(R) Core(TM) i5-12400F"}}}};
  SysinfoServices services = world.services();
  std::mutex recorded;
  services.publish_profile = [&](const Json& profile) {
    const std::lock_guard guard(recorded);
    world.published.push_back(profile);
  };
  std::vector<std::thread> requests;
  std::vector<Json> replies(8);
  for (std::size_t i = 0; i < replies.size(); ++i) {
    requests.emplace_back([&, i] { replies[i] = sysinfo_json(state, services, false); });
  }
  for (std::thread& request : requests) request.join();
  EXPECT_EQ(world.threads.size(), 1u);
  EXPECT_EQ(world.published.size(), 1u);
  EXPECT_EQ(world.collections, 0);
  for (const Json& reply : replies) EXPECT_EQ(reply["cpu"]["name"], "Intel(R) Core(TM) i5-12400F");
}

TEST(SysinfoService, ASavedProfileWithoutProcessorIsIgnored) {
  // The last one is a reading in which Windows found no part, saved by an earlier version.
  const Json empty_reading = {{"name", ""}, {"cores", nullptr}};
  for (const Json& cpu : {Json(nullptr), Json(0), Json(""), Json::object(), empty_reading}) {
    SysinfoState state;
    FakeWorld world;
    world.saved_file = Json{{"cpu", cpu}, {"gpu", {{"name", nullptr}}}, {"ram", {{"gb", 0}}}};
    const Json reply = sysinfo_json(state, world.services(), false);
    EXPECT_EQ(reply["cpu"]["name"], "AMD Ryzen 5 7600");
    EXPECT_EQ(reply["bg"], false);
    EXPECT_TRUE(world.threads.empty());
    EXPECT_EQ(world.saves.size(), 1u);
    EXPECT_EQ(sysinfo_status(state), Json({{"busy", false}, {"changes", Json::array()}}));
  }
}

// A second refresh is not queued; a plain request during one answers the profile held now and says
// a reading runs, so a page that was away sees it.
TEST(SysinfoService, OneRefreshAtATimeAndEveryReplyTellsItRuns) {
  SysinfoState state;
  FakeWorld world;
  state.refresh_running = true;
  EXPECT_EQ(sysinfo_json(state, world.services(), true), Json({{"pending", true}}));
  EXPECT_EQ(world.collections, 0);
  state.refresh_running = false;
  const Json refreshed = sysinfo_json(state, world.services(), true);
  EXPECT_EQ(refreshed["cpu"]["name"], "AMD Ryzen 5 7600");
  EXPECT_EQ(refreshed["refreshing"], false);
  EXPECT_FALSE(state.refresh_running.load());
  state.refresh_running = true;
  const Json during = sysinfo_json(state, world.services(), false);
  EXPECT_EQ(during["cpu"]["name"], "AMD Ryzen 5 7600");
  EXPECT_EQ(during["refreshing"], true);
}

TEST(SysinfoService, AnEmptyCollectionKeepsTheCachedProfileAndSaysWhy) {
  SysinfoState state;
  FakeWorld world;
  world.saved_file = Json{{"cpu", {{"name", "Intel(R) Core(TM) i5-12400F"}}}};
  const SysinfoServices services = world.services();
  EXPECT_EQ(sysinfo_json(state, services, false)["read_error"], nullptr);
  world.script_answers = false;
  world.threads[0]();
  EXPECT_TRUE(world.saves.empty());
  EXPECT_EQ(sysinfo_status(state)["changes"], Json::array());
  const Json kept = sysinfo_json(state, services, true);
  EXPECT_EQ(kept["cpu"]["name"], "Intel(R) Core(TM) i5-12400F");
  EXPECT_FALSE(kept.contains("error"));
  EXPECT_EQ(kept["read_error"], world.failure);
  EXPECT_TRUE(world.saves.empty());
  world.script_answers = true;
  EXPECT_EQ(sysinfo_json(state, services, true)["read_error"], nullptr);
  EXPECT_EQ(world.saves.size(), 1u);
}

// With nothing read before, the failed reading is what the page gets, saying why, but it is never
// saved: the next run would compare the PC with an empty one and report every part as changed.
TEST(SysinfoService, AFailedFirstReadingIsShownWithItsReasonAndNeverSaved) {
  SysinfoState state;
  FakeWorld world;
  world.script_answers = false;
  const SysinfoServices services = world.services();
  const Json failed = sysinfo_json(state, services, false);
  EXPECT_EQ(failed["error"], world.failure);
  EXPECT_EQ(failed["read_error"], world.failure);
  EXPECT_TRUE(world.saves.empty());
  // A second failure replaces the first (its reason may differ); a reading that works replaces both.
  world.failure = "Windows no dio los datos de tu equipo: PowerShell no respondió en 90 segundos.";
  EXPECT_EQ(sysinfo_json(state, services, true)["error"], world.failure);
  world.script_answers = true;
  const Json read = sysinfo_json(state, services, true);
  EXPECT_EQ(read["cpu"]["name"], "AMD Ryzen 5 7600");
  EXPECT_FALSE(read.contains("error"));
  EXPECT_EQ(read["read_error"], nullptr);
  EXPECT_EQ(world.saves.size(), 1u);
}

TEST(SysinfoService, MonitorsGetPanelEstimatesAndTheBoardItsBiosVerdict) {
  SysinfoState state;
  FakeWorld world;
  world.collected = {{"board", {{"maker", "ASUSTeK COMPUTER INC."}}},
                     {"cpu", {{"name", "x"}}},
                     {"monitors", Json::array({{{"name", "XV272U"}, {"hz", 0}, {"max_hz", 170}},
                                               {{"name", "Otro"}, {"hz", 60}, {"max_hz", 75}},
                                               "hand-edited"})}};
  world.panel_types = {{"XV272U", "ips"}, {"Otro", 3}};
  world.bios_check = {{"status", "yellow"}, {"extra", 1}};
  const Json reply = sysinfo_json(state, world.services(), false);
  EXPECT_EQ(reply["monitors"][0]["panel"], Json({{"name", "XV272U"}, {"rate", 170}, {"choice", "ips"}}));
  EXPECT_EQ(reply["monitors"][1]["panel"], Json({{"name", "Otro"}, {"rate", 60}, {"choice", nullptr}}));
  EXPECT_EQ(reply["monitors"][2], "hand-edited");
  EXPECT_EQ(reply["panel_types"], Json({{"oled", "OLED"},
                                        {"ips", "IPS"},
                                        {"va", "VA"},
                                        {"tn", "TN"},
                                        {"tv_oled", "TV OLED"},
                                        {"tv_lcd", "TV LCD"}}));
  EXPECT_EQ(reply["board"]["check"], Json({{"status", "yellow"}, {"latest", nullptr}, {"url", nullptr}}));
  // The cache itself is never given the reply's additions.
  EXPECT_FALSE(cached_sysinfo(state)->at("monitors")[0].contains("panel"));

  world.bios_check = "not a verdict";
  EXPECT_FALSE(sysinfo_json(state, world.services(), false)["board"].contains("check"));
  state.profile.lock()->emplace(Json{{"monitors", Json::array()}, {"board", "none"}});
  world.bios_check = {{"status", "green"}};
  const Json bare = sysinfo_json(state, world.services(), false);
  EXPECT_TRUE(bare.contains("panel_types"));
  EXPECT_EQ(bare["board"], "none");
}

TEST(SysinfoService, TheDiskTestShowsItsDriveAndItsFailure) {
  SysinfoState state;
  FakeWorld world;
  *state.bench_drive.lock() = "D";
  *state.bench_error.lock() = "E: No se pudo crear el archivo de prueba (permiso o disco lleno).";
  const Json reply = sysinfo_json(state, world.services(), false);
  EXPECT_EQ(reply["bench_running"], "D");
  EXPECT_EQ(reply["bench_error"], "E: No se pudo crear el archivo de prueba (permiso o disco lleno).");
}

// A disk test, the background collection or a reading asked for ends while a reply is being built
// (here: while the board's verdict is asked for). A reply that says it no longer runs must carry what
// it left, or the page stops asking with the old profile.
TEST(SysinfoService, AReplyThatTellsSomethingEndedCarriesWhatItLeft) {
  struct Case {
    const char* what;
    std::function<void(SysinfoState&)> begin;
    std::function<void(Json&, SysinfoState&)> end;  // what it does to the profile, then to its flag
    std::function<bool(const Json&)> still_running;
  };
  const Case cases[] = {
      {"disk test", [](SysinfoState& state) { *state.bench_drive.lock() = "C"; },
       [](Json& profile, SysinfoState& state) {
         profile["disks"] = "C: 2 GB/s";
         state.bench_drive.lock()->reset();
       },
       [](const Json& reply) { return !reply["bench_running"].is_null(); }},
      {"background collection", [](SysinfoState& state) { state.background_busy = true; },
       [](Json& profile, SysinfoState& state) {
         profile["disks"] = "new";
         state.background_busy = false;
       },
       [](const Json& reply) { return reply["bg"] == true; }},
      {"reading asked for", [](SysinfoState& state) { state.refresh_running = true; },
       [](Json& profile, SysinfoState& state) {
         profile["disks"] = "new";
         state.refresh_running = false;
       },
       [](const Json& reply) { return reply["refreshing"] == true; }},
  };
  for (const Case& c : cases) {
    SysinfoState state;
    FakeWorld world;
    world.collected = {{"cpu", {{"name", "x"}}}, {"board", Json::object()}, {"disks", Json::array()}};
    ASSERT_TRUE(sysinfo_json(state, world.services(), false).is_object());
    c.begin(state);
    SysinfoServices services = world.services();
    services.bios_check = [&] {
      Json changed = *cached_sysinfo(state);
      c.end(changed, state);
      state.profile.lock()->emplace(changed);
      return Json(nullptr);
    };
    const Json reply = sysinfo_json(state, services, false);
    EXPECT_TRUE(c.still_running(reply) || !reply["disks"].is_array()) << c.what << ": " << reply.dump();
  }
}

// A disk test that ends while the PC is read (its result stored after the collection read the results,
// or just as the new profile is adopted) keeps its result in the new profile, in the cache and in the
// saved file, rated by it.
TEST(SysinfoService, ADiskTestThatEndsDuringAReadingKeepsItsResult) {
  const Json result = {{"seq_write", 2900.0},
                       {"seq_read", 3200.0},
                       {"iops", 9000.0},
                       {"rand4k", 35.2},
                       {"date", "2026-05-01 10:00"}};
  const Json old_result = {{"seq_write", 400.0},
                           {"seq_read", 420.0},
                           {"iops", 5000.0},
                           {"rand4k", 20.0},
                           {"date", "2026-01-01 10:00"}};
  // The read of the results file at which the new result is first there: after the collection, after
  // the adoption.
  for (const std::size_t appears_at : {1u, 2u}) {
    SysinfoState state;
    FakeWorld world;
    world.collected = {
        {"cpu", {{"name", "x"}}},
        {"disks", Json::array({{{"name", "NVMe"},
                                {"bus", "NVMe"},
                                {"bench", old_result},
                                {"vols", Json::array({{{"letter", "C"}}})},
                                {"score", 7.0},
                                {"note", "SSD SATA"}},
                               {{"name", "HDD"},
                                {"media", "HDD"},
                                {"bench", nullptr},
                                {"vols", Json::array({{{"letter", "D"}}})},
                                {"score", 3.0},
                                {"note", "Disco mecánico: tirones y texturas tardías en VQ"}}})}};
    world.disk_results.assign(appears_at, Json{{"C", old_result}, {"D", nullptr}});
    world.disk_results.push_back(Json{{"C", result}, {"D", nullptr}});
    const Json reply = sysinfo_json(state, world.services(), true);
    SCOPED_TRACE(appears_at);
    for (const Json& profile : {reply, *cached_sysinfo(state), world.saves.at(0)}) {
      EXPECT_EQ(profile["disks"][0]["bench"], result);
      EXPECT_EQ(profile["disks"][0]["score"], 9.3);
      EXPECT_EQ(profile["disks"][0]["note"], "NVMe rápido");
      EXPECT_EQ(profile["disks"][1]["bench"], nullptr);
      EXPECT_EQ(profile["disks"][1]["score"], 3.0);
    }
  }
}

}  // namespace
}  // namespace vq::hardware
