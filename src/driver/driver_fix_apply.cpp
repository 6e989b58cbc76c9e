/*
 * Writes a fix's settings into the driver's global profile one at a time, taking an undo record
 * before each write, and puts settings back from such records. The two entry points without a
 * session open one and pass it to their _on counterparts, which do the work and leave the session
 * open. During an apply the growing undo list links the steps: a failure rolls back from it, and a
 * success hands it to the caller for a later revert.
 */
#include "driver/driver_fix_apply.h"

#include <utility>
#include <vector>

#include "base/json_tree.h"
#include "driver/driver_fixes.h"
#include "driver/driver_session.h"

namespace vq::driver {
namespace {

using base::Json;
using sys::DriverWriteError;

constexpr std::string_view kUnknownFix = "Corrección desconocida.";

DriverWriteError failed(std::string message) {
  return DriverWriteError{DriverWriteError::Kind::failed, std::move(message)};
}

// Keeps the low 32 bits of an integer, so a stored -1 gives 0xFFFFFFFF; null or other non-integer
// JSON gives no value.
std::optional<std::uint32_t> low_bits(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) return static_cast<std::uint32_t>(value.get<std::uint64_t>());
  return static_cast<std::uint32_t>(value.get<std::int64_t>());
}

std::optional<std::uint32_t> member_bits(const Json& record, const char* key) {
  auto found = record.find(key);
  return found == record.end() ? std::nullopt : low_bits(*found);
}

// Puts the written settings back, newest first. The records of those the driver would not take back
// are returned in their order: the driver may still hold them changed.
Json roll_back(sys::DriverSession& session, const Json& undo) {
  Json kept = Json::array();
  for (auto record = undo.rbegin(); record != undo.rend(); ++record) {
    // The dereference of sid relies on driver_undo_record having built the record with an integer
    // there. A true condition means an error came back, so the setting was not restored.
    if (session.restore_setting(*low_bits((*record)["sid"]), low_bits((*record)["value"]),
                                (*record)["global_set"].get<bool>(), std::nullopt)) {
      // The walk runs backwards, so inserting at the front keeps the records in write order.
      kept.insert(kept.begin(), *record);
    }
  }
  return kept;
}

std::optional<DriverWriteError> revert_one(sys::DriverSession& session, const Json& record) {
  // These records come from the caller, unlike those in roll_back, so their shape is checked
  // before use.
  if (!record.is_object()) return failed("'sid'");
  const std::optional<std::uint32_t> setting_id = member_bits(record, "sid");
  if (!setting_id) return failed("'sid'");
  auto global_set = record.find("global_set");
  // A record without global_set counts as a value that was set in the global profile.
  const bool was_global = global_set == record.end() || base::json_truthy(*global_set);
  return session.restore_setting(*setting_id, member_bits(record, "value"), was_global,
                                 member_bits(record, "app"));
}

}  // namespace

Json driver_undo_record(std::uint32_t setting_id, const sys::SettingSource& before) {
  Json record = Json::object();
  record["sid"] = setting_id;
  // Null records that no value was found; low_bits later turns it back into an empty optional for
  // restore_setting.
  record["value"] = before.value ? Json(*before.value) : Json(nullptr);
  record["global_set"] = before.source == "global";
  record["app"] = nullptr;
  return record;
}

DriverFixOutcome apply_driver_fix_on(sys::DriverSession& session, std::string_view key,
                                     const std::filesystem::path& blocked_file,
                                     const BeforeDriverWrite& before_write) {
  const DriverFix* fix = find_driver_fix(key);
  if (fix == nullptr) return DriverFixFailed{failed(std::string(kUnknownFix))};
  DriverFixApplied applied;
  const auto stop = [&](DriverWriteError error) -> DriverFixOutcome {
    if (error.kind == DriverWriteError::Kind::refused)
      update_blocked_driver_settings(key, true, blocked_file);
    return DriverFixFailed{std::move(error), roll_back(session, applied.undo)};
  };
  // For nv_lowlat, with three settings, a refused third write restores the second and then the
  // first, while a failed third save restores all three.
  for (const DriverSettingValue& pair : fix->settings) {
    // The source has to be read before set_dword, or the record would hold the new value.
    applied.undo.push_back(driver_undo_record(pair.setting_id, session.read_setting_source(pair.setting_id)));
    if (before_write) before_write(applied.undo.back());
    if (auto error = session.set_dword(sys::DriverProfile::global, pair.setting_id, pair.value)) {
      // The driver did not take this one: only those before it go back.
      applied.undo.erase(applied.undo.size() - 1);
      return stop(std::move(*error));
    }
    // A failed save leaves its write in the session, so this one goes back with the others.
    if (auto error = session.save()) return stop(std::move(*error));
  }
  // Reached once every setting is written and saved, so a partly applied fix does not clear the
  // key.
  update_blocked_driver_settings(key, false, blocked_file);
  applied.message = "Aplicado en la configuración global: " + std::string(fix->label) + ".";
  return applied;
}

DriverFixOutcome apply_driver_fix(std::string_view key, const std::filesystem::path& blocked_file,
                                  const BeforeDriverWrite& before_write) {
  // An unknown key is answered here without opening a driver session.
  if (find_driver_fix(key) == nullptr) return DriverFixFailed{failed(std::string(kUnknownFix))};
  base::Result<sys::DriverSession> session = open_driver_session();
  if (!session.ok()) return DriverFixFailed{failed(session.error())};
  return apply_driver_fix_on(*session, key, blocked_file, before_write);
}

std::variant<std::size_t, DriverWriteError> revert_driver_setting_on(sys::DriverSession& session,
                                                                     const Json& records) {
  std::size_t count = 0;
  // Anything but an array counts as nothing to put back and gives 0, not an error.
  if (records.is_array()) {
    for (const Json& record : records) {
      if (std::optional<DriverWriteError> error = revert_one(session, record)) return *error;
      ++count;
    }
  }
  return count;
}

std::variant<std::size_t, DriverWriteError> revert_driver_setting(const Json& records) {
  base::Result<sys::DriverSession> session = open_driver_session();
  if (!session.ok()) return failed(session.error());
  return revert_driver_setting_on(*session, records);
}

}  // namespace vq::driver
