// Going back in the change history: which points are undone, in which order, what the reply says,
// and what stops or fails a revert.
#include "fixes/revert.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "core/registry.h"
#include "fix_test_pc.h"
#include "fixes/history_view.h"

namespace vq::fixes::testing {
namespace {

using base::Json;
namespace fs = std::filesystem;

const std::string kKey = "Software\\VQTest\\Revert";

Json reg_item(const std::string& name, Json old_value) {
  const bool existed = !old_value.is_null();
  return {{"hive", "HKCU"},     {"path", kKey},       {"name", name},
          {"existed", existed}, {"value", old_value}, {"type", existed ? Json(4) : Json(nullptr)},
          {"k", "reg"}};
}

class RevertTest : public FixTest {
 protected:
  // A point that set `name` to `value`, recording what it was.
  void set_point(const std::string& title, const std::string& name, std::uint32_t value) {
    const auto before = core::reg_read_value("HKCU", kKey, name);
    history_->begin(title, "correccion");
    history_->add_item(reg_item(name, before ? core::reg_value_to_json(*before) : Json(nullptr)));
    history_->add_label(title);
    history_->commit();
    ASSERT_FALSE(core::reg_write_value("HKCU", kKey, name, core::RegDword{value}));
  }
  void point_with(const std::string& title, std::vector<Json> items) {
    history_->begin(title, "correccion");
    for (Json& item : items) history_->add_item(std::move(item));
    history_->commit();
  }
  Json value(const std::string& name) {
    const auto read = core::reg_read_value("HKCU", kKey, name);
    return read ? core::reg_value_to_json(*read) : Json(nullptr);
  }
  void SetUp() override {
    FixTest::SetUp();
    for (const char* name : {"a", "b", "c"}) core::reg_delete_value("HKCU", kKey, name);
    ASSERT_FALSE(core::reg_write_value("HKCU", kKey, "a", core::RegDword{1}));
  }
};

TEST_F(RevertTest, GoingBackToAPointUndoesOnlyTheNewerOnesNewestFirst) {
  set_point("uno", "a", 2);
  set_point("dos", "a", 3);
  set_point("tres", "b", 4);
  const Json reply = revert_to("+2");
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["msg"], "Listo: volviste al punto elegido (1 punto deshecho, 1 valor restaurado).");
  EXPECT_EQ(value("b"), nullptr);
  EXPECT_EQ(value("a"), 3);
  EXPECT_EQ(reply["current"], 2);
  EXPECT_EQ(reply["active"], 2);

  const Json all = revert_change_point(context(), {{"point", 0}});
  EXPECT_EQ(all["msg"], "Listo: volviste al estado inicial (2 puntos deshechos, 2 valores restaurados).");
  EXPECT_EQ(value("a"), 1);
  EXPECT_EQ(all["current"], 0);
  EXPECT_EQ(revert_to(0)["msg"], "No había nada que deshacer después de ese punto.");
}

TEST_F(RevertTest, ARequestWithoutAValidPointUndoesNothing) {
  set_point("uno", "a", 2);
  for (const Json& point :
       {Json("-3"), Json("1.5"), Json("abc"), Json(""), Json(-1), Json(1.5), Json(nullptr)}) {
    SCOPED_TRACE(point.dump());
    const Json reply = revert_to(point);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["active"], 1);
  }
  EXPECT_EQ(revert_change_point(context(), Json::object())["active"], 1);
  EXPECT_EQ(value("a"), 2);
  EXPECT_EQ(requested_point({{"point", "12"}}), 12u);
  EXPECT_EQ(requested_point({{"point", "99999999999999999999"}}), std::nullopt);
}

TEST_F(RevertTest, AValueChangedSinceTheFixStillGoesBackToWhatItWasBefore) {
  set_point("uno", "a", 2);
  ASSERT_FALSE(core::reg_write_value("HKCU", kKey, "a", core::RegSz{"cambiado"}));
  revert_to(0);
  const auto read = core::reg_read_value("HKCU", kKey, "a");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, core::RegValue(core::RegDword{1}));
}

TEST_F(RevertTest, FailingItemsAreCountedAndTheirPointIsStillMarked) {
  std::vector<Json> items;
  for (int i = 0; i < 12; ++i)
    items.push_back({{"k", "file"}, {"path", "x"}, {"backup", "nada"}, {"label", "App"}});
  items.push_back({{"k", "cpu_max"}, {"ac", nullptr}});
  items.push_back({{"k", "otra"}});
  point_with("Roto", std::move(items));
  const Json reply = revert_to(0);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["errors"].size(), 10u);
  EXPECT_EQ(reply["errors"][0], "Roto: falta el respaldo de App");
  EXPECT_EQ(reply["msg"],
            "Volviste al estado inicial solo en parte (1 punto deshecho, 0 valores restaurados). 12 no "
            "se pudieron restaurar.");
  const Json point = history_->document().snapshot()["events"][0];
  EXPECT_EQ(point["revert_errors"], true);
  EXPECT_TRUE(point["reverted"].is_number());
  EXPECT_EQ(reply["events"][0]["revert_errors"], true);
  // The list stays with the history for a panel opened again later, until the next undo.
  EXPECT_EQ(history_view(context())["undo_errors"], reply["errors"]);
  (void)revert_to(0);
  EXPECT_EQ(history_view(context())["undo_errors"], Json::array());
}

TEST_F(RevertTest, TheRunningGameStopsTheWalkAtAPointWithGameFiles) {
  const fs::path file = folder() / "PROFSAVE_profile";
  const fs::path copy = folder() / "PROFSAVE_profile.bak";
  std::ofstream(file) << "nuevo";
  std::ofstream(copy) << "viejo";
  set_point("uno", "a", 2);
  point_with("juego", {{{"k", "gamecfg"}, {"path", file.string()}, {"backup", copy.string()}}});
  set_point("tres", "b", 4);
  game_running_ = true;
  const Json reply = revert_to(0);
  EXPECT_EQ(reply["ok"], false);
  // Short of the chosen point, the message never says it was reached.
  EXPECT_EQ(
      reply["msg"],
      "Se deshizo solo una parte (1 punto deshecho, 1 valor restaurado): el juego está abierto y un punto "
      "más viejo cambió el archivo de configuración de VQ. Cierra el juego y vuelve a pulsar para seguir.");
  EXPECT_EQ(reply["active"], 2);
  EXPECT_EQ(value("a"), 2);
  const Json again = revert_to(0);
  EXPECT_EQ(again["ok"], false);
  EXPECT_EQ(
      again["msg"],
      "No se deshizo nada: el juego está abierto y el punto más nuevo cambió el archivo de configuración de "
      "VQ. Cierra el juego y vuelve a pulsar para seguir.");
  EXPECT_EQ(again["active"], 2);

  // A read-only profile is put back all the same, and stays read-only.
  game_running_ = false;
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  const Json done = revert_to(0);
  EXPECT_EQ(done["ok"], true) << done.dump();
  std::string text;
  std::ifstream(file) >> text;
  EXPECT_EQ(text, "viejo");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// With no point holding the game back, the values from before the first change still include the
// game's file: an undo of everything while the game runs keeps it, says so and does not claim success.
TEST_F(RevertTest, UndoingEverythingWithTheGameOpenKeepsItsFileAndSaysSo) {
  const fs::path file = folder() / "PROFSAVE_profile";
  const fs::path copy = folder() / "PROFSAVE_profile.bak";
  std::ofstream(file) << "nuevo";
  std::ofstream(copy) << "viejo";
  context().backup.lock()->document["gamecfg"] = Json{{file.string(), copy.string()}};
  set_point("uno", "a", 2);
  game_running_ = true;
  const Json partly = revert_to(0);
  EXPECT_EQ(partly["ok"], false);
  EXPECT_EQ(
      partly["msg"],
      "Se deshizo casi todo (1 punto deshecho, 1 valor restaurado), pero no el archivo de configuración "
      "del juego: el juego está abierto. Cierra el juego y vuelve a pulsar «Deshacer todo» para "
      "restaurarlo.");
  EXPECT_EQ(partly["active"], 0);
  EXPECT_EQ(partly["legacy"], true);
  EXPECT_EQ(partly["game_file_kept"], true);
  EXPECT_EQ(partly["others_kept"], false);
  EXPECT_EQ(value("a"), 1);
  const Json again = revert_to(0);
  EXPECT_EQ(again["ok"], false);
  EXPECT_EQ(again["msg"],
            "No se restauró el archivo de configuración del juego: el juego está abierto. Cierra el juego y "
            "vuelve a pulsar «Deshacer todo» para restaurarlo.");

  game_running_ = false;
  const Json done = revert_to(0);
  EXPECT_EQ(done["ok"], true) << done.dump();
  EXPECT_EQ(done["msg"], "Listo: se restauraron los valores que quedaban de antes del primer cambio.");
  EXPECT_EQ(done["game_file_kept"], false);
  std::string text;
  std::ifstream(file) >> text;
  EXPECT_EQ(text, "viejo");
}

// The tweaks' state is kept current through the walk: off, then on, then undo everything ends as it
// began.
TEST_F(RevertTest, TweakItemsSeeTheStateTheNewerPointsLeft) {
  std::string state = "on";
  int status_reads = 0;
  context().services.tweaks.status = [&]() -> std::optional<Json> {
    ++status_reads;
    return Json{{"items", Json::array({{{"id", "svc"}, {"state", state}}})}};
  };
  context().services.tweaks.apply = [&](const Json&, std::string_view target) -> std::optional<std::string> {
    state = std::string(target);
    return std::nullopt;
  };
  point_with("off", {{{"k", "slim"}, {"id", "svc"}, {"name", "Servicio"}, {"before", "on"}}});
  state = "off";
  point_with("on", {{{"k", "slim"}, {"id", "svc"}, {"name", "Servicio"}, {"before", "off"}}});
  state = "on";
  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(state, "on");
  EXPECT_EQ(status_reads, 1);
}

// A point whose tweaks cannot be read is not undone: it and the older points stay active, newer ones
// are undone, and nothing counts as done until a revert that can read them.
TEST_F(RevertTest, TweaksWhoseStateCannotBeReadKeepTheirPointActive) {
  bool services_read = false;
  std::vector<std::string> applied;
  context().services.tweaks.status = [&]() -> std::optional<Json> {
    Json items = Json::array({{{"id", "reg:ads"}, {"kind", "reg"}, {"state", "off"}}});
    if (services_read) items.push_back({{"id", "svc:DiagTrack"}, {"kind", "svc"}, {"state", "off"}});
    return Json{{"items", items}, {"services_read", services_read}};
  };
  context().services.tweaks.apply = [&](const Json& item,
                                        std::string_view target) -> std::optional<std::string> {
    applied.push_back(item["id"].get<std::string>() + "=" + std::string(target));
    return std::nullopt;
  };
  set_point("viejo", "a", 2);
  point_with("preset", {{{"k", "slim"}, {"id", "svc:DiagTrack"}, {"name", "Telemetría"}, {"before", "on"}},
                        {{"k", "slim"}, {"id", "reg:ads"}, {"name", "Anuncios"}, {"before", "on"}}});
  set_point("nuevo", "b", 5);

  const Json held = revert_to(0);
  EXPECT_EQ(held["ok"], false);
  EXPECT_EQ(held["active"], 2);
  EXPECT_EQ(held["errors"], Json::array({"preset: no se pudo leer el estado de los servicios y tareas de "
                                         "Windows, así que el punto sigue activo"}));
  EXPECT_NE(held["msg"].get<std::string>().find("Se deshizo solo una parte (1 punto deshecho"),
            std::string::npos)
      << held["msg"];
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(value("b"), nullptr);
  EXPECT_EQ(value("a"), 2) << "the older point is left as it is";

  // With no status at all, the same.
  context().services.tweaks.status = [] { return std::optional<Json>(); };
  EXPECT_NE(revert_to(0)["msg"].get<std::string>().find("No se deshizo nada"), std::string::npos);

  services_read = true;
  context().services.tweaks.status = [&]() -> std::optional<Json> {
    return Json{{"items", Json::array({{{"id", "reg:ads"}, {"kind", "reg"}, {"state", "off"}},
                                       {{"id", "svc:DiagTrack"}, {"kind", "svc"}, {"state", "off"}}})},
                {"services_read", true}};
  };
  const Json done = revert_to(0);
  EXPECT_EQ(done["ok"], true) << done;
  EXPECT_EQ(done["active"], 0);
  EXPECT_EQ(applied, (std::vector<std::string>{"reg:ads=on", "svc:DiagTrack=on"}));
  EXPECT_EQ(value("a"), 1);
}

// A revert cut off after a service's start type was back but before it ran again: the next revert
// switches it on once more, and counts nothing as restored.
TEST_F(RevertTest, AServiceAlreadyOnIsSwitchedOnAgainToRunAsBefore) {
  std::vector<std::string> applied;
  context().services.tweaks.status = []() -> std::optional<Json> {
    return Json{{"items", Json::array({{{"id", "svc:DiagTrack"}, {"kind", "svc"}, {"state", "on"}},
                                       {{"id", "task:x"}, {"kind", "task"}, {"state", "on"}}})}};
  };
  context().services.tweaks.apply = [&](const Json& item,
                                        std::string_view target) -> std::optional<std::string> {
    applied.push_back(item["id"].get<std::string>() + "=" + std::string(target));
    return std::nullopt;
  };
  point_with("preset", {{{"k", "slim"}, {"id", "svc:DiagTrack"}, {"name", "Telemetría"}, {"before", "on"}},
                        {{"k", "slim"}, {"id", "task:x"}, {"name", "Tarea"}, {"before", "on"}}});
  const Json reply = revert_to(0);
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(applied, std::vector<std::string>{"svc:DiagTrack=on"});
  EXPECT_NE(reply["msg"].get<std::string>().find("0 valores restaurados"), std::string::npos) << reply["msg"];
}

// "Deshacer todo" leaves no point counting as active, not even one the walk could not compare (its id
// is not a whole number); going back to a chosen point leaves such a point alone.
TEST_F(RevertTest, UndoingEverythingLeavesNoPointActive) {
  set_point("uno", "a", 2);
  history_->document().lock()->at("events").push_back(
      Json{{"id", "7"}, {"title", "viejo"}, {"items", Json::array()}});
  EXPECT_EQ(revert_to(1)["active"], 2);
  const Json reply = revert_to(0);
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["active"], 0);
  EXPECT_EQ(reply["current"], 0);
  EXPECT_EQ(value("a"), 1);
  for (const Json& event : history_->document().snapshot()["events"])
    EXPECT_TRUE(event["reverted"].is_number());
}

// A revert starts the analysis again; one the system would not start is said beside the revert's own
// message, since the check list still shows the PC as it was before the undo. A started one says nothing.
TEST_F(RevertTest, AnAnalysisThatCannotStartIsToldBesideTheRevertsMessage) {
  int starts = 0;
  bool analysis_starts = true;
  context().services.start_analysis = [&] {
    ++starts;
    return analysis_starts;
  };
  set_point("uno", "a", 2);
  set_point("dos", "a", 3);
  EXPECT_FALSE(revert_to(1).contains("analysis_msg"));
  analysis_starts = false;
  const Json stale = revert_to(0);
  EXPECT_EQ(stale["ok"], true);
  EXPECT_EQ(stale["analysis_msg"], kAnalysisNotStarted);
  EXPECT_EQ(value("a"), 1);
  EXPECT_EQ(starts, 2);
}

TEST_F(RevertTest, TheViewListsPointsNewestFirstWithTheirLabels) {
  history_->begin("Muchas", "optimizar");
  for (int i = 0; i < 45; ++i) history_->add_label("cambio " + std::to_string(i));
  history_->commit();
  point_with("Juego", {{{"k", "gamecfg"}, {"path", "p"}, {"backup", "b"}}});
  const Json view = history_view(context());
  ASSERT_EQ(view["events"].size(), 2u);
  EXPECT_EQ(view["events"][0]["title"], "Juego");
  EXPECT_EQ(view["events"][0]["game"], true);
  EXPECT_EQ(view["events"][1]["labels"].size(), 40u);
  EXPECT_EQ(view["events"][1]["n"], 45);
  EXPECT_EQ(view["active"], 2);
  EXPECT_EQ(view["current"], 2);
  EXPECT_EQ(view["game_running"], false);
  EXPECT_EQ(view["legacy"], false);
  EXPECT_EQ(view["reverting"], false);
  EXPECT_EQ(view["game_file_kept"], false);
  EXPECT_EQ(view["changing"], false);
  EXPECT_EQ(view["events"][0]["revert_errors"], false);
  const std::vector<std::string> keys{"initial",      "events",    "active",     "current",
                                      "game_running", "legacy",    "changing",   "game_file_kept",
                                      "others_kept",  "reverting", "undo_errors"};
  std::vector<std::string> order;
  for (const auto& [key, ignored] : view.items()) order.push_back(key);
  EXPECT_EQ(order, keys);
}

// A second window reads the history while an undo runs its commands (or the page is left and opened
// again): it is answered at once with what was saved before the undo, and told that an undo runs.
TEST_F(RevertTest, TheViewAnswersWithTheSavedStateWhileAnUndoRuns) {
  point_with("Plan", {{{"k", "power_scheme"}, {"guid", "381b4222-f694-41f0-9685-ff5bb260df2e"}}});
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool first = true;
  context().services.run = [&, run = context().services.run](std::string_view program,
                                                             const std::vector<std::string>& args,
                                                             std::uint64_t limit) {
    if (std::exchange(first, false)) {
      entered.set_value();
      released.wait();
    }
    return run(program, args, limit);
  };
  std::future<Json> revert = std::async(std::launch::async, [&] { return revert_to(0); });
  entered.get_future().wait();
  std::future<Json> view = std::async(std::launch::async, [&] { return history_view(context()); });
  const bool answered = view.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  release.set_value();
  ASSERT_TRUE(answered);
  const Json shown = view.get();
  EXPECT_EQ(shown["active"], 1);
  EXPECT_EQ(shown["events"][0]["title"], "Plan");
  EXPECT_EQ(shown["reverting"], true);
  const Json after = revert.get();
  EXPECT_EQ(after["active"], 0);
  EXPECT_EQ(after["reverting"], false);

  // The change backup is held as long while a full undo puts it back, or while a fix records into
  // it: the view then says it is changing instead of guessing what it holds, which would offer to
  // undo what the fix records.
  auto held = context().backup.lock();
  std::future<Json> legacy = std::async(std::launch::async, [&] { return history_view(context()); });
  ASSERT_EQ(legacy.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const Json busy = legacy.get();
  EXPECT_EQ(busy["legacy"], false);
  EXPECT_EQ(busy["changing"], true);
}

}  // namespace
}  // namespace vq::fixes::testing
