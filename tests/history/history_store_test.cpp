/*
 * Drives the history of changes through its cycle: begin opens a point, items and labels fill it,
 * and commit closes it. Most checks read the JSON file back from disk instead of asking the store,
 * since the file is what the next run will have. The backup is a second document, shared with the
 * store by reference, that keeps the first value recorded for a setting while the history keeps
 * one entry per point. Several tests write a file first and then build a store on it, because the
 * store takes its starting state from there.
 */
#include "history/history_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/state_files.h"

namespace vq::history {
namespace {

using base::Json;
namespace fs = std::filesystem;

// Gives each test a folder named after it, so tests running at the same time do not touch each
// other's files.
class HistoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vq_history_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed never reached TearDown, so its files may still be here and would be
    // read as history.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The file does not exist yet, which gives an empty backup. It is built here because its path
    // depends on folder_.
    backup_ = std::make_unique<ChangeBackup>(read_change_backup(backup_path()));
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path history_path() const { return folder_ / "historial_cambios.json"; }
  fs::path backup_path() const { return folder_ / "respaldo_cambios.json"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before a store
  // reads it. Binary mode keeps line ends unchanged.
  void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  // A missing or unreadable file becomes a null value, so a test fails on its own check and not on
  // an empty optional.
  Json saved_history() const { return core::read_json_file(history_path()).value_or(Json()); }
  Json saved_backup() const { return core::read_json_file(backup_path()).value_or(Json()); }

  fs::path folder_;
  std::unique_ptr<ChangeBackup> backup_;
};

// Two calls with the same name give equal values, which is enough to retract or replace an item:
// the store finds items by their content, not by identity.
Json reg_item(const char* name) {
  return Json{{"hive", "HKCU"}, {"path", "X"}, {"name", name}, {"k", "reg"}};
}

TEST_F(HistoryStoreTest, EmptyPointIsDroppedAndItsIdReused) {
  HistoryStore store(history_path(), *backup_);
  store.begin("Nada", "correccion");
  // An empty label does not count as content, so this commit writes no file and uses up no id.
  store.add_label("");
  store.commit();
  EXPECT_FALSE(fs::exists(history_path()));

  store.begin("Solo texto", "optimizar");
  store.add_label("Modo juego activado");
  // The repeated label is kept once.
  store.add_label("Modo juego activado");
  store.commit();
  const Json saved = saved_history();
  ASSERT_EQ(saved["events"].size(), 1u);
  const Json& point = saved["events"][0];
  EXPECT_EQ(point["id"], 1u);
  EXPECT_EQ(point["labels"], Json::array({"Modo juego activado"}));
  EXPECT_EQ(saved["next"], 2u);
  // The first point that is stored also sets the initial time.
  EXPECT_EQ(saved["initial"]["time"], point["time"]);
  // The order of the keys is checked as well as their names. There is no "reverted" key on a new
  // point.
  std::vector<std::string> keys;
  for (const auto& [key, value] : point.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "time", "title", "source", "items", "labels"}));
}

TEST_F(HistoryStoreTest, NestedPointsMakeOneWithTheOuterTitle) {
  HistoryStore store(history_path(), *backup_);
  store.begin("Optimizar PC", "optimizar");
  store.add_item(reg_item("a"));
  // A begin inside an open point only goes one level deeper; its title and source are dropped. The
  // first commit returns to the outer level and the second closes the point.
  store.begin("Corrección: interna", "correccion");
  store.add_item(reg_item("b"));
  store.commit();
  EXPECT_EQ(saved_history()["events"].size(), 1u) << "the open point is on disk as it stands";
  store.commit();
  const Json events = saved_history()["events"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["title"], "Optimizar PC");
  EXPECT_EQ(events[0]["source"], "optimizar");
  EXPECT_EQ(events[0]["items"].size(), 2u);
  // Items added after the point closed are dropped.
  store.add_item(reg_item("c"));
  // A commit with no point open changes nothing.
  store.commit();
  EXPECT_EQ(saved_history()["events"][0]["items"].size(), 2u);
}

// A program ended before the commit (a crash, a kill) leaves each change it recorded in the file,
// as a point the next run can undo; the commit then writes the same point once, and a refused change
// taken back leaves nothing.
TEST_F(HistoryStoreTest, AnOpenPointIsOnDiskAsFarAsItGoes) {
  write(history_path(), R"({"initial": {"time": 1.0}, "events": [{"id": 4, "items": []}], "next": 5})");
  HistoryStore store(history_path(), *backup_);
  store.begin("Corrección: hags", "correccion");
  store.add_label("sin cambios aún");
  EXPECT_EQ(saved_history()["events"].size(), 1u) << "a point without items is not written";
  store.add_item(reg_item("a"));
  store.add_item(reg_item("b"));

  // A second store on the same file stands for the next run: it sees only what the first has saved
  // so far, while the first still has its point open.
  HistoryStore after_a_kill(history_path(), *backup_);
  const Json left = after_a_kill.document().snapshot();
  ASSERT_EQ(left["events"].size(), 2u);
  EXPECT_EQ(left["events"][1]["id"], 5u);
  EXPECT_EQ(left["events"][1]["items"], Json::array({reg_item("a"), reg_item("b")}));
  EXPECT_EQ(left["next"], 6u) << "the next run's point takes a new id";

  // Taking an item back saves at once, without waiting for the commit.
  store.retract_item(reg_item("b"));
  EXPECT_EQ(saved_history()["events"][1]["items"], Json::array({reg_item("a")}));
  store.commit();
  const Json saved = saved_history();
  ASSERT_EQ(saved["events"].size(), 2u);
  EXPECT_EQ(saved["events"][1]["items"].size(), 1u);
  // The id was already taken when the open point was first written, so the commit does not advance
  // the counter again.
  EXPECT_EQ(saved["next"], 6u);

  store.begin("Rechazado", "correccion");
  store.add_item(reg_item("c"));
  store.retract_item(reg_item("c"));
  store.commit();
  EXPECT_EQ(saved_history()["events"].size(), 2u) << "a point whose only change was refused is gone";
}

// A change recorded ahead in full is narrowed to what its outcome names in one save, in its place:
// no file written in between lacks both, which a kill could otherwise leave behind.
TEST_F(HistoryStoreTest, AnItemRecordedAheadIsNarrowedInOneSave) {
  std::vector<Json> written;
  // The third argument replaces the function that writes files. This one records the text of each
  // save and then really writes it, so both the number of saves and the final file can be checked.
  HistoryStore store(history_path(), *backup_, [&](const fs::path& path, std::string_view text) {
    written.push_back(base::parse_json(text).value_or(Json()));
    return core::write_file_atomic(path, text);
  });
  const Json ahead{{"k", "defender_excl"}, {"paths", {"C:\\A", "C:\\B"}}};
  const Json narrowed{{"k", "defender_excl"}, {"paths", {"C:\\A"}}};
  store.begin("Corrección: defender_excl", "correccion");
  store.add_item(reg_item("a"));
  store.add_item(ahead);
  store.add_item(reg_item("c"));
  // Forgets the saves made while adding the items, so what follows counts only those of
  // replace_item.
  written.clear();
  store.replace_item(ahead, narrowed);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0]["events"][0]["items"], Json::array({reg_item("a"), narrowed, reg_item("c")}));
  // The wide item is no longer in the point, so this call finds no match and must neither add the
  // new item nor overwrite another.
  store.replace_item(ahead, reg_item("x"));
  EXPECT_EQ(saved_history()["events"][0]["items"][1], narrowed) << "nothing equal to it is left";
}

TEST_F(HistoryStoreTest, InitialIsSetOnceAndFileIsIndented) {
  // The stored counter decides the next id: there are no events, yet the new point gets 7 and not
  // 1. A key the store does not know survives the save.
  write(history_path(), R"({"initial": {"time": 5.5}, "events": [], "next": 7, "extra": true})");
  HistoryStore store(history_path(), *backup_);
  store.begin("T", "s");
  store.add_label("x");
  store.commit();
  const Json saved = saved_history();
  EXPECT_EQ(saved["initial"], Json({{"time", 5.5}}));
  EXPECT_EQ(saved["events"][0]["id"], 7u);
  EXPECT_EQ(saved["next"], 8u);
  EXPECT_TRUE(saved.contains("extra"));
  const std::string text = core::read_file_bytes(history_path()).value();
  // Compares the raw text, so a change of indentation or key order fails even if the values are
  // equal.
  EXPECT_EQ(text, base::json_indented(saved, 2));
}

// The history is staged as historial_cambios.json.tmp, beside the file: a folder in that place stops
// the save and leaves the file as it was, and the staging name of other state files is not in the way.
TEST_F(HistoryStoreTest, SavesAreStagedBesideTheFileUnderItsOwnName) {
  const fs::path staged = folder_ / "historial_cambios.json.tmp";
  // This is the name that replacing the extension would give, instead of adding to it. The folder
  // holds another one, so it cannot be removed or overwritten as an empty folder could.
  fs::create_directories(folder_ / "historial_cambios.tmp" / "x");
  HistoryStore store(history_path(), *backup_);
  store.begin("Primero", "correccion");
  store.add_label("a");
  store.commit();
  ASSERT_EQ(saved_history()["events"].size(), 1u);
  EXPECT_FALSE(fs::exists(staged));

  fs::create_directories(staged / "x");
  store.begin("Segundo", "correccion");
  store.add_label("b");
  // The save fails here, but the commit does not throw; the file keeps its single point.
  store.commit();
  EXPECT_EQ(saved_history()["events"].size(), 1u);
}

TEST_F(HistoryStoreTest, UnusableFilesGiveTheEmptyHistory) {
  // A history without `next`, a JSON array and broken text.
  for (const char* stored : {R"({"events": []})", "[1, 2]", "{oops"}) {
    write(history_path(), stored);
    HistoryStore store(history_path(), *backup_);
    store.begin("T", "s");
    store.add_label("x");
    store.commit();
    const Json saved = saved_history();
    ASSERT_TRUE(saved.is_object()) << stored;
    EXPECT_EQ(saved["events"].back()["id"], 1u) << stored;
    EXPECT_EQ(saved["next"], 2u) << stored;
  }
}

// Fills the history to its limit with two reverted points among active ones, then goes over it one
// point at a time.
TEST_F(HistoryStoreTest, TrimDropsOnlyTheOldestRevertedPoints) {
  Json events = Json::array();
  for (std::uint64_t id = 1; id <= kMaxKeptPoints; ++id) {
    Json point{{"id", id},
               {"time", 1.0},
               {"title", "t"},
               {"source", "s"},
               {"items", Json::array()},
               {"labels", Json::array({"l"})}};
    if (id == 3 || id == 9) point["reverted"] = 2.0;
    events.push_back(point);
  }
  write(history_path(), base::json_compact(Json{{"initial", nullptr}, {"events", events}, {"next", 201}}));
  HistoryStore store(history_path(), *backup_);
  // The first round puts the history one over the limit and point 3 goes; the second does the same
  // and point 9 goes.
  for (int round = 0; round < 2; ++round) {
    store.begin("T", "s");
    store.add_label("x");
    store.commit();
  }
  // Two over the limit: points 3 and 9 go.
  Json saved = saved_history()["events"];
  ASSERT_EQ(saved.size(), kMaxKeptPoints);
  // With 3 and 9 gone the ids run 1, 2, 4, 5, 6, 7, 8, 10, so index 2 holds 4 and index 7 holds
  // 10.
  EXPECT_EQ(saved[2]["id"], 4u);
  EXPECT_EQ(saved[7]["id"], 10u);
  // No reverted point left: every active one is kept.
  store.begin("T", "s");
  store.add_label("x");
  store.commit();
  // The limit gives way here: an active point can still be undone, so dropping it would lose the
  // way back.
  EXPECT_EQ(saved_history()["events"].size(), kMaxKeptPoints + 1);
}

// Four threads run 25 rounds each on one store. The test asks for distinct ids, not for exactly
// 100 points.
TEST_F(HistoryStoreTest, ConcurrentPointsGetDistinctIds) {
  HistoryStore store(history_path(), *backup_);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&store] {
      for (int i = 0; i < 25; ++i) {
        store.begin("T", "s");
        store.add_label("x");
        store.commit();
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  const Json events = store.document().snapshot()["events"];
  std::set<std::uint64_t> ids;
  for (const Json& point : events) ids.insert(point["id"].get<std::uint64_t>());
  EXPECT_EQ(ids.size(), events.size());
  // A save that overtook a newer one would leave the file behind the document in memory.
  EXPECT_EQ(saved_history(), store.document().snapshot()) << "the last save holds the newest document";
}

TEST_F(HistoryStoreTest, GameConfigBackupsKeepTheFirstCopyPerFile) {
  HistoryStore store(history_path(), *backup_);
  // Changes the same game file twice, with a different copy each time. Each point keeps its own
  // copy, to undo that step, while the backup keeps r/1.ini, the state before the first change.
  for (const char* copy : {"r/1.ini", "r/2.ini"}) {
    store.begin("T", "s");
    store.record_gamecfg_backup(Json::array({Json{{"path", "C:/juego/a.ini"}, {"backup", copy}}}));
    store.commit();
  }
  const Json events = saved_history()["events"];
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["items"][0],
            Json({{"k", "gamecfg"}, {"path", "C:/juego/a.ini"}, {"backup", "r/2.ini"}}));
  EXPECT_EQ(saved_backup()["gamecfg"], Json({{"C:/juego/a.ini", "r/1.ini"}}));
  EXPECT_EQ(core::read_file_bytes(backup_path()).value(), base::json_indented(saved_backup(), 2));
}

TEST_F(HistoryStoreTest, DriverRecordsAreKeyedByTheirSettingId) {
  HistoryStore store(history_path(), *backup_);
  store.begin("T", "s");
  // Two records of one setting in the same call: the backup keeps the first, with value 1, and the
  // later 9 does not replace it. Its key is the id as text, since JSON keys are strings.
  store.record_nvdrs_change(
      Json::array({Json{{"sid", 277041154}, {"value", 1}, {"global_set", true}, {"app", nullptr}},
                   Json{{"sid", 277041154}, {"value", 9}, {"global_set", true}, {"app", nullptr}}}));
  store.commit();
  const Json item = saved_history()["events"][0]["items"][0];
  // The item in the history carries the added "k" that tells its kind; the copy in the backup does
  // not.
  EXPECT_EQ(item,
            Json({{"sid", 277041154}, {"value", 1}, {"global_set", true}, {"app", nullptr}, {"k", "nv"}}));
  EXPECT_EQ(
      saved_backup()["nvdrs"],
      Json({{"277041154", Json{{"sid", 277041154}, {"value", 1}, {"global_set", true}, {"app", nullptr}}}}));
}

TEST_F(HistoryStoreTest, PendingChangesFollowTheBackup) {
  EXPECT_FALSE(has_pending_changes(*backup_));
  // The lock lasts for this statement only, so it is free again when the next line examines the
  // backup.
  backup_->lock()->document["power_scheme"] = "381b4222-f694-41f0-9685-ff5bb260df2e";
  EXPECT_TRUE(has_pending_changes(*backup_));
  // The registry part is empty, so the processor limits must be enough to count as pending.
  write(backup_path(), R"({"reg": {}, "cpu_max": {"ac": 100, "dc": 100}})");
  ChangeBackup stored(read_change_backup(backup_path()));
  EXPECT_TRUE(has_pending_changes(stored));
  // Valid JSON of the wrong shape gives the empty backup and not an error.
  write(backup_path(), "[1]");
  EXPECT_EQ(read_change_backup(backup_path()).document, empty_change_backup());
}

}  // namespace
}  // namespace vq::history
