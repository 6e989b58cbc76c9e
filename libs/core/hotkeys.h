// Global hotkeys: one slot per quick command ("grabar", "overlay"). Each registered combination lives
// on a thread of its own with its own message loop; every press runs the slot's action on a new thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vq::core {

// The modifier bits of RegisterHotKey, and MOD_NOREPEAT that every registration carries.
inline constexpr std::uint32_t kModAlt = 0x1;
inline constexpr std::uint32_t kModControl = 0x2;
inline constexpr std::uint32_t kModShift = 0x4;
inline constexpr std::uint32_t kModWin = 0x8;
inline constexpr std::uint32_t kModNoRepeat = 0x4000;

struct HotkeyCombo {
  std::uint32_t modifiers = 0;  // MOD_NOREPEAT included
  std::uint32_t key = 0;        // virtual-key code
  friend bool operator==(const HotkeyCombo&, const HotkeyCombo&) = default;
};

// Modifier words (Ctrl, Alt, Shift, Win) and one key (a letter, a digit, F1–F24, End, Home, Pause,
// Insert, PageUp, PageDown, ScrollLock) joined by "+", case and spaces ignored. Unknown pieces are
// skipped and a later key replaces an earlier one; nothing without a key.
std::optional<HotkeyCombo> parse_hotkey_combo(std::string_view text);

// The canonical form (Ctrl+Alt+Shift+Win+key) of a text with exactly one key piece; nothing otherwise.
std::optional<std::string> canonical_hotkey_text(std::string_view text);

class Hotkey;
using HotkeySlot = std::shared_ptr<Hotkey>;

// A new, disabled slot. `callback` runs once per press, each time on a new thread, possibly several at
// once.
HotkeySlot make_hotkey(std::string label, std::function<void()> callback);

struct HotkeyResult {
  bool ok = false;
  std::string message;  // Spanish, for the page
};

// Registers, changes or (with an empty text) disables the slot's combination. The earlier registration
// is released first, whatever follows; a failed change leaves the slot without any hotkey.
HotkeyResult hotkey_set(const HotkeySlot& slot, std::string_view text);

// Releases the registration and ends the hotkey thread without waiting for it; the combination is
// kept, so `hotkey_set` with `hotkey_current` resumes it.
void hotkey_stop(const HotkeySlot& slot);

// The registered (or paused) combination in canonical form.
std::optional<std::string> hotkey_current(const HotkeySlot& slot);

// The slot's label.
const std::string& hotkey_label(const HotkeySlot& slot);

}  // namespace vq::core
