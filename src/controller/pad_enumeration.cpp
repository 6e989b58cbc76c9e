/*
 * Gathers the USB rates, the occupied XInput slots and the HID game controllers into one PadScan.
 * The helpers query the system and decode its raw records, and build_pad_list then merges slots
 * and interfaces. A hub, port or record that gives no answer is passed over and the scan goes on.
 */
#include "controller/pad_enumeration.h"

#include "controller/hid_records.h"
#include "controller/usb_descriptors.h"
#include "sys/hid_devices.h"
#include "sys/usb_hubs.h"
#include "sys/xinput.h"

namespace vq::controller {
namespace {

void add_hub_rates(const sys::UsbHub& hub, UsbRates& rates) {
  const std::optional<std::string> node = hub.node_information();
  const std::uint32_t ports = hub_port_count(node ? std::optional<std::string_view>(*node) : std::nullopt);
  // Ports are numbered from 1, so the last one equals the count.
  for (std::uint32_t port = 1; port <= ports; ++port) {
    const std::optional<std::string> reply = hub.connection_information(port);
    if (!reply) continue;
    // Rates are kept by vendor and product, so of two devices with the same ids the one read last
    // sets the rate.
    if (const std::optional<DeclaredRate> rate = declared_rate(*reply))
      rates[{rate->vendor_id, rate->product_id}] = rate->hz;
  }
}

UsbRates declared_usb_rates() {
  UsbRates rates;
  for (const std::string& path : sys::list_usb_hubs()) {
    if (const std::optional<sys::UsbHub> hub = sys::UsbHub::open(path)) add_hub_rates(*hub, rates);
  }
  return rates;
}

std::vector<XInputSlot> connected_xinput_slots() {
  std::vector<XInputSlot> slots;
  for (std::uint32_t slot = 0; slot < sys::kXInputSlots; ++slot) {
    // A slot without a packet is taken as empty and left out.
    if (!sys::xinput_packet(slot)) continue;
    XInputSlot found;
    found.slot = slot;
    // When the capabilities are missing or too short the slot is still listed, with has_ids false;
    // build_pad_list may then match it to an interface of any maker.
    const std::optional<std::string> record = sys::xinput_extended_caps(slot);
    if (const std::optional<XInputIds> ids = record ? read_xinput_extended_caps(*record) : std::nullopt) {
      found.has_ids = true;
      found.vendor_id = ids->vendor_id;
      found.product_id = ids->product_id;
      found.wireless = ids->wireless;
    }
    slots.push_back(found);
  }
  return slots;
}

std::vector<HidPad> hid_game_controllers() {
  std::vector<HidPad> pads;
  for (const sys::HidInterfaceRecord& record : sys::list_hid_interfaces()) {
    const std::optional<HidIds> ids = read_hid_attributes(record.attributes);
    const std::optional<HidCaps> caps = read_hid_caps(record.caps);
    // Both records must decode before the usage can be judged; keyboards and mice drop out here,
    // as their usages are not among the accepted ones.
    if (!ids || !caps || !is_game_controller(*caps)) continue;
    pads.push_back(HidPad{record.path, record.product, std::string(hid_connection(record.path)),
                          ids->vendor_id, ids->product_id, caps->input_report_length,
                          is_xinput_interface(record.path)});
  }
  return pads;
}

}  // namespace

PadScan pad_enumerate() {
  PadScan scan;
  scan.usb_rates = declared_usb_rates();
  scan.xinput = sys::xinput_available();
  scan.devices = build_pad_list(connected_xinput_slots(), hid_game_controllers());
  return scan;
}

base::Json list_pads() { return pad_objects(pad_enumerate().devices); }

}  // namespace vq::controller
