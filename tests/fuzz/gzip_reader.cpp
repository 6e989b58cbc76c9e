// A saved capture's gzip file.
#include "base/gzip.h"
#include "fuzz_target.h"

using namespace vq;

VQ_FUZZ_TARGET(gzip) {
  std::string out;
  (void)base::gzip_decompress(bytes, out, 1 << 22);
}
