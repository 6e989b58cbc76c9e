/*
 * Hands out the embedded probe script's text as it is.
 */
#include "hardware/pci_probe.h"

#include "embedded/pci_probe_script.h"

namespace vq::hardware {

std::string_view pci_probe_fragment() { return embedded::pci_probe_script(); }

}  // namespace vq::hardware
