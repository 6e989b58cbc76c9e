// The changes a user makes to stored captures: deleting one or all, and renaming.
#pragma once

#include <string_view>

#include "base/json.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// Deletes a capture's file and then its index entry. {ok, msg}; a failed deletion gives the
// system's text and leaves the index alone.
base::Json delete_capture(Recorder& recorder, std::string_view id);

// Deletes every capture file and empties the index. {ok, msg} with the number deleted.
base::Json delete_all_captures(Recorder& recorder);

// Gives a capture a new name (a blank one keeps the old) and writes it back. {ok, msg}; a
// failed write is reported.
base::Json rename_capture(Recorder& recorder, std::string_view id, const base::Json& name);

}  // namespace vq::recorder
