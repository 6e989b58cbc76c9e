#include "sys/hid_devices.h"

#include <windows.h>

#include <cstring>
#include <optional>

#include "core/unique_handle.h"
#include "core/wide.h"
#include "sys/device_interfaces.h"
#include "sys/library_exports.h"

namespace vq::sys {
namespace {

// HID.dll's calls, declared here: its headers have no C linkage. The HidD_ calls answer a one-byte
// boolean; HidP_GetCaps answers 0x00110000 on success.
using GetHidGuidFn = void(WINAPI*)(GUID*);
using GetAttributesFn = BOOLEAN(WINAPI*)(HANDLE, void*);
using GetPreparsedDataFn = BOOLEAN(WINAPI*)(HANDLE, void**);
using GetCapsFn = LONG(WINAPI*)(void*, void*);
using FreePreparsedDataFn = BOOLEAN(WINAPI*)(void*);
using GetProductStringFn = BOOLEAN(WINAPI*)(HANDLE, void*, ULONG);
using SetNumInputBuffersFn = BOOLEAN(WINAPI*)(HANDLE, ULONG);

constexpr LONG kCapsSuccess = 0x00110000;
constexpr std::size_t kProductUnits = 128;

struct HidApi {
  GetHidGuidFn get_hid_guid;
  GetAttributesFn get_attributes;
  GetPreparsedDataFn get_preparsed_data;
  GetCapsFn get_caps;
  FreePreparsedDataFn free_preparsed_data;
  GetProductStringFn get_product_string;
  SetNumInputBuffersFn set_num_input_buffers;
};

template <class Fn>
Fn entry(void* module, const char* name) {
  return reinterpret_cast<Fn>(library_export(module, name));
}

std::optional<HidApi> load_hid_api() {
  void* module = load_library("hid.dll");
  HidApi api{entry<GetHidGuidFn>(module, "HidD_GetHidGuid"),
             entry<GetAttributesFn>(module, "HidD_GetAttributes"),
             entry<GetPreparsedDataFn>(module, "HidD_GetPreparsedData"),
             entry<GetCapsFn>(module, "HidP_GetCaps"),
             entry<FreePreparsedDataFn>(module, "HidD_FreePreparsedData"),
             entry<GetProductStringFn>(module, "HidD_GetProductString"),
             entry<SetNumInputBuffersFn>(module, "HidD_SetNumInputBuffers")};
  if (!api.get_hid_guid || !api.get_attributes || !api.get_preparsed_data || !api.get_caps ||
      !api.free_preparsed_data || !api.get_product_string || !api.set_num_input_buffers) {
    return std::nullopt;
  }
  return api;
}

const std::optional<HidApi>& hid_api() {
  static const std::optional<HidApi> api = load_hid_api();
  return api;
}

InterfaceClass from_guid(const GUID& guid) {
  InterfaceClass c;
  c.data1 = guid.Data1;
  c.data2 = guid.Data2;
  c.data3 = guid.Data3;
  for (std::size_t i = 0; i < c.data4.size(); ++i) c.data4[i] = guid.Data4[i];
  return c;
}

std::optional<std::string> read_caps(const HidApi& api, HANDLE device) {
  void* preparsed = nullptr;
  if (!api.get_preparsed_data(device, &preparsed)) return std::nullopt;
  std::string caps(kHidCapsBytes, '\0');
  const LONG status = api.get_caps(preparsed, caps.data());
  api.free_preparsed_data(preparsed);
  if (status != kCapsSuccess) return std::nullopt;
  return caps;
}

std::string read_product(const HidApi& api, HANDLE device) {
  wchar_t units[kProductUnits] = {};
  if (!api.get_product_string(device, units, sizeof units)) return {};
  return core::from_wide_buffer(units, kProductUnits);
}

std::optional<HidInterfaceRecord> describe(const HidApi& api, const std::string& path) {
  // No access rights: only attribute queries, which work even on a device another program holds.
  const core::UniqueHandle device(CreateFileW(core::to_wide(path).c_str(), 0,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                              nullptr));
  if (!device) return std::nullopt;
  std::string attributes(kHidAttributesBytes, '\0');
  const auto size = static_cast<ULONG>(kHidAttributesBytes);
  std::memcpy(attributes.data(), &size, sizeof size);
  if (!api.get_attributes(device.get(), attributes.data())) return std::nullopt;
  std::optional<std::string> caps = read_caps(api, device.get());
  if (!caps) return std::nullopt;
  return HidInterfaceRecord{path, std::move(attributes), std::move(*caps), read_product(api, device.get())};
}

}  // namespace

std::vector<HidInterfaceRecord> list_hid_interfaces() {
  const std::optional<HidApi>& api = hid_api();
  if (!api) return {};
  GUID guid{};
  api->get_hid_guid(&guid);
  std::vector<HidInterfaceRecord> records;
  for (const std::string& path : list_device_interfaces(from_guid(guid))) {
    if (std::optional<HidInterfaceRecord> record = describe(*api, path))
      records.push_back(std::move(*record));
  }
  return records;
}

bool set_hid_input_buffers(void* device, std::uint32_t count) {
  const std::optional<HidApi>& api = hid_api();
  return api && api->set_num_input_buffers(device, count);
}

}  // namespace vq::sys
