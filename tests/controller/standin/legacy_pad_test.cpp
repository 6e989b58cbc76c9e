// Against the older XInput library alone (no extended capabilities), two pads at 250 Hz.
#include <gtest/gtest.h>

#include "base/json.h"
#include "controller/pad_enumeration.h"
#include "controller/pad_poll_test.h"

namespace vq::controller {
namespace {

using base::Json;

// Without ids the vendor and product are null, and the key writes them as zeros. The slot number,
// counted from 1, is then all that tells the two pads apart.
TEST(LegacyXInputPads, HaveNoIdsAndAreNamedBySlot) {
  const Json pads = list_pads();
  ASSERT_EQ(pads.size(), 2u) << base::json_compact(pads);
  EXPECT_EQ(pads[0], base::parse_json(R"j({"name":"Control Xbox (XInput 1)","brand":"","vid":null,"pid":null,
      "method":"XInput","slot":1,"conn":"usb","key":"XInput:1:0000:0000"})j")
                         .value());
  EXPECT_EQ(pads[1]["key"], "XInput:2:0000:0000");
}

// A declared rate is looked up by vendor id, which these pads lack, so the measured 250 Hz decides
// the status alone. It falls in the yellow band, from 230 to 479.
TEST(LegacyXInputPads, EachIsMeasuredWithoutADeclaredRate) {
  const Json result = pad_poll_test(std::nullopt);
  ASSERT_EQ(result["devices"].size(), 2u) << base::json_compact(result);
  for (const Json& entry : result["devices"]) {
    EXPECT_TRUE(entry["declared_hz"].is_null());
    EXPECT_EQ(entry["measured_hz"], 250) << base::json_compact(entry);
    EXPECT_EQ(entry["status"], "yellow");
  }
}

}  // namespace
}  // namespace vq::controller
