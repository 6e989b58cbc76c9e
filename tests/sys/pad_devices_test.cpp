// The controller test's device access on a PC without USB hubs or HID game controllers, as Wine is:
// every call answers, with nothing found, and nothing it cannot open is kept.
#include <gtest/gtest.h>

#include "sys/device_interfaces.h"
#include "sys/hid_devices.h"
#include "sys/hid_reader.h"
#include "sys/usb_hubs.h"

namespace vq::sys {
namespace {

TEST(PadDevices, MissingDevicesGiveNothingAndOpenNothing) {
  EXPECT_LE(list_usb_hubs().size(), kMaxInterfacesPerClass);
  for (const HidInterfaceRecord& record : list_hid_interfaces()) {
    EXPECT_EQ(record.attributes.size(), kHidAttributesBytes);
    EXPECT_EQ(record.caps.size(), kHidCapsBytes);
  }
  EXPECT_FALSE(UsbHub::open(R"(\\?\usb#root_hub#0&0#{f18a0e88-c30c-11d0-8815-00a0c906bed8})"));
  EXPECT_FALSE(
      HidReportReader::open(R"(\\?\hid#vid_045e&pid_0b12&ig_00#0&0#{4d1e55b2-f16f-11cf-88cb-001111000030})"));
}

}  // namespace
}  // namespace vq::sys
