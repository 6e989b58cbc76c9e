/*
 * Chooses one XInput library on first use and sends the queries to it. The choice, even that of
 * none, is kept for the process, so a library installed later is not noticed until a restart.
 */
#include "sys/xinput.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <string_view>

#include "sys/library_exports.h"

namespace vq::sys {
namespace {

using GetStateFn = DWORD(WINAPI*)(DWORD, void*);
// Undeclared in the SDK: (1, slot, flags, record) → 0 on success.
using GetCapabilitiesExFn = DWORD(WINAPI*)(DWORD, DWORD, DWORD, void*);

// The order is the preference: the first library with XInputGetState wins, even if a later one is
// present too.
constexpr std::array<std::string_view, 3> kLibraries{"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};
constexpr std::uint16_t kCapabilitiesExOrdinal = 108;
// The size of XINPUT_STATE: a 4-byte packet number and 12 bytes of gamepad state.
constexpr std::size_t kStateBytes = 16;

struct XInputApi {
  GetStateFn get_state = nullptr;
  GetCapabilitiesExFn capabilities_ex = nullptr;  // absent from older libraries
};

std::optional<XInputApi> load_xinput() {
  for (const std::string_view name : kLibraries) {
    void* module = load_library(name);
    auto get_state = reinterpret_cast<GetStateFn>(library_export(module, "XInputGetState"));
    if (get_state == nullptr) continue;
    // The ordinal may be missing without ruling the library out; then only xinput_extended_caps
    // has nothing to give.
    return XInputApi{get_state, reinterpret_cast<GetCapabilitiesExFn>(
                                    library_export_ordinal(module, kCapabilitiesExOrdinal))};
  }
  return std::nullopt;
}

const std::optional<XInputApi>& xinput_api() {
  static const std::optional<XInputApi> api = load_xinput();
  return api;
}

}  // namespace

bool xinput_available() { return xinput_api().has_value(); }

std::optional<std::uint32_t> xinput_packet(std::uint32_t slot) {
  const std::optional<XInputApi>& api = xinput_api();
  if (!api) return std::nullopt;
  std::array<unsigned char, kStateBytes> state{};
  if (api->get_state(slot, state.data()) != ERROR_SUCCESS) return std::nullopt;
  std::uint32_t packet = 0;
  // The packet number comes first in the state. It changes with the controller's state, so two
  // equal readings mean that nothing moved between them.
  std::memcpy(&packet, state.data(), sizeof packet);
  return packet;
}

std::optional<std::string> xinput_extended_caps(std::uint32_t slot) {
  const std::optional<XInputApi>& api = xinput_api();
  if (!api || api->capabilities_ex == nullptr) return std::nullopt;
  std::string record(kXInputExtendedCapsBytes, '\0');
  if (api->capabilities_ex(1, slot, 0, record.data()) != ERROR_SUCCESS) return std::nullopt;
  return record;
}

}  // namespace vq::sys
