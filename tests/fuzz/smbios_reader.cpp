// The SMBIOS tables that WMI hands over, as Base64 text and as bytes.
#include "bytes.h"
#include "fuzz_target.h"
#include "hardware/smbios_slots.h"

using namespace vq;

VQ_FUZZ_TARGET(smbios) {
  (void)hardware::parse_smbios_slots(fuzz::as_bytes(bytes));
  (void)hardware::decode_base64(bytes);
}
