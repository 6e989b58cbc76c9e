// The driver-settings part of NVIDIA's driver interface that the program calls. The library is
// loaded at run time and reached through its one export, which hands out each function by a 32-bit
// id, so the functions and records are declared here rather than taken from a header of their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vq::sys::nvapi_api {

using Status = std::int32_t;
using Session = void*;
using Profile = void*;

inline constexpr Status kOk = 0;
inline constexpr Status kIncompatibleVersion = -9;
inline constexpr Status kNotSupported = -104;
inline constexpr Status kSettingNotFound = -160;

inline constexpr std::uint32_t kSettingTypeDword = 0;
inline constexpr std::uint32_t kLocationCurrentProfile = 0;

// A name: UTF-16, zero-terminated.
inline constexpr std::size_t kNameUnits = 2048;
using Name = char16_t[kNameUnits];

// A value area holds a u32, or a name, or a u32 length and 4096 data bytes.
struct SettingValue {
  std::uint32_t dword;
  std::uint8_t rest[4096];
};
static_assert(sizeof(SettingValue) == 4100);

struct Setting {
  std::uint32_t version;
  Name setting_name;
  std::uint32_t setting_id;
  std::uint32_t setting_type;
  std::uint32_t setting_location;
  std::uint32_t is_current_predefined;
  std::uint32_t is_predefined_valid;
  SettingValue predefined_value;
  SettingValue current_value;
};
static_assert(sizeof(Setting) == 12320);
static_assert(offsetof(Setting, setting_id) == 4100);
static_assert(offsetof(Setting, setting_type) == 4104);
static_assert(offsetof(Setting, setting_location) == 4108);
static_assert(offsetof(Setting, predefined_value) == 4120);
static_assert(offsetof(Setting, current_value) == 8220);

// The record's size OR its version shifted by 16.
inline constexpr std::uint32_t kSettingVersion1 = sizeof(Setting) | (1u << 16);
static_assert(kSettingVersion1 == 0x13020);

// The newest application record; older versions are its prefixes.
struct Application {
  std::uint32_t version;
  std::uint32_t is_predefined;
  Name app_name;
  Name user_friendly_name;
  Name launcher;
  Name file_in_folder;  // from version 2
  std::uint32_t flags;  // from version 3
  Name command_line;    // version 4
};
static_assert(sizeof(Application) == 20492);
static_assert(offsetof(Application, app_name) == 8);
static_assert(offsetof(Application, launcher) == 8200);
static_assert(offsetof(Application, file_in_folder) == 12296);
static_assert(offsetof(Application, flags) == 16392);
static_assert(offsetof(Application, command_line) == 16396);

// The application record versions, newest first, as tried against a driver.
inline constexpr std::uint32_t kApplicationVersions[] = {0x4500C, 0x3400C, 0x24008, 0x13008};
static_assert(kApplicationVersions[0] == (sizeof(Application) | (4u << 16)));
static_assert(kApplicationVersions[1] == (offsetof(Application, command_line) | (3u << 16)));
static_assert(kApplicationVersions[2] == (offsetof(Application, flags) | (2u << 16)));
static_assert(kApplicationVersions[3] == (offsetof(Application, file_in_folder) | (1u << 16)));

// Function ids.
inline constexpr std::uint32_t kInitializeId = 0x0150E828;
inline constexpr std::uint32_t kCreateSessionId = 0x0694D52E;
inline constexpr std::uint32_t kDestroySessionId = 0xDAD9CFF8;
inline constexpr std::uint32_t kLoadSettingsId = 0x375DBD6B;
inline constexpr std::uint32_t kSaveSettingsId = 0xFCBC7E14;
inline constexpr std::uint32_t kGetCurrentGlobalProfileId = 0x617BFF9F;
inline constexpr std::uint32_t kFindApplicationByNameId = 0xEEE566B2;
inline constexpr std::uint32_t kGetSettingId = 0x73BF8338;
inline constexpr std::uint32_t kSetSettingId = 0x577DD202;
inline constexpr std::uint32_t kDeleteProfileSettingId = 0xE4A26362;

using QueryInterfaceFn = void* (*)(std::uint32_t id);
using InitializeFn = Status (*)();
using CreateSessionFn = Status (*)(Session* session);
using SessionFn = Status (*)(Session session);
using GetCurrentGlobalProfileFn = Status (*)(Session session, Profile* profile);
using FindApplicationByNameFn = Status (*)(Session session, const char16_t* name, Profile* profile,
                                           Application* application);
// The fifth argument is read by some drivers; the published form ignores it.
using GetSettingFn = Status (*)(Session session, Profile profile, std::uint32_t setting_id, Setting* setting,
                                std::uint32_t* unused);
using SetSettingFn = Status (*)(Session session, Profile profile, Setting* setting);
using DeleteProfileSettingFn = Status (*)(Session session, Profile profile, std::uint32_t setting_id);

}  // namespace vq::sys::nvapi_api
