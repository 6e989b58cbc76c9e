#include "sys/gpu_adapter_names.h"

#include <windows.h>

#include <cstring>

#include "core/registry.h"
#include "core/wide.h"
#include "sys/registry_query.h"

namespace vq::sys {
namespace {

constexpr std::string_view kDirectXKey = "SOFTWARE\\Microsoft\\DirectX";
constexpr DWORD kSubkeyNameRoom = 256;

core::UniqueRegKey open_for_reading(HKEY parent, const wchar_t* subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return core::UniqueRegKey();
  return core::UniqueRegKey(key);
}

}  // namespace

std::string luid_text(std::uint64_t luid) {
  return fmt::format("0x{:08x}_0x{:08x}", static_cast<std::uint32_t>(luid >> 32),
                     static_cast<std::uint32_t>(luid));
}

std::optional<std::uint64_t> adapter_luid_of(std::string_view bytes) {
  if (bytes.size() == 4) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
  }
  if (bytes.size() == 8) {
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.data(), 8);
    return value;
  }
  return std::nullopt;
}

std::map<std::string, std::string> gpu_adapters_by_luid() {
  std::map<std::string, std::string> adapters;
  const core::UniqueRegKey directx = open_for_reading(HKEY_LOCAL_MACHINE, core::to_wide(kDirectXKey).c_str());
  if (!directx) return adapters;
  const auto parent = static_cast<HKEY>(directx.get());
  for (DWORD index = 0;; ++index) {
    wchar_t name[kSubkeyNameRoom] = {};
    DWORD length = kSubkeyNameRoom;
    if (RegEnumKeyExW(parent, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    const core::UniqueRegKey adapter = open_for_reading(parent, name);
    if (!adapter) continue;
    const std::optional<RawRegValue> luid_value = reg_query_raw(adapter, "AdapterLuid");
    const std::optional<std::uint64_t> luid = luid_value ? adapter_luid_of(luid_value->bytes) : std::nullopt;
    if (!luid) continue;
    std::optional<std::string> description = reg_query_string(adapter, "Description");
    if (!description) continue;
    adapters.insert_or_assign(luid_text(*luid), std::move(*description));
  }
  return adapters;
}

}  // namespace vq::sys
