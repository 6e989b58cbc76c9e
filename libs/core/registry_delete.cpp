#include "core/registry_delete.h"

#include <windows.h>

#include "core/registry.h"
#include "core/wide.h"

namespace vq::core {

std::optional<RegWriteError> reg_delete_value_reported(std::string_view root, std::string_view subkey,
                                                       std::string_view name) {
  const RegOpenResult opened = reg_open(root, subkey, kRegSetValue);
  if (!opened.key) {
    if (opened.error == ERROR_FILE_NOT_FOUND || opened.error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return reg_write_error(opened.error);
  }
  const LONG status = RegDeleteValueW(static_cast<HKEY>(opened.key.get()), to_wide(name).c_str());
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return std::nullopt;
  return reg_write_error(static_cast<std::uint32_t>(status));
}

}  // namespace vq::core
