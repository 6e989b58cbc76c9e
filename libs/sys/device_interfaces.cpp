#include "sys/device_interfaces.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
// clang-format on

#include <mutex>
#include <optional>

#include "core/wide.h"
#include "sys/library_exports.h"

namespace vq::sys {
namespace {

constexpr DWORD kPresentInterfaces = DIGCF_PRESENT | DIGCF_DEVICEINTERFACE;
// The fixed part of SP_DEVICE_INTERFACE_DETAIL_DATA_W as 64-bit Windows counts it: the size field and
// the alignment of the path after it.
constexpr DWORD kDetailHeaderSize = 8;
constexpr std::size_t kDetailPathOffset = 4;

struct SetupApi {
  decltype(&SetupDiGetClassDevsW) get_class_devs;
  decltype(&SetupDiEnumDeviceInterfaces) enum_interfaces;
  decltype(&SetupDiGetDeviceInterfaceDetailW) interface_detail;
  decltype(&SetupDiDestroyDeviceInfoList) destroy_list;
};

template <class Fn>
Fn entry(void* module, const char* name) {
  return reinterpret_cast<Fn>(library_export(module, name));
}

std::optional<SetupApi> load_setupapi() {
  void* module = load_library("setupapi.dll");
  SetupApi api{entry<decltype(SetupApi::get_class_devs)>(module, "SetupDiGetClassDevsW"),
               entry<decltype(SetupApi::enum_interfaces)>(module, "SetupDiEnumDeviceInterfaces"),
               entry<decltype(SetupApi::interface_detail)>(module, "SetupDiGetDeviceInterfaceDetailW"),
               entry<decltype(SetupApi::destroy_list)>(module, "SetupDiDestroyDeviceInfoList")};
  if (!api.get_class_devs || !api.enum_interfaces || !api.interface_detail || !api.destroy_list)
    return std::nullopt;
  return api;
}

const std::optional<SetupApi>& setupapi() {
  static const std::optional<SetupApi> api = load_setupapi();
  return api;
}

GUID to_guid(const InterfaceClass& c) {
  GUID guid{};
  guid.Data1 = c.data1;
  guid.Data2 = c.data2;
  guid.Data3 = c.data3;
  for (std::size_t i = 0; i < c.data4.size(); ++i) guid.Data4[i] = c.data4[i];
  return guid;
}

std::optional<std::string> interface_path(const SetupApi& api, HDEVINFO list,
                                          SP_DEVICE_INTERFACE_DATA& data) {
  DWORD needed = 0;
  api.interface_detail(list, &data, nullptr, 0, &needed, nullptr);
  if (needed == 0) return std::nullopt;
  // Kept in 8-byte units so the record's header is aligned as Windows expects.
  std::vector<std::uint64_t> buffer((needed + 7) / 8 + 1, 0);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
  detail->cbSize = kDetailHeaderSize;
  if (!api.interface_detail(list, &data, detail, needed, nullptr, nullptr)) return std::nullopt;
  const auto* units =
      reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(buffer.data()) + kDetailPathOffset);
  const std::size_t capacity =
      needed > kDetailPathOffset ? (needed - kDetailPathOffset) / sizeof(wchar_t) : 0;
  return core::from_wide_buffer(units, capacity);
}

}  // namespace

std::vector<std::string> list_device_interfaces(const InterfaceClass& interface_class) {
  const std::optional<SetupApi>& api = setupapi();
  if (!api) return {};
  // One listing at a time: Wine's SetupAPI grows one table of devices for the whole process without a
  // lock, and two listings at once (the pads' refresh beside the machine profile) ended the program
  // with a read through a null pointer inside it. Listings are rare and short, so Windows loses nothing.
  static std::mutex one_listing;
  const std::lock_guard<std::mutex> listing(one_listing);
  const GUID guid = to_guid(interface_class);
  HDEVINFO list = api->get_class_devs(&guid, nullptr, nullptr, kPresentInterfaces);
  if (list == nullptr || list == INVALID_HANDLE_VALUE) return {};
  std::vector<std::string> paths;
  for (DWORD index = 0; index < kMaxInterfacesPerClass; ++index) {
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!api->enum_interfaces(list, nullptr, &guid, index, &data)) break;
    if (std::optional<std::string> path = interface_path(*api, list, data)) paths.push_back(std::move(*path));
  }
  api->destroy_list(list);
  return paths;
}

}  // namespace vq::sys
