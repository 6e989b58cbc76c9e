/*
 * Merges XInput slots and HID interfaces into one list of devices. Each slot first tries to claim
 * an interface, which can supply the name, the connection and any ids the slot lacks; interfaces
 * that XInput does not cover are then added as HID devices.
 */
#include "controller/pad_list.h"

#include <fmt/format.h>

#include "controller/pad_identity.h"

namespace vq::controller {
namespace {

// The first interface XInput serves that no slot has claimed, of the slot's maker when the slot knows it.
std::optional<std::size_t> claim_interface(const XInputSlot& slot, const std::vector<HidPad>& hid,
                                           std::vector<bool>& claimed) {
  for (std::size_t i = 0; i < hid.size(); ++i) {
    if (claimed[i] || !hid[i].xinput_compatible) continue;
    // With interfaces of 045E and 046D free, a slot that knows its maker is 046D passes the first
    // and claims the second. A slot without ids takes the first free one.
    if (slot.has_ids && hid[i].vendor_id != slot.vendor_id) continue;
    // Keeps a later slot from taking the same interface.
    claimed[i] = true;
    return i;
  }
  return std::nullopt;
}

std::string xinput_name(const XInputSlot& slot, const HidPad* claimed) {
  // Names go from specific to general: the product text, then the maker, then a plain Xbox name.
  if (claimed != nullptr && !claimed->product.empty()) return claimed->product;
  const std::string maker = pad_brand(slot.has_ids && slot.vendor_id != 0, slot.vendor_id);
  if (!maker.empty()) return fmt::format("Control {} (XInput {})", maker, slot.slot + 1);
  return fmt::format("Control Xbox (XInput {})", slot.slot + 1);
}

std::string_view xinput_connection(const XInputSlot& slot, const HidPad* claimed) {
  if (claimed != nullptr && claimed->conn == "bt") return "bt";
  if (slot.wireless) return "wireless";
  return "usb";
}

PadDevice xinput_device(const XInputSlot& slot, const HidPad* claimed) {
  const bool slot_vendor = slot.has_ids && slot.vendor_id != 0;
  const bool slot_product = slot.has_ids && slot.product_id != 0;
  // Each id is settled on its own, the slot's non-zero value first. A slot with vendor 045E and
  // product 0, on an interface with product 0B12, ends up as 045E and 0B12.
  const std::uint16_t vendor = slot_vendor ? slot.vendor_id : (claimed ? claimed->vendor_id : 0);
  const std::uint16_t product = slot_product ? slot.product_id : (claimed ? claimed->product_id : 0);
  // An id that neither source supplied is stored as null, while a 0 read from a claimed interface
  // stays 0.
  const bool vendor_known = claimed != nullptr || slot_vendor;
  const bool product_known = claimed != nullptr || slot_product;

  base::Json object = base::Json::object();
  object["name"] = xinput_name(slot, claimed);
  object["brand"] = pad_brand(vendor != 0 && vendor_known, vendor);
  object["vid"] = vendor_known ? base::Json(vendor) : base::Json();
  object["pid"] = product_known ? base::Json(product) : base::Json();
  object["method"] = "XInput";
  // Counted from 1, so the first slot is truthy and pad_key includes it; the PadDevice keeps the
  // number from 0 that polling needs.
  object["slot"] = slot.slot + 1;
  object["conn"] = xinput_connection(slot, claimed);
  // pad_key reads method, slot, vid and pid from the object, so they must be set by now.
  object["key"] = pad_key(object);
  return PadDevice{std::nullopt, std::move(object), slot.slot};
}

PadDevice hid_device(const HidPad& pad) {
  base::Json object = base::Json::object();
  object["name"] = pad.product.empty() ? std::string("Control HID") : pad.product;
  object["brand"] = pad_brand(true, pad.vendor_id);
  object["vid"] = pad.vendor_id;
  object["pid"] = pad.product_id;
  object["method"] = "HID";
  object["conn"] = pad.conn;
  object["key"] = pad_key(object);
  return PadDevice{pad, std::move(object), std::nullopt};
}

}  // namespace

std::vector<PadDevice> build_pad_list(const std::vector<XInputSlot>& slots, const std::vector<HidPad>& hid) {
  std::vector<PadDevice> devices;
  std::vector<bool> claimed(hid.size(), false);
  for (const XInputSlot& slot : slots) {
    const std::optional<std::size_t> index = claim_interface(slot, hid, claimed);
    devices.push_back(xinput_device(slot, index ? &hid[*index] : nullptr));
  }
  // A controller XInput reaches is measured through XInput; its HID interface would count it twice.
  const bool xinput_reaches = !slots.empty();
  for (const HidPad& pad : hid) {
    // Goes by compatibility, not by the claimed flags: once any slot is occupied, a compatible
    // interface that no slot claimed is left out too. With no slot occupied, all of them are
    // listed as HID.
    if (xinput_reaches && pad.xinput_compatible) continue;
    devices.push_back(hid_device(pad));
  }
  return devices;
}

base::Json pad_objects(const std::vector<PadDevice>& devices) {
  base::Json list = base::Json::array();
  for (const PadDevice& device : devices) list.push_back(device.object);
  return list;
}

}  // namespace vq::controller
