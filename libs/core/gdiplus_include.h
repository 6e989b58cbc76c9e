// GDI+ for the layered windows' sources only: its C++ headers use min and max unqualified and need
// the COM types of objidl.h first.
#pragma once

// clang-format off
#include <windows.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
