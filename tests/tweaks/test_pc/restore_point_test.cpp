// Restore points through the PowerShell of the test PC.
#include "tweaks/restore_point.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "core/registry.h"
#include "core/state_files.h"
#include "core/thread.h"
#include "eventually.h"
#include "test_pc.h"

namespace vq::tweaks {
namespace {

using base::Json;

// Runs restore point reads and creations against scripts: restorepoint.txt decides what a read
// answers and checkpoint.txt how a creation goes. A view reports what RestorePointState knows and
// may start the first read through the thread starter it is given, so a test can hold that read
// back, run it in place or let it overlap a creation. api_restorepoint returns while the creation
// still runs, and busy tells when it has ended. The script files and the registry setting outlive
// each test, which is why tests set them first and often reset them at the end.
constexpr char kRestoreKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore";
constexpr char kFrequency[] = "SystemRestorePointCreationFrequency";

// The frequency setting as [value] or [] when it does not exist.
std::vector<std::uint32_t> frequency() {
  const auto value = core::reg_read_value("HKLM", kRestoreKey, kFrequency);
  if (!value) return {};
  // std::get throws if the value has another type, so a wrongly typed setting fails the test. A
  // vector keeps a missing value, [], apart from a stored 0, [0].
  return {std::get<core::RegDword>(*value).value};
}

void set_frequency(std::optional<std::uint32_t> value) {
  if (value) {
    // The write returns something that tests true on failure. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_FALSE(core::reg_write_value("HKLM", kRestoreKey, kFrequency, core::RegDword{*value}));
  } else {
    core::reg_delete_value("HKLM", kRestoreKey, kFrequency);
  }
}

void write(const char* file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the next read or creation starts.
  std::ofstream(test::store_folder() / file, std::ios::binary | std::ios::trunc) << text;
}

Json view_of(RestorePointState& state) {
  return restorepoint_view(state, base::now_unix_secs(), core::start_detached_thread);
}

Json wait_for_creation(RestorePointState& state) {
  // The lock lasts for one check at a time, which lets the creation take it in between to clear
  // busy.
  EXPECT_TRUE(vq::test::eventually([&] { return !state.lock()->busy; }));
  return view_of(state);
}

// The first views of a run answer at once while one read runs; a read that cannot have a thread of
// its own is made by the view that asked.
TEST(RestorePointOnPc, TheFirstReadRunsOnceAndIsNotWaitedFor) {
  // One point per line, split by tabs: date, age in minutes, description.
  write("restorepoint.txt", "2026-12-29 03:00\t30\tAntes de jugar\n");
  RestorePointState state;
  std::vector<std::function<void()>> reads;
  // Returning true claims that a thread was started, while the body is only stored; the read stays
  // pending until the test calls it.
  const core::ThreadStarter kept = [&reads](const std::string&, std::function<void()> body) {
    reads.push_back(std::move(body));
    return true;
  };
  for (int i = 0; i < 2; ++i) {
    const Json view = restorepoint_view(state, base::now_unix_secs(), kept);
    EXPECT_EQ(view["pending"], true);
    EXPECT_EQ(view["last"], nullptr);
  }
  // Two views asked but one read was queued: the second view found the first one's read under way.
  ASSERT_EQ(reads.size(), 1u);
  reads[0]();
  const Json read = restorepoint_view(state, base::now_unix_secs(), kept);
  EXPECT_EQ(read["pending"], false);
  EXPECT_EQ(read["last"]["desc"], "Antes de jugar");
  EXPECT_EQ(reads.size(), 1u);

  RestorePointState refused;
  const Json here = restorepoint_view(refused, base::now_unix_secs(),
                                      [](const std::string&, std::function<void()>) { return false; });
  EXPECT_EQ(here["pending"], false);
  EXPECT_EQ(here["last"]["desc"], "Antes de jugar");
}

TEST(RestorePointOnPc, CreatesOneAndReadsItsAge) {
  write("restorepoint.txt", "");
  write("checkpoint.txt", "wait 1\n");
  RestorePointState state;
  // A starter that returns false makes the view read in place, so no late first read can disturb
  // the creation below.
  const Json first = restorepoint_view(state, base::now_unix_secs(),
                                       [](const std::string&, std::function<void()>) { return false; });
  EXPECT_EQ(first["last"], nullptr);
  EXPECT_EQ(first["recent"], false);

  EXPECT_EQ(api_restorepoint(state)["msg"],
            "Creando el punto de restauración… (tarda de 20 segundos a un par de minutos)");
  // The scripted wait keeps the first creation running, so this call finds it busy and only
  // reports that.
  EXPECT_EQ(api_restorepoint(state),
            (Json{{"ok", true}, {"running", true}, {"msg", "Ya se está creando el punto de restauración."}}));
  const Json busy = view_of(state);
  EXPECT_EQ(busy["running"], true);
  EXPECT_EQ(busy["msg"], "");

  const Json done = wait_for_creation(state);
  EXPECT_EQ(done["running"], false);
  EXPECT_EQ(done["msg"], "Punto de restauración creado.");
  EXPECT_EQ(done["last"]["desc"], "VQ Control - antes de optimizar");
  EXPECT_EQ(done["age_min"], 0);
  // Age 0 counts as recent, as does 30 in a later test, while 121 does not.
  EXPECT_EQ(done["recent"], true);
  EXPECT_EQ(done["created"], true);
  EXPECT_EQ(api_restorepoint(state)["running"], true);
  EXPECT_EQ(view_of(state)["created"], nullptr);  // a new creation has no outcome yet
  // The creation reports its end through state, so it has to finish before state goes out of
  // scope.
  wait_for_creation(state);
}

// The run's first read, slower than a creation and the read after it, ends last: the older point it
// read does not replace the one the creation made.
TEST(RestorePointOnPc, ALateFirstReadKeepsTheNewerPoint) {
  // The first read waits 4 against the creation's 2, so it starts first and still answers last.
  write("restorepoint.txt", "wait 4\n2026-12-28 21:15\t121\tAntes de instalar un driver\n");
  write("checkpoint.txt", "wait 2\n");
  RestorePointState state;
  std::vector<std::thread> reads;
  const core::ThreadStarter joined = [&reads](const std::string&, std::function<void()> body) {
    reads.emplace_back(std::move(body));
    return true;
  };
  EXPECT_EQ(restorepoint_view(state, base::now_unix_secs(), joined)["pending"], true);
  (void)api_restorepoint(state);
  // Joined before the ASSERT below, since a failed ASSERT returns at once and destroying a thread
  // that is still joinable ends the program.
  for (auto& read : reads) read.join();
  ASSERT_EQ(reads.size(), 1u);
  const Json done = wait_for_creation(state);
  EXPECT_EQ(done["running"], false);
  EXPECT_EQ(done["last"]["desc"], "VQ Control - antes de optimizar");
  EXPECT_EQ(done["age_min"], 0);
  write("checkpoint.txt", "");
}

TEST(RestorePointOnPc, AFailureSaysWhyAndWhatToCheck) {
  write("restorepoint.txt", "2026-12-28 21:15\t121\tAntes de instalar un driver\n");
  // Text that is not a wait makes the creation fail, and it reappears in brackets inside the
  // message.
  write("checkpoint.txt", "La protección del sistema está desactivada.\n");
  RestorePointState state;
  const Json old = restorepoint_view(state, base::now_unix_secs(),
                                     [](const std::string&, std::function<void()>) { return false; });
  EXPECT_EQ(old["age_min"], 121);
  EXPECT_EQ(old["recent"], false);
  (void)api_restorepoint(state);
  const Json failed = wait_for_creation(state);
  EXPECT_EQ(failed["msg"],
            "No se pudo crear el punto de restauración (La protección del sistema está desactivada.). Revisa "
            "que la "
            "Protección del sistema esté activada en Windows (Crear un punto de restauración → Configurar).");
  EXPECT_EQ(failed["last"]["desc"], "Antes de instalar un driver");
  EXPECT_EQ(failed["created"], false);
  write("checkpoint.txt", "");
}

// Windows refusing the list, or PowerShell giving nothing, is told as such; a point read before stays.
TEST(RestorePointOnPc, AReadWithoutAnswerSaysSoAndKeepsTheKnownPoint) {
  const core::ThreadStarter here = [](const std::string&, std::function<void()>) { return false; };
  // The words after "fail" become read_error, and silence becomes "sin respuesta". An empty list
  // is a valid answer with no points, so its error is empty too.
  for (const auto& [file, error] : {std::pair{"fail Acceso denegado.\n", "Acceso denegado."},
                                    std::pair{"silent\n", "sin respuesta"}, std::pair{"", ""}}) {
    write("restorepoint.txt", file);
    RestorePointState state;
    const Json view = restorepoint_view(state, base::now_unix_secs(), here);
    EXPECT_EQ(view["pending"], false) << file;
    EXPECT_EQ(view["last"], nullptr) << file;
    EXPECT_EQ(view["recent"], false) << file;
    EXPECT_EQ(view["read_error"], error) << file;
  }

  write("restorepoint.txt", "2026-12-29 03:00\t30\tAntes de jugar\n");
  write("checkpoint.txt", "La protección del sistema está desactivada.\n");
  RestorePointState state;
  EXPECT_EQ(restorepoint_view(state, base::now_unix_secs(), here)["recent"], true);
  // Changed after the first read, so the state already knows the 30-minute-old point when the read
  // that follows the creation gets no answer.
  write("restorepoint.txt", "silent\n");
  (void)api_restorepoint(state);
  const Json failed = wait_for_creation(state);
  EXPECT_EQ(failed["created"], false);
  EXPECT_EQ(failed["last"]["desc"], "Antes de jugar");
  EXPECT_EQ(failed["recent"], true);
  // The two outcomes are kept apart: created tells how the creation went, read_error how the read
  // after it went.
  EXPECT_EQ(failed["read_error"], "sin respuesta");
  write("checkpoint.txt", "");
  write("restorepoint.txt", "");
}

// Windows' one-point-a-day setting is 0 only while a creation runs, recorded first, and put back after
// it: the player's value, or no value when there was none.
TEST(RestorePointOnPc, TheCreationFrequencyIsLiftedOnlyWhileCreating) {
  write("restorepoint.txt", "");
  write("checkpoint.txt", "wait 2\n");
  // 1440 minutes is one day. The second case has no value at all, which must end as no value and
  // not as 0.
  for (const std::optional<std::uint32_t> before :
       {std::optional<std::uint32_t>{1440}, std::optional<std::uint32_t>{}}) {
    set_frequency(before);
    const std::vector<std::uint32_t> expected = before ? std::vector{*before} : std::vector<std::uint32_t>{};
    RestorePointState state;
    const auto record = test::fresh_folder("frequency") / kRestoreFrequencyRecordFile;
    state.lock()->frequency_record = record;
    (void)api_restorepoint(state);
    // Catches the setting while it is lifted; the scripted wait holds the creation open long
    // enough for the polling to see the 0.
    ASSERT_TRUE(vq::test::eventually([&] { return frequency() == std::vector<std::uint32_t>{0}; }));
    // Once the 0 is visible the record must already be on disk, or a run killed at this point
    // would lose the player's value.
    const auto kept = core::read_json_file(record);
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["old"], before ? Json::array({*before, 4}) : Json(nullptr));
    EXPECT_EQ(wait_for_creation(state)["msg"], "Punto de restauración creado.");
    EXPECT_EQ(frequency(), expected);
    // A record left behind would make a later start write this old value over whatever had been
    // set since.
    EXPECT_FALSE(std::filesystem::exists(record));
  }
  write("checkpoint.txt", "");
}

// A run that ended while creating left the setting at 0 and its record: the next start puts the
// player's value back, and a creation made before that keeps the recorded value, not the 0.
TEST(RestorePointOnPc, ARunEndedWhileCreatingIsRepairedLater) {
  write("restorepoint.txt", "");
  const auto record = test::fresh_folder("frequency-left") / kRestoreFrequencyRecordFile;
  for (const Json& old : {Json::array({1440, 4}), Json(nullptr)}) {
    set_frequency(0);
    // Builds by hand what a killed creation leaves: the setting at 0 and the old value as [value,
    // type], or null when there was none.
    ASSERT_FALSE(core::write_json_atomic(record, Json{{"old", old}}));
    repair_restore_frequency(record);
    EXPECT_EQ(frequency(), old.is_null() ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{1440});
    EXPECT_FALSE(std::filesystem::exists(record));
  }
  repair_restore_frequency(record);  // nothing recorded: nothing changes
  EXPECT_EQ(frequency(), std::vector<std::uint32_t>{});

  set_frequency(0);
  // 720 differs from the 1440 used above, so finding it at the end proves it came from this
  // record. Had the creation recorded the current setting again, 0 would have been put back.
  ASSERT_FALSE(core::write_json_atomic(record, Json{{"old", Json::array({720, 4})}}));
  RestorePointState state;
  state.lock()->frequency_record = record;
  (void)api_restorepoint(state);
  wait_for_creation(state);
  EXPECT_EQ(frequency(), std::vector<std::uint32_t>{720});
  EXPECT_FALSE(std::filesystem::exists(record));
  set_frequency(std::nullopt);
}

}  // namespace
}  // namespace vq::tweaks
