// The update server's manifest reply.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_target.h"
#include "update/update_manifest.h"

using namespace vq;

VQ_FUZZ_TARGET(manifest) {
  // The result goes on unchecked, so the parser also meets failed reads instead of the target
  // returning early.
  const base::Result<update::FetchedManifest> fetched =
      update::read_update_document(200, bytes, std::nullopt);
  (void)update::parse_update_manifest(fetched, "2.3.107", "");
}
