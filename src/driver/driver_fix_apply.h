// Applying a driver fix to the global profile with undo data for every setting it touches, and
// putting settings back from that undo data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.h"
#include "driver/blocked_settings.h"
#include "sys/nvapi_session.h"

namespace vq::driver {

struct DriverFixApplied {
  std::string message;  // "Aplicado en la configuración global: {label}."
  // One undo record {sid, value, global_set, app} per setting, in the fix's order.
  base::Json undo = base::Json::array();
};

struct DriverFixFailed {
  sys::DriverWriteError error;
  // The undo records of the settings written before the failure that could not be put back: the
  // driver may still hold them changed, so their way back must be kept.
  base::Json still_changed = base::Json::array();
};

using DriverFixOutcome = std::variant<DriverFixApplied, DriverFixFailed>;

// The undo record of one setting as it stands before a change.
base::Json driver_undo_record(std::uint32_t setting_id, const sys::SettingSource& before);

// Called with a setting's undo record before the setting is written, so that the way back can be on
// disk before the change.
using BeforeDriverWrite = std::function<void(const base::Json& undo)>;

// Writes and saves the fix's settings one by one. When one fails, every setting written so far is put
// back (the failing one too when only its save failed); what could not be put back is named in the
// failure. A refusal also puts the key on the refused list, and a fix that goes through takes it off.
DriverFixOutcome apply_driver_fix(std::string_view key,
                                  const std::filesystem::path& blocked_file = blocked_settings_file(),
                                  const BeforeDriverWrite& before_write = {});

// The same on an open session, which is left open.
DriverFixOutcome apply_driver_fix_on(sys::DriverSession& session, std::string_view key,
                                     const std::filesystem::path& blocked_file,
                                     const BeforeDriverWrite& before_write = {});

// Puts back each undo record in order; the number put back, or the first failure ("'sid'" for a
// record without an integer setting id). Records before a failure stay put back.
std::variant<std::size_t, sys::DriverWriteError> revert_driver_setting(const base::Json& records);
std::variant<std::size_t, sys::DriverWriteError> revert_driver_setting_on(sys::DriverSession& session,
                                                                          const base::Json& records);

}  // namespace vq::driver
