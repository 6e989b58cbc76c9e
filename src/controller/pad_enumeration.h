// Finding the controllers of the PC: the rates the USB devices declare, the XInput slots and the HID
// game controllers. Every call looks afresh; missing system libraries or devices only shorten it.
#pragma once

#include "base/json.h"
#include "controller/pad_list.h"

namespace vq::controller {

PadScan pad_enumerate();

// The device objects of `pad_enumerate`, in list order.
base::Json list_pads();

}  // namespace vq::controller
