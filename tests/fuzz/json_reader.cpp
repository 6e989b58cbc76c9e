// JSON from any outside source: a file, a request, a service.
#include "base/json.h"
#include "bytes.h"
#include "fuzz_target.h"

using namespace vq;

VQ_FUZZ_TARGET(json) {
  base::Json value;
  if (!base::read_json(bytes, value, nullptr, {.nan_tokens = true})) return;
  // What the program writes it must read back as the same value.
  const std::string written = base::json_compact(value);
  const std::optional<base::Json> again = base::parse_json(written);
  if (!again || *again != value) fuzz::broken_promise("a written value does not read back the same");
  (void)base::json_indented(value);
}
