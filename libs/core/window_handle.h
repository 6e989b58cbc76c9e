// A top-level window, held without showing the Windows type (an HWND).
#pragma once

namespace vq::core {

using WindowHandle = void*;

}  // namespace vq::core
