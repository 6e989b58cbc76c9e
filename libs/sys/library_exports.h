// System libraries that are loaded at run time because a PC may lack them, and their exports. A
// library, once loaded, stays loaded for the rest of the run.
#pragma once

#include <cstdint>
#include <string_view>

namespace vq::sys {

// The module of a library by its file name; null when it cannot be loaded.
void* load_library(std::string_view file_name);

// One export by name or by ordinal; null when the module lacks it (or is null).
void* library_export(void* module, const char* name);
void* library_export_ordinal(void* module, std::uint16_t ordinal);

}  // namespace vq::sys
