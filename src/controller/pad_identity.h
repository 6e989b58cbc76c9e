// How a controller is named: its maker from the USB vendor id, and the key that identifies it in the
// stored results and on the page.
#pragma once

#include <cstdint>
#include <string>

#include "base/json.h"

namespace vq::controller {

// The maker of a vendor id when `known` and the id is in the makers' table; otherwise "".
std::string pad_brand(bool known, std::uint16_t vendor_id);

// "{method}:{slot}:{vid}:{pid}", the slot only for an XInput controller that has one and the ids in
// four lower-case hexadecimal digits (0000 when missing): XInput:1:045e:0b12, HID::054c:0ce6.
std::string pad_key(const base::Json& device);

// Two keys are the same when they are the same JSON value; numbers only of the same kind.
bool same_key(const base::Json& a, const base::Json& b);

// The device's "key", or null when it is not an object or has none.
const base::Json& key_of(const base::Json& device);

}  // namespace vq::controller
