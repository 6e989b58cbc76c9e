#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_lookup.h"
#include "tweaks/slim_status_build.h"

namespace vq::tweaks {
namespace {

using base::Json;

Json service(std::string n, std::string d, std::string m, std::string s, std::string p) {
  return Json{{"n", n}, {"d", d}, {"m", m}, {"s", s}, {"p", p}};
}

const Json* item_of(const Json& items, std::string_view id) {
  for (const Json& item : items) {
    if (item["id"] == id) return &item;
  }
  return nullptr;
}

TEST(SnapshotItems, SortsServicesAndTasks) {
  Json snapshot = Json::object();
  snapshot["svc"] = Json::array({
      service("DiagTrack", "", "Auto", "Running", "C:\\Windows\\System32\\svchost.exe -k utcsvc"),
      service("Spooler", "Cola de impresión", "Disabled", "Stopped", "C:\\Windows\\System32\\spoolsv.exe"),
      service("wuauserv", "Windows Update", "Manual", "Running", "C:\\Windows\\system32\\svchost.exe"),
      service("GoogleUpdaterService128.0", "Google Updater", "Manual", "Stopped",
              "\"C:\\Program Files (x86)\\Google\\up.exe\""),
      service("FooSync", "Foo Sync", "Auto", "Running", "C:\\Program Files\\Foo\\foosync.exe"),
      service("FooManual", "Foo Manual", "Manual", "Stopped", "C:\\Program Files\\Foo\\m.exe"),
      service("FooUserSvc_4f8a1", "Foo per user", "Auto", "Running", "C:\\Program Files\\Foo\\u.exe"),
      service("Foo_12", "Foo twelve", "Auto", "Running", "C:\\Program Files\\Foo\\12.exe"),
      service("SvcHosted", "Hosted", "Auto", "Running", "C:\\Program Files\\x\\svchost.exe"),
      service("SteamClientService", "Steam Client Service", "Auto", "Running",
              "C:\\Program Files\\Steam\\s.exe"),
      service("FooOdd", "Foo odd", "Boot", "Running", "C:\\Program Files\\Foo\\o.exe"),
  });
  // One task, written by PowerShell as the element itself rather than a list of one.
  snapshot["tasks"] = Json{{"id", "\\Microsoft\\Windows\\Maintenance\\WinSAT"}, {"st", "Disabled"}};
  const Json backups = Json{{"svc:Spooler", Json::object()}};

  const Json items = snapshot_items(snapshot, backups);
  std::vector<std::string> ids;
  for (const Json& item : items) ids.push_back(item["id"].get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{"svc:DiagTrack", "svc:Spooler", "svc3:FooSync", "svc3:Foo_12",
                                           "svc3:GoogleUpdaterService128.0",
                                           "task:\\Microsoft\\Windows\\Maintenance\\WinSAT"}));

  const Json& diag = *item_of(items, "svc:DiagTrack");
  EXPECT_EQ(diag["name"], "DiagTrack");  // no display name: the service name
  EXPECT_EQ(diag["state"], "on");
  EXPECT_EQ(diag["running"], true);
  EXPECT_EQ(diag["changed"], false);
  const Json& spooler = *item_of(items, "svc:Spooler");
  EXPECT_EQ(spooler["state"], "off");
  EXPECT_EQ(spooler["uses"], "printer");
  EXPECT_EQ(spooler["changed"], true);
  const Json& updater = *item_of(items, "svc3:GoogleUpdaterService128.0");
  EXPECT_EQ(updater["group"], "updaters");
  EXPECT_EQ(updater["state"], "off");  // manual
  EXPECT_EQ(updater["level"], "safe");
  const Json& other = *item_of(items, "svc3:FooSync");
  EXPECT_EQ(other["group"], "thirdparty");
  EXPECT_EQ(other["rec"], "optional");
  EXPECT_EQ(other["path"], "C:\\Program Files\\Foo\\foosync.exe");
  const Json& task = *item_of(items, "task:\\Microsoft\\Windows\\Maintenance\\WinSAT");
  EXPECT_EQ(task["name"], "WinSAT");
  EXPECT_EQ(task["state"], "off");

  const Json pausable = pausable_list(snapshot);
  ASSERT_EQ(pausable.size(), 35u);
  EXPECT_EQ(pausable[0],
            (Json{{"tech", "wuauserv"},
                  {"name", "Windows Update"},
                  {"desc", "Evita que una actualización se descargue o instale a mitad de partida."},
                  {"on", true},
                  {"exists", true},
                  {"disabled", false},
                  {"running", true}}));
  EXPECT_EQ(pausable[5]["tech"], "Spooler");
  EXPECT_EQ(pausable[5]["disabled"], true);
  EXPECT_EQ(pausable[5]["running"], false);
  EXPECT_EQ(pausable[1]["exists"], false);
  EXPECT_EQ(pausable[1]["running"], false);
}

// A paused service reads stopped only when Windows has it stopped: starting, stopping and paused
// services are not.
TEST(SnapshotItems, APausableServiceRunsUnlessItIsStopped) {
  for (const auto& [windows_state, running] :
       std::vector<std::pair<std::string, bool>>{{"Running", true},
                                                 {"Stopped", false},
                                                 {"Start Pending", true},
                                                 {"Stop Pending", true},
                                                 {"Paused", true}}) {
    const Json snapshot{
        {"svc", Json::array({service("wuauserv", "Windows Update", "Manual", windows_state, "x")})}};
    EXPECT_EQ(pausable_list(snapshot)[0]["running"], running) << windows_state;
  }
}

// An item counts as changed only while it stands otherwise than its backup, so that "restaurar"
// offers only what it would change.
TEST(SnapshotItems, ChangedMeansItDiffersFromItsBackup) {
  const std::string consolidator =
      "\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator";
  struct Case {
    Json row;  // a service, or a task {id, st}
    Json backup;
    bool changed;
  };
  const std::vector<Case> cases{
      {service("DiagTrack", "", "Disabled", "Stopped", "svchost.exe"), Json{{"start", 2}}, true},
      {service("DiagTrack", "", "Auto", "Running", "svchost.exe"), Json{{"start", 2}, {"delayed", 0}}, false},
      {service("DiagTrack", "", "Manual", "Stopped", "svchost.exe"), Json{{"start", nullptr}}, false},
      {service("DiagTrack", "", "Disabled", "Stopped", "svchost.exe"), Json{{"start", nullptr}}, true},
      {service("DiagTrack", "", "Auto", "Running", "svchost.exe"), nullptr, false},
      {service("AdobeUpdateService", "", "Manual", "Running", "C:\\Adobe\\upd.exe"), Json{{"start", 2}},
       true},
      {service("AdobeUpdateService", "", "Auto", "Running", "C:\\Adobe\\upd.exe"), Json::object(), false},
      {Json{{"id", consolidator}, {"st", "Disabled"}}, Json{{"enabled", true}}, true},
      {Json{{"id", consolidator}, {"st", "Ready"}}, Json{{"enabled", true}}, false},
      {Json{{"id", consolidator}, {"st", "Disabled"}}, Json{{"enabled", false}}, false},
      {Json{{"id", consolidator}, {"st", "Ready"}}, Json::object(), false},
  };
  for (const Case& c : cases) {
    const bool task = c.row.contains("id");
    const Json snapshot = task ? Json{{"tasks", Json::array({c.row})}} : Json{{"svc", Json::array({c.row})}};
    const std::string id = task                        ? "task:" + consolidator
                           : c.row["n"] == "DiagTrack" ? "svc:DiagTrack"
                                                       : "svc3:AdobeUpdateService";
    const Json backups = c.backup.is_null() ? Json::object() : Json{{id, c.backup}};
    const Json items = snapshot_items(snapshot, backups);
    const Json* item = item_of(items, id);
    ASSERT_NE(item, nullptr) << c.row;
    EXPECT_EQ((*item)["changed"], c.changed) << c.row << " " << c.backup;
    EXPECT_EQ(slim_preset_plan(items, "restaurar", Json::object()).size(), c.changed ? 1u : 0u) << c.row;
  }
}

TEST(SnapshotItems, EmptySnapshotGivesNothing) {
  EXPECT_TRUE(snapshot_items(Json::object(), Json::object()).empty());
  const Json pausable = pausable_list(Json{{"svc", nullptr}});
  for (const Json& entry : pausable) EXPECT_EQ(entry["exists"], false);
}

TEST(SlimUses, DefaultsAndStoredAnswers) {
  EXPECT_EQ(slim_uses(Json::object()), (Json{{"xboxpad", true}}));
  EXPECT_EQ(slim_uses(Json{{"uses", Json::array()}}), (Json{{"xboxpad", true}}));
  EXPECT_EQ(base::json_compact(slim_uses(Json{{"uses", Json{{"vm", true}, {"xboxpad", false}}}})),
            R"({"xboxpad":false,"vm":true})");
}

Json item(std::string id, std::string kind, std::string group, std::string level, std::string state,
          std::string rec, Json uses = nullptr, bool changed = false) {
  return Json{{"id", id},       {"kind", kind}, {"group", group}, {"level", level},
              {"state", state}, {"rec", rec},   {"uses", uses},   {"changed", changed}};
}

TEST(SlimPresetPlan, PicksByLevelKindAndAnswers) {
  const Json items = Json::array({
      item("svc:DiagTrack", "svc", "telemetry", "safe", "on", "off"),
      item("svc:SysMain", "svc", "perf", "moderate", "on", "off"),
      item("svc:Spooler", "svc", "features", "safe", "on", "off", "printer", true),
      item("svc:XboxGipSvc", "svc", "features", "moderate", "on", "off", "xboxpad"),
      item("svc3:gupdate", "svc3", "updaters", "safe", "on", "off"),
      item("svc3:FooSync", "svc3", "thirdparty", "review", "on", "optional", nullptr, true),
      item("reg:widgets", "reg", "privacy", "info", "on", "off"),
      item("run:HKCU:Run:Discord", "run", "startup", "moderate", "on", "optional"),
      item("task:\\X", "task", "telemetry", "safe", "off", "off", nullptr, true),
  });
  const Json uses = Json{{"xboxpad", true}, {"printer", true}};
  auto ids = [](const std::vector<ApplyPair>& pairs) {
    std::vector<std::string> out;
    for (const auto& [id, target] : pairs) out.push_back(id + "=" + target);
    return out;
  };
  EXPECT_EQ(ids(slim_preset_plan(items, "recomendado", uses)),
            (std::vector<std::string>{"svc:DiagTrack=off", "svc3:gupdate=off"}));
  const std::vector<std::string> maximo{"svc:DiagTrack=off", "svc:SysMain=off", "svc3:gupdate=off"};
  EXPECT_EQ(ids(slim_preset_plan(items, "maximo", uses)), maximo);
  EXPECT_EQ(ids(slim_preset_plan(items, "otro", uses)), maximo);
  EXPECT_EQ(ids(slim_preset_plan(items, "restaurar", uses)),
            (std::vector<std::string>{"svc:Spooler=on", "svc3:FooSync=on", "task:\\X=on"}));
  // Answering no lets the Xbox controller service and the printer go.
  const Json no = Json{{"xboxpad", false}, {"printer", false}};
  EXPECT_EQ(slim_preset_plan(items, "maximo", no).size(), 5u);
}

}  // namespace
}  // namespace vq::tweaks
