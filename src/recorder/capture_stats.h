// Keeping a stored capture's statistics current.
#pragma once

#include <filesystem>

#include "base/json.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// The capture read from `path` with statistics of the current version. Statistics that are missing,
// of another version, or of a plain (uncompressed) file are computed anew, and the capture is
// written back compressed. The capture's `id` is always the name of its file, so a copied file
// never overwrites its original nor shares its index entry. A failed write-back is not reported.
base::Json capture_stats(Recorder& recorder, base::Json capture, const std::filesystem::path& path);

// The capture id that a capture file's name gives: the name without its capture extension.
std::string capture_id_of_file(const std::filesystem::path& path);

}  // namespace vq::recorder
