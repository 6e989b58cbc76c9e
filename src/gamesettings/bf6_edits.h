// The text edits of the Battlefield 6 fixes: recommended values into the profile, and the thread
// lines of user.cfg switched off as comments. Lines not changed keep every byte, ending included.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vq::gamesettings {

inline constexpr std::string_view kBf6SwitchedOffPrefix = "# (desactivado por VQ Control) ";

struct Bf6TextEdit {
  std::string text;
  std::size_t changed = 0;  // lines changed
};

// Sets the options of `keys` (table keys, any case) to their recommended values; a level option
// also lifts a preset overall quality to custom.
Bf6TextEdit edit_bf6_profile(std::string_view text, std::span<const std::string> keys);
// Turns the processor-thread lines into comments.
Bf6TextEdit switch_off_thread_lines(std::string_view text);

}  // namespace vq::gamesettings
