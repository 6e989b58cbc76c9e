// The update package: a ZIP archive holding the new version under "VQControl/", read with the
// program's own reader and checked entry by entry before anything is written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vq::update {

// Removes a tree; on Windows only the system's own calls can tell a junction from a folder, so the
// caller passes a removal that never enters one.
using RemoveTree = std::function<bool(const std::filesystem::path& tree)>;

// Replaces `destination` (removed first with `remove_earlier`) with the package's files below
// "VQControl/", leaving out its `data` and `tools` folders; the number of files written. Nothing is
// written when an entry's path could leave the destination or when the archive's directory cannot
// be read.
base::Result<std::size_t> extract_update_zip(const std::filesystem::path& package,
                                             const std::filesystem::path& destination,
                                             const RemoveTree& remove_earlier);

// The bytes of one DEFLATE-compressed entry; `size_hint` is the size the archive gives for it.
base::Result<std::string> inflate_entry(std::string_view compressed, std::size_t size_hint);

// An entry name without the UTF-8 flag, read as code page 437.
std::string zip_name_cp437(std::string_view raw);

}  // namespace vq::update
