#include "core/hotkeys.h"

#include <fmt/format.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "base/unicode.h"
#include "core/held_key.h"
#include "core/thread.h"

namespace vq::core {
namespace {

// Every hotkey thread registers with this id; each slot registers on its own thread.
constexpr int kHotkeyId = 0xA11;
constexpr auto kReplyWait = std::chrono::seconds(2);
// How often a held key is checked for its release, in milliseconds.
constexpr UINT kReleasePoll = 30;
// How long setting a combination waits for the previous hotkey thread to give its registration back.
// Without the wait, registering the same combination again races the old thread's UnregisterHotKey.
constexpr auto kOldThreadWait = std::chrono::seconds(2);

struct ModifierWord {
  std::string_view word;
  std::uint32_t bit;
  std::string_view canonical;
};
// In canonical order.
constexpr ModifierWord kModifiers[] = {
    {"CTRL", kModControl, "Ctrl"},
    {"ALT", kModAlt, "Alt"},
    {"SHIFT", kModShift, "Shift"},
    {"WIN", kModWin, "Win"},
};

struct NamedKey {
  std::string_view name;
  std::uint32_t code;
  std::string_view canonical;
};
constexpr NamedKey kNamedKeys[] = {
    {"END", 0x23, "End"},
    {"HOME", 0x24, "Home"},
    {"PAUSE", 0x13, "Pause"},
    {"INSERT", 0x2D, "Insert"},
    {"PAGEUP", 0x21, "PageUp"},
    {"PAGEDOWN", 0x22, "PageDown"},
    {"SCROLLLOCK", 0x91, "ScrollLock"},
};

std::optional<std::uint32_t> modifier_bit(std::string_view piece) {
  for (const auto& modifier : kModifiers) {
    if (piece == modifier.word) return modifier.bit;
  }
  return std::nullopt;
}

// The virtual-key code of a key name (upper case), and its canonical spelling.
std::optional<std::pair<std::uint32_t, std::string>> key_of(std::string_view piece) {
  if (piece.size() == 1 && ((piece[0] >= 'A' && piece[0] <= 'Z') || (piece[0] >= '0' && piece[0] <= '9'))) {
    return std::pair{static_cast<std::uint32_t>(piece[0]), std::string(piece)};
  }
  if (piece.size() >= 2 && piece[0] == 'F') {
    std::uint32_t number = 0;
    for (const char c : piece.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + static_cast<std::uint32_t>(c - '0');
      if (number > 24) return std::nullopt;
    }
    if (number < 1) return std::nullopt;
    return std::pair{111 + number, std::string(piece)};
  }
  for (const auto& key : kNamedKeys) {
    if (piece == key.name) return std::pair{key.code, std::string(key.canonical)};
  }
  return std::nullopt;
}

// Upper case, every space removed, split at "+", empty pieces skipped.
std::vector<std::string> combo_pieces(std::string_view text) {
  std::string compact;
  for (const char c : base::to_upper_utf8(text)) {
    if (c != ' ') compact += c;
  }
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= compact.size()) {
    const std::size_t plus = compact.find('+', start);
    const std::size_t end = plus == std::string::npos ? compact.size() : plus;
    if (end > start) pieces.push_back(compact.substr(start, end - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return pieces;
}

// One hotkey thread's reply to the caller of `hotkey_set`, and the caller's giving up on it.
struct Reply {
  std::mutex mutex;
  std::condition_variable changed;
  bool answered = false;
  bool registered = false;
  DWORD thread_id = 0;
  bool abandoned = false;  // the caller stopped waiting: a late registration is given back
};

void run_callback_thread(const std::shared_ptr<const std::function<void()>>& callback) {
  start_detached_thread("atajo", [callback] { (*callback)(); });
}

bool key_down(std::uint32_t key) { return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0; }

void hotkey_thread(const std::shared_ptr<Reply>& reply, std::shared_ptr<const std::function<void()>> callback,
                   HotkeyCombo combo) {
  const DWORD thread_id = GetCurrentThreadId();
  // The thread's message queue must exist before anyone posts WM_QUIT to it.
  MSG message{};
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  const bool registered = RegisterHotKey(nullptr, kHotkeyId, combo.modifiers, combo.key) != 0;
  {
    const std::lock_guard lock(reply->mutex);
    reply->answered = true;
    reply->registered = registered && !reply->abandoned;
    reply->thread_id = thread_id;
    reply->changed.notify_all();
    if (registered && reply->abandoned) {
      // Nobody recorded this registration, so nobody could ever end it.
      UnregisterHotKey(nullptr, kHotkeyId);
      return;
    }
  }
  if (!registered) return;
  {
    HeldKey held({[] { return static_cast<TimerId>(SetTimer(nullptr, 0, kReleasePoll, nullptr)); },
                  [](TimerId timer) { KillTimer(nullptr, timer); }});
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.message == WM_HOTKEY) {
        if (held.pressed(key_down(combo.key))) run_callback_thread(callback);
      } else if (message.message == WM_TIMER) {
        held.timer_fired(message.wParam, key_down(combo.key));
      }
    }
  }
  UnregisterHotKey(nullptr, kHotkeyId);
}

}  // namespace

class Hotkey {
 public:
  Hotkey(std::string label, std::function<void()> callback)
      : label_(std::move(label)),
        callback_(std::make_shared<const std::function<void()>>(std::move(callback))) {}

  const std::string label_;
  const std::shared_ptr<const std::function<void()>> callback_;
  // Keeps whole `hotkey_set` calls apart, so that a slot has at most one registration.
  std::mutex set_lock_;
  // Guards the state below only; never held while waiting or posting.
  std::mutex mutex_;
  std::optional<std::string> current_;
  bool running_ = false;
  DWORD thread_id_ = 0;
  std::shared_future<void> thread_ended_;  // of the thread that holds (or held) the registration
};

namespace {

// Tells the hotkey thread to give its registration back. Returns the end of the last hotkey thread,
// also when an earlier `hotkey_stop` already told it to end, for a caller that waits.
std::optional<std::shared_future<void>> stop_registration(Hotkey& slot) {
  bool was_running = false;
  DWORD thread_id = 0;
  std::shared_future<void> ended;
  {
    const std::lock_guard lock(slot.mutex_);
    was_running = std::exchange(slot.running_, false);
    thread_id = slot.thread_id_;
    ended = slot.thread_ended_;
  }
  if (was_running) PostThreadMessageW(thread_id, WM_QUIT, 0, 0);
  if (!ended.valid()) return std::nullopt;
  return ended;
}

void set_current(Hotkey& slot, std::optional<std::string> current) {
  const std::lock_guard lock(slot.mutex_);
  slot.current_ = std::move(current);
}

}  // namespace

std::optional<HotkeyCombo> parse_hotkey_combo(std::string_view text) {
  HotkeyCombo combo{kModNoRepeat, 0};
  bool has_key = false;
  for (const auto& piece : combo_pieces(text)) {
    if (const auto bit = modifier_bit(piece)) {
      combo.modifiers |= *bit;
    } else if (const auto key = key_of(piece)) {
      combo.key = key->first;
      has_key = true;
    }
  }
  if (!has_key) return std::nullopt;
  return combo;
}

std::optional<std::string> canonical_hotkey_text(std::string_view text) {
  const auto pieces = combo_pieces(text);
  std::uint32_t modifiers = 0;
  std::vector<std::string_view> keys;
  for (const auto& piece : pieces) {
    if (const auto bit = modifier_bit(piece)) {
      modifiers |= *bit;
    } else {
      keys.emplace_back(piece);
    }
  }
  if (keys.size() != 1) return std::nullopt;
  const auto key = key_of(keys.front());
  if (!key || !parse_hotkey_combo(text)) return std::nullopt;
  std::string canonical;
  for (const auto& modifier : kModifiers) {
    if (modifiers & modifier.bit) {
      canonical += modifier.canonical;
      canonical += '+';
    }
  }
  return canonical + key->second;
}

HotkeySlot make_hotkey(std::string label, std::function<void()> callback) {
  return std::make_shared<Hotkey>(std::move(label), std::move(callback));
}

const std::string& hotkey_label(const HotkeySlot& slot) { return slot->label_; }

void hotkey_stop(const HotkeySlot& slot) { stop_registration(*slot); }

std::optional<std::string> hotkey_current(const HotkeySlot& slot) {
  const std::lock_guard lock(slot->mutex_);
  return slot->current_;
}

HotkeyResult hotkey_set(const HotkeySlot& slot, std::string_view text) {
  const std::lock_guard whole_call(slot->set_lock_);
  if (const auto old_thread = stop_registration(*slot)) {
    // Outside the state mutex: the old thread unregisters on its own, and the same combination cannot
    // be registered again before it has.
    old_thread->wait_for(kOldThreadWait);
  }
  if (base::trim_white_space(text).empty()) {
    set_current(*slot, std::nullopt);
    return {true, fmt::format("Atajo de {} desactivado.", slot->label_)};
  }
  const auto canonical = canonical_hotkey_text(text);
  if (!canonical) {
    set_current(*slot, std::nullopt);
    return {false, fmt::format("'{}' no es una tecla válida.", text)};
  }
  const HotkeyCombo combo = *parse_hotkey_combo(*canonical);

  auto reply = std::make_shared<Reply>();
  auto ended = std::make_shared<std::promise<void>>();
  std::shared_future<void> thread_ended = ended->get_future().share();
  const bool started =
      start_detached_thread("atajo registrado", [reply, callback = slot->callback_, combo, ended]() mutable {
        try {
          hotkey_thread(reply, std::move(callback), combo);
        } catch (...) {
        }
        ended->set_value();
      });

  bool registered = false;
  DWORD thread_id = 0;
  if (started) {
    std::unique_lock lock(reply->mutex);
    reply->changed.wait_for(lock, kReplyWait, [&] { return reply->answered; });
    if (reply->answered) {
      registered = reply->registered;
      thread_id = reply->thread_id;
    } else {
      reply->abandoned = true;
    }
  }
  const std::lock_guard lock(slot->mutex_);
  if (!registered) {
    slot->current_.reset();
    return {false,
            fmt::format("{} ya la usa otra aplicación o Windows. Elige otra combinación.", *canonical)};
  }
  slot->current_ = *canonical;
  slot->running_ = true;
  slot->thread_id_ = thread_id;
  slot->thread_ended_ = thread_ended;
  return {true, fmt::format("Atajo de {}: {}", slot->label_, *canonical)};
}

}  // namespace vq::core
