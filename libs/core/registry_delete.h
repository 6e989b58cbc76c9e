// Deleting a registry value when the caller must know whether it is gone.
#pragma once

#include <optional>
#include <string_view>

#include "core/registry_value.h"

namespace vq::core {

// Deletes the value (64-bit view). A key or value that is not there counts as deleted; nothing on
// success, else the refusal.
[[nodiscard]] std::optional<RegWriteError> reg_delete_value_reported(std::string_view root,
                                                                     std::string_view subkey,
                                                                     std::string_view name);

}  // namespace vq::core
