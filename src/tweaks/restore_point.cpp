#include "tweaks/restore_point.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <system_error>

#include "base/clock.h"
#include "base/json_lookup.h"
#include "common/job_start.h"
#include "core/data_folder.h"
#include "core/powershell.h"
#include "core/program_log.h"
#include "core/registry.h"
#include "core/state_files.h"
#include "core/thread.h"
#include "embedded/restore_point_create_script.h"
#include "embedded/restore_point_info_script.h"

namespace vq::tweaks {
namespace {

constexpr std::uint64_t kInfoLimitSecs = 60;
constexpr std::uint64_t kCreateLimitSecs = 240;
constexpr double kRecentMinutes = 120;
constexpr std::string_view kNoAnswer = "sin respuesta";
constexpr char kRestoreKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore";
constexpr char kFrequencyName[] = "SystemRestorePointCreationFrequency";

// Held while the frequency setting or its record changes, so a repair at exit and a creation's
// own put-back never interleave.
std::mutex g_frequency_mutex;

// The setting's value before the program changed it: [data, type], or null when it did not exist.
using FrequencyBefore = base::Json;

// False when Windows refused it: the record is then kept for the next try.
bool put_frequency_back(const FrequencyBefore& before) {
  if (const auto value = core::reg_value_from_json(before)) {
    if (const auto refused = core::reg_write_value("HKLM", kRestoreKey, kFrequencyName, *value)) {
      core::log_line("No se pudo devolver la frecuencia de los puntos de restauración: " +
                     core::reg_error_text(*refused));
      return false;
    }
  } else {
    core::reg_delete_value("HKLM", kRestoreKey, kFrequencyName);
  }
  return true;
}

std::optional<FrequencyBefore> recorded_frequency(const std::filesystem::path& record_file) {
  if (record_file.empty()) return std::nullopt;
  const auto record = core::read_json_file(record_file);
  const base::Json* before = record ? base::json_member(*record, "old") : nullptr;
  if (!before) return std::nullopt;
  return *before;
}

void forget_frequency_record(const std::filesystem::path& record_file) {
  if (record_file.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(record_file, ignored);
}

// Records the value the setting has, then sets it to 0. A record left by a run that ended before
// putting it back holds the player's value: the 0 found now is the program's own. Nothing when the
// record cannot be kept, and then the setting stays as it is.
std::optional<FrequencyBefore> lift_frequency(const std::filesystem::path& record_file) {
  const std::lock_guard hold(g_frequency_mutex);
  std::optional<FrequencyBefore> before = recorded_frequency(record_file);
  const bool left_by_a_run = before.has_value();
  if (!before) {
    const auto now = core::reg_read_value("HKLM", kRestoreKey, kFrequencyName);
    before = now ? base::Json::array({core::reg_value_to_json(*now), core::reg_type_of(*now)})
                 : base::Json(nullptr);
    if (!record_file.empty() && core::write_json_atomic(record_file, base::Json{{"old", *before}})) {
      core::log_line("No se pudo guardar la frecuencia de los puntos de restauración: no se cambia");
      return std::nullopt;
    }
  }
  if (core::reg_write_value("HKLM", kRestoreKey, kFrequencyName, core::RegDword{0})) {
    // Refused: nothing was changed now, and a record left by a run still waits for its repair.
    if (!left_by_a_run) forget_frequency_record(record_file);
    return std::nullopt;
  }
  return before;
}

void drop_frequency(const std::filesystem::path& record_file, const FrequencyBefore& before) {
  const std::lock_guard hold(g_frequency_mutex);
  if (put_frequency_back(before)) forget_frequency_record(record_file);
}

base::Json creation_result() {
  std::optional<base::Json> result =
      core::run_powershell_json(embedded::restore_point_create_script(), kCreateLimitSecs);
  if (!result || !result->is_object()) return base::Json{{"ok", false}, {"err", std::string(kNoAnswer)}};
  return std::move(*result);
}

// The age now, advanced by the clock since the point was read.
std::optional<double> current_age(const base::Json& info, double now) {
  const auto age = base::json_double(base::json_member(info, "age_min"));
  if (!age) return std::nullopt;
  const double at = base::json_double(base::json_member(info, "at")).value_or(now);
  // A point read just after `now` was taken has not grown younger.
  const double minutes = *age + std::max(0.0, now - at) / 60.0;
  return std::isfinite(minutes) ? std::trunc(minutes) : 0.0;
}

struct Creation {
  bool ok = false;
  std::string text;  // how it went, as the player reads it
};

// The creation and the read after it.
Creation create_and_read(RestorePointState& state) {
  const std::filesystem::path record_file = state.lock()->frequency_record;
  const std::optional<FrequencyBefore> before = lift_frequency(record_file);
  base::Json result;
  try {
    result = creation_result();
  } catch (...) {
    if (before) drop_frequency(record_file, *before);
    throw;
  }
  if (before) drop_frequency(record_file, *before);
  Creation creation;
  creation.ok = base::json_get_bool(result, "ok", false);
  std::string& text = creation.text;
  if (creation.ok) {
    core::log_line("Punto de restauración creado");
    text = "Punto de restauración creado.";
  } else {
    const std::string error = base::json_get_text(result, "err");
    core::log_line(fmt::format("No se pudo crear el punto de restauración: {}", error));
    text = fmt::format(
        "No se pudo crear el punto de restauración ({}). Revisa que la Protección del sistema esté activada "
        "en "
        "Windows (Crear un punto de restauración → Configurar).",
        error);
  }
  refresh_restore_point_info(state);
  return creation;
}

}  // namespace

RestorePointState& restore_point_state() {
  static RestorePointState state;
  static const bool placed = [] {
    state.lock()->frequency_record = core::data_dir() / kRestoreFrequencyRecordFile;
    return true;
  }();
  (void)placed;
  return state;
}

void repair_restore_frequency(const std::filesystem::path& record_file) {
  const std::lock_guard hold(g_frequency_mutex);
  const std::optional<FrequencyBefore> before = recorded_frequency(record_file);
  if (!before) {
    forget_frequency_record(record_file);  // unreadable: it cannot say what to put back
    return;
  }
  if (!put_frequency_back(*before)) return;
  forget_frequency_record(record_file);
  core::log_line("Frecuencia de los puntos de restauración devuelta a su valor anterior");
}

void repair_restore_frequency() { repair_restore_frequency(restore_point_state().lock()->frequency_record); }

RestorePointRead judge_restore_point_read(const std::optional<base::Json>& printed) {
  RestorePointRead read;
  if (!printed || !printed->is_object()) {
    read.error = std::string(kNoAnswer);  // PowerShell failed, ran past its limit or printed no object
  } else if (base::json_text(base::json_member(*printed, "when"))) {
    read.point = *printed;
  } else if (const auto error = base::json_text(base::json_member(*printed, "err"))) {
    read.error = error->empty() ? std::string(kNoAnswer) : std::string(*error);
  }
  return read;
}

void refresh_restore_point_info(RestorePointState& state) {
  const std::uint64_t number = ++state.lock()->reads_begun;
  RestorePointRead read = judge_restore_point_read(
      core::run_powershell_json(embedded::restore_point_info_script(), kInfoLimitSecs));
  if (read.point) {
    const double now = base::now_unix_secs();
    (*read.point)["at"] = std::isfinite(now) ? base::json_number(now) : base::Json(nullptr);
  }
  auto facts = state.lock();
  if (number > facts->read_stored) {
    // A read that got no answer says nothing of the points: the one known before stays.
    if (read.error.empty()) facts->info = std::move(read.point);
    facts->read_error = std::move(read.error);
    facts->read_stored = number;
  }
  facts->info_read = true;
  facts->info_reading = false;
}

void create_restore_point(RestorePointState& state) {
  Creation creation;
  try {
    creation = create_and_read(state);
  } catch (...) {
    state.lock()->busy = false;  // a failed creation does not stop the next one
    throw;
  }
  auto facts = state.lock();
  facts->busy = false;
  facts->last_result = std::move(creation.text);
  facts->last_ok = creation.ok;
}

base::Json api_restorepoint(RestorePointState& state) {
  {
    auto facts = state.lock();
    if (facts->busy) {
      return base::Json{
          {"ok", true}, {"running", true}, {"msg", "Ya se está creando el punto de restauración."}};
    }
    facts->busy = true;
    facts->last_result.clear();
    facts->last_ok.reset();
  }
  if (!core::start_detached_thread("punto de restauración", [&state] { create_restore_point(state); })) {
    state.lock()->busy = false;
    return common::job_not_started();
  }
  return base::Json{{"ok", true},
                    {"running", true},
                    {"msg", "Creando el punto de restauración… (tarda de 20 segundos a un par de minutos)"}};
}

base::Json restorepoint_view(RestorePointState& state, double now, const core::ThreadStarter& start_thread) {
  bool start_read = false;
  {
    auto facts = state.lock();
    start_read = !facts->info_read && !facts->info_reading;
    if (start_read) facts->info_reading = true;
  }
  // PowerShell may take up to a minute: the request that asks first is not kept waiting for it.
  const auto read = [&state] {
    try {
      refresh_restore_point_info(state);
    } catch (...) {
      state.lock()->info_reading = false;  // the next view reads again
      throw;
    }
  };
  if (start_read && !start_thread("punto de restauración: lectura", read)) read();
  const auto facts = state.lock();
  const std::optional<double> age = facts->info ? current_age(*facts->info, now) : std::nullopt;
  base::Json view = base::Json::object();
  view["running"] = facts->busy;
  view["last"] = facts->info ? *facts->info : base::Json(nullptr);
  view["age_min"] = age ? base::Json(static_cast<std::int64_t>(*age)) : base::Json(nullptr);
  view["recent"] = age.has_value() && *age <= kRecentMinutes;
  view["msg"] = facts->last_result;
  view["pending"] = !facts->info_read;
  view["created"] = facts->last_ok ? base::Json(*facts->last_ok) : base::Json(nullptr);
  view["read_error"] = facts->read_error;
  return view;
}

base::Json api_restorepoint() { return api_restorepoint(restore_point_state()); }
base::Json restorepoint_view() {
  return restorepoint_view(restore_point_state(), base::now_unix_secs(), core::start_detached_thread);
}

}  // namespace vq::tweaks
