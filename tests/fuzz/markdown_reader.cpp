// Markdown texts: release notes and the manual.
#include "base/markdown.h"
#include "fuzz_target.h"

using namespace vq;

VQ_FUZZ_TARGET(markdown) {
  (void)base::markdown_to_html(bytes);
  (void)base::markdown_inline(bytes);
  (void)base::strip_tags(bytes);
}
