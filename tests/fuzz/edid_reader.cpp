// A monitor's EDID block, as the display driver hands it over.
#include "bytes.h"
#include "fuzz_target.h"
#include "hardware/edid_summary.h"

using namespace vq;

VQ_FUZZ_TARGET(edid) { (void)hardware::edid_summary(fuzz::as_bytes(bytes)); }
