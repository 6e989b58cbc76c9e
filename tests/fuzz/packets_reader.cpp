// Captured network packets and address texts.
#include "bytes.h"
#include "fuzz_target.h"
#include "network/public_ipv4.h"
#include "network/udp_datagram.h"

using namespace vq;

VQ_FUZZ_TARGET(packets) {
  (void)network::parse_udp_datagram(fuzz::as_bytes(bytes), 0xC0A80002);
  (void)network::parse_ipv4(bytes);
}
