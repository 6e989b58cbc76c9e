// `instancia.json`, the record of the running copy: {port, pid, version}.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::app {

inline constexpr std::string_view kInstanceFile = "instancia.json";

struct RecordedInstance {
  std::uint16_t port = 0;              // the low 16 bits of the recorded port
  std::optional<std::string> version;  // when the record holds a text version
};

// The copy a record describes; nothing when it is missing, not an object, or its `port` is not a
// non-negative integer.
std::optional<RecordedInstance> recorded_instance(const std::optional<base::Json>& record);

base::Json make_instance_record(std::uint16_t port, std::uint32_t pid);

// Whether the exit routine may delete the record: its `pid` is a whole number equal to `pid`.
bool record_is_of_process(const std::optional<base::Json>& record, std::uint32_t pid);

// A copy of this program answered: its home page holds the display name.
bool answer_is_ours(std::string_view answer);

// The running copy answered `/api/show` that it could not show its window: a body {ok: false}.
bool show_was_refused(std::string_view answer);

// The running copy answered `/api/version` that it shows no tray icon: a body with `tray` false. An
// older copy that does not say counts as one with its icon.
bool answer_says_no_tray(std::string_view answer);

}  // namespace vq::app
