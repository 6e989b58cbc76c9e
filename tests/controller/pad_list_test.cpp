/*
 * Builds the controller list from made-up XInput slots and HID interfaces and checks the resulting
 * JSON. One Xbox pad can show up in both sources, so a slot first claims a matching interface for
 * its name, ids and connection, and the pad is listed once. The HID pads follow the slots.
 */
#include "controller/pad_list.h"

#include <gtest/gtest.h>

#include "test_json.h"

namespace vq::controller {
namespace {

using base::Json;

// Only the vendor and product name vary; the path always says 045e, so a test with another vendor
// shows that the ids come from the fields and not from the path.
HidPad xbox_interface(std::uint16_t vendor = 0x045E, std::string product = "Xbox Wireless Controller") {
  return HidPad{"\\\\?\\hid#vid_045e&pid_0b12&ig_00#1", std::move(product), "usb", vendor, 0x0B12, 16, true};
}

TEST(PadList, AnXInputControllerTakesItsHidInterfaceAndIsListedOnce) {
  const XInputSlot slot{0, true, 0x045E, 0x0B12, false};
  const auto devices = build_pad_list({slot}, {xbox_interface()});
  ASSERT_EQ(devices.size(), 1u);
  // The JSON slot counts from 1, so index 0 appears as 1 here and in the key, while the slot
  // member below keeps 0.
  EXPECT_EQ(devices[0].object, json_of(R"j({"name":"Xbox Wireless Controller","brand":"Microsoft",
      "vid":1118,"pid":2834,"method":"XInput","slot":1,"conn":"usb","key":"XInput:1:045e:0b12"})j"));
  EXPECT_EQ(devices[0].slot, 0u);
  EXPECT_FALSE(devices[0].hid);
}

TEST(PadList, ASlotWithoutIdsClaimsAnyInterfaceOrHasNone) {
  const XInputSlot slot{0, false, 0, 0, false};
  const auto claimed = build_pad_list({slot}, {xbox_interface(0x0E6F, "")});
  // The slot has no ids of its own, so it takes the interface's, and the brand follows from them.
  // The interface's empty product name leads to the generic name with the slot number.
  EXPECT_EQ(claimed[0].object["vid"], 0x0E6F);
  EXPECT_EQ(claimed[0].object["brand"], "PDP");
  EXPECT_EQ(claimed[0].object["name"], "Control Xbox (XInput 1)");

  // With no interface to claim, the ids stay null in the JSON and become 0000 in the key.
  const auto alone = build_pad_list({slot}, {});
  EXPECT_EQ(alone[0].object, json_of(R"j({"name":"Control Xbox (XInput 1)","brand":"","vid":null,
      "pid":null,"method":"XInput","slot":1,"conn":"usb","key":"XInput:1:0000:0000"})j"));
}

TEST(PadList, NamesAndConnectionsOfXInputSlots) {
  // Without an interface the slot's wireless flag decides the connection, and the maker's brand
  // goes into the generic name.
  const auto wireless = build_pad_list({{1, true, 0x045E, 0x02E6, true}}, {});
  EXPECT_EQ(wireless[0].object["conn"], "wireless");
  EXPECT_EQ(wireless[0].object["name"], "Control Microsoft (XInput 2)");
  HidPad bluetooth = xbox_interface();
  bluetooth.conn = "bt";
  // The interface's "bt" is more exact than the wireless flag and wins over it.
  EXPECT_EQ(build_pad_list({{0, true, 0x045E, 0x0B12, true}}, {bluetooth})[0].object["conn"], "bt");
  // Two controllers of one maker: the slots take the interfaces in order.
  HidPad second = xbox_interface(0x045E, "Second");
  second.path = "\\\\?\\hid#vid_045e&pid_0b12&ig_01#2";
  // Both slots match both interfaces, so a claimed interface must not be taken again, or both pads
  // would be named alike.
  const auto two = build_pad_list({{0, true, 0x045E, 0x0B12, false}, {1, true, 0x045E, 0x0B12, false}},
                                  {xbox_interface(), second});
  EXPECT_EQ(two[0].object["name"], "Xbox Wireless Controller");
  EXPECT_EQ(two[1].object["name"], "Second");
}

TEST(PadList, HidControllersAfterwardsAndXInputInterfacesOnlyWithoutXInput) {
  const HidPad sony{
      "\\\\?\\hid#{00001124-0000-1000-8000-00805f9b34fb}_vid&0002054c", "", "bt", 0x054C, 0x0CE6, 78, false};
  const HidPad unknown{"\\\\?\\hid#vid_1234&pid_0001#1", "Pad", "usb", 0x1234, 1, 8, false};
  // No slot is connected, so the Xbox interface is the only trace of that pad and is listed as
  // plain HID, with no slot key.
  const auto without_xinput = build_pad_list({}, {xbox_interface(), sony, unknown});
  ASSERT_EQ(without_xinput.size(), 3u);
  EXPECT_EQ(without_xinput[0].object["method"], "HID");
  EXPECT_FALSE(without_xinput[0].object.contains("slot"));
  EXPECT_EQ(without_xinput[1].object, json_of(R"j({"name":"Control HID","brand":"Sony","vid":1356,
      "pid":3302,"method":"HID","conn":"bt","key":"HID::054c:0ce6"})j"));
  EXPECT_EQ(without_xinput[2].object["brand"], "");
  EXPECT_EQ(without_xinput[1].hid->input_report_length, 78);

  // With a slot connected, every XInput interface is left out, claimed or not.
  HidPad spare = xbox_interface(0x0E6F);
  // The spare's vendor 0x0E6F differs from the slot's 0x045E, yet it must not appear as a third
  // pad: the two entries are the slot and the Sony pad.
  const auto with_xinput = build_pad_list({{0, true, 0x045E, 0x0B12, false}}, {spare, sony});
  ASSERT_EQ(with_xinput.size(), 2u);
  EXPECT_EQ(with_xinput[1].object["key"], "HID::054c:0ce6");
  EXPECT_EQ(pad_objects(with_xinput).size(), 2u);
}

}  // namespace
}  // namespace vq::controller
