// Starting an outside program with exactly the standard handles it is given and nothing else, without
// a window: the one start shared by the ways the program runs other programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/child_job.h"
#include "core/unique_handle.h"

namespace vq::core {

// Inheritable handles the child gets as its standard input, output and error.
struct ChildStreams {
  void* input = nullptr;
  void* output = nullptr;
  void* error = nullptr;
};

struct StartedChild {
  UniqueHandle process;
  std::uint32_t pid = 0;
};

// Starts `program` with `args` (quoted by the Windows rules); the system's text when it cannot start.
// A start Windows refuses for want of resources, or for an internal failure while the child set
// itself up, is tried once more. A child that ends with the program joins the helpers' job before it
// runs a single instruction, so nothing it starts can escape it either.
std::optional<std::string> start_child_process(std::string_view program, const std::vector<std::string>& args,
                                               const ChildStreams& streams, ChildLife life,
                                               StartedChild& started);

// The inheritable null device: a read ends at once, a write is dropped.
UniqueHandle open_null_device(bool for_writing);

}  // namespace vq::core
