// Going back to a change point: every active point recorded after it is undone, newest first, item by
// item; going back to point 0 also puts back what the change backup still holds.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "fixes/fix_context.h"

namespace vq::fixes {

// The point of a request: an unsigned integer, or a text of decimal digits with an optional "+".
// Anything else is no point at all.
std::optional<std::uint64_t> requested_point(const base::Json& body);

// The history view after the revert with `ok`, `msg` and `errors` (the first 10), and `analysis_msg`
// when the analysis it starts again could not start. A body without a valid point undoes nothing and
// answers ok false.
base::Json revert_change_point(FixContext& context, const base::Json& body);

// Undoes one "reg" record: the old value written back, or the value deleted when it did not exist.
std::optional<std::string> history_revert_reg(const base::Json& record);

// Copies a backup over the file it was taken from; a read-only file stays read-only.
std::optional<std::string> restore_file_copy(const std::string& backup, const std::string& path);

}  // namespace vq::fixes
