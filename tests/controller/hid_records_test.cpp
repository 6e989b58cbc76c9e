/*
 * Feeds hand-built byte records and device paths to the HID readers and checks the fields and
 * labels that come back. A record is a zero-filled string with a few bytes set, so a reader that
 * looks at a wrong offset sees zero instead of the expected value. No device is opened.
 */
#include "controller/hid_records.h"

#include <gtest/gtest.h>

#include <string>

namespace vq::controller {
namespace {

// Writes the value low byte first: 0x054C at offset 4 puts 0x4C in byte 4 and 0x05 in byte 5. The
// caller must keep at + 1 below size.
std::string record_with(std::size_t size, std::size_t at, std::uint16_t value) {
  std::string bytes(size, '\0');
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

TEST(HidRecords, ReadTheFieldsAtTheirOffsets) {
  std::string attributes = record_with(12, 4, 0x054C);
  attributes[6] = static_cast<char>(0xE6);
  attributes[7] = 0x0C;
  EXPECT_EQ(read_hid_attributes(attributes)->vendor_id, 0x054C);
  EXPECT_EQ(read_hid_attributes(attributes)->product_id, 0x0CE6);

  std::string caps = record_with(64, 0, 5);
  caps[2] = 1;
  caps[4] = 64;
  const auto read = read_hid_caps(caps);
  EXPECT_EQ(read->usage, 5);
  EXPECT_EQ(read->usage_page, 1);
  EXPECT_EQ(read->input_report_length, 64);

  std::string xinput = record_with(32, 20, 0x045E);
  xinput[2] = 2;
  EXPECT_TRUE(read_xinput_extended_caps(xinput)->wireless);
  EXPECT_EQ(read_xinput_extended_caps(xinput)->vendor_id, 0x045E);
}

TEST(HidRecords, ShortRecordsGiveNothing) {
  // Eight bytes is the least that holds the product id in bytes 6 and 7. The filler is 'x', not
  // zero, so only the length can cause the refusal.
  for (std::size_t n = 0; n < 8; ++n) EXPECT_FALSE(read_hid_attributes(std::string(n, 'x'))) << n;
  for (std::size_t n = 0; n < 6; ++n) EXPECT_FALSE(read_hid_caps(std::string(n, 'x'))) << n;
  for (std::size_t n = 0; n < 24; ++n) EXPECT_FALSE(read_xinput_extended_caps(std::string(n, 'x'))) << n;
}

TEST(HidRecords, GameControllersAreJoysticksPadsAndMultiAxisOfTheDesktopPage) {
  EXPECT_TRUE(is_game_controller({4, 1, 0}));
  EXPECT_TRUE(is_game_controller({5, 1, 0}));
  EXPECT_TRUE(is_game_controller({8, 1, 0}));
  EXPECT_FALSE(is_game_controller({6, 1, 0}));  // a keyboard
  // Usage 5 counts on page 1 only; the same number on page 12 is refused.
  EXPECT_FALSE(is_game_controller({5, 12, 0}));
}

TEST(HidRecords, PathsTellBluetoothAndXInput) {
  // Paths come in mixed case, so the match must ignore case.
  EXPECT_EQ(hid_connection(R"(\\?\hid#{00001124-0000-1000-8000-00805F9B34FB}_vid&0002054c_pid&0ce6)"), "bt");
  EXPECT_EQ(hid_connection(R"(\\?\HID#BTHLEDEVICE#{...})"), "bt");
  EXPECT_EQ(hid_connection(R"(\\?\hid#vid_054c&pid_0ce6#7&1)"), "usb");
  EXPECT_TRUE(is_xinput_interface(R"(\\?\HID#VID_045E&PID_0B12&IG_00#8&2)"));
  EXPECT_FALSE(is_xinput_interface(R"(\\?\hid#vid_054c&pid_0ce6#7&1)"));
}

}  // namespace
}  // namespace vq::controller
