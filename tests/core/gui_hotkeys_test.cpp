#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "core/hotkeys.h"
#include "eventually.h"

namespace vq::core {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> canonical(std::string_view text) { return canonical_hotkey_text(text); }

TEST(GuiHotkeysParse, ModifiersAndKeys) {
  EXPECT_EQ(parse_hotkey_combo("ctrl+0"), (HotkeyCombo{0x4002, 0x30}));
  EXPECT_EQ(parse_hotkey_combo("Shift + Ctrl + F10"), (HotkeyCombo{0x4006, 0x79}));
  EXPECT_EQ(parse_hotkey_combo("CTRL+SHIFT+F10"), (HotkeyCombo{0x4006, 0x79}));
  EXPECT_EQ(parse_hotkey_combo("PageUp"), (HotkeyCombo{0x4000, 0x21}));
  EXPECT_EQ(parse_hotkey_combo("F"), (HotkeyCombo{0x4000, 0x46}));
  EXPECT_EQ(parse_hotkey_combo("F24"), (HotkeyCombo{0x4000, 0x87}));
  EXPECT_EQ(parse_hotkey_combo("f01"), (HotkeyCombo{0x4000, 0x70}));
  EXPECT_EQ(parse_hotkey_combo("Win+Alt+PageDown"), (HotkeyCombo{0x4009, 0x22}));
  EXPECT_EQ(parse_hotkey_combo("scrolllock"), (HotkeyCombo{0x4000, 0x91}));
  EXPECT_EQ(parse_hotkey_combo("Pause+Home"), (HotkeyCombo{0x4000, 0x24}));  // a later key replaces
  EXPECT_EQ(parse_hotkey_combo("Ctrl+Esc+A"), (HotkeyCombo{0x4002, 0x41}));  // unknown pieces skipped
  EXPECT_FALSE(parse_hotkey_combo("F25"));
  EXPECT_FALSE(parse_hotkey_combo("F0"));
  EXPECT_FALSE(parse_hotkey_combo("Ctrl+Shift"));
  EXPECT_FALSE(parse_hotkey_combo("Control+Del"));
  EXPECT_FALSE(parse_hotkey_combo(""));
}

TEST(GuiHotkeysParse, CanonicalForm) {
  EXPECT_EQ(canonical("shift+ctrl+f10"), "Ctrl+Shift+F10");
  EXPECT_EQ(canonical("pagedown"), "PageDown");
  EXPECT_EQ(canonical("Ctrl++L"), "Ctrl+L");
  EXPECT_EQ(canonical("+Ctrl+L+"), "Ctrl+L");
  EXPECT_EQ(canonical("Ctrl+Ctrl+L"), "Ctrl+L");
  EXPECT_EQ(canonical("win+shift+alt+ctrl+end"), "Ctrl+Alt+Shift+Win+End");
  EXPECT_EQ(canonical("c t r l + 0"), "Ctrl+0");
  EXPECT_FALSE(canonical("Ctrl+Shift"));
  EXPECT_FALSE(canonical("Ctrl+A+B"));
  EXPECT_FALSE(canonical("Ctrl+Esc"));
  EXPECT_FALSE(canonical("\tCtrl+A"));              // the tab makes the piece "\tCTRL", which is no modifier
  EXPECT_EQ(canonical("ctrl+\xC5\xBF"), "Ctrl+S");  // the long s upper-cases to S
}

TEST(GuiHotkeysSlot, MessagesOfInvalidAndEmptyTexts) {
  const auto slot = make_hotkey("grabar", [] {});
  auto result = hotkey_set(slot, "");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "Atajo de grabar desactivado.");
  result = hotkey_set(slot, " \t\xE3\x80\x80 ");  // Unicode white space is trimmed too
  EXPECT_TRUE(result.ok);
  result = hotkey_set(slot, "   ");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "Atajo de grabar desactivado.");
  for (const char* text : {"Ctrl+Shift", "Ctrl+A+B", "Ctrl+Esc", "\tCtrl+A", "F25"}) {
    result = hotkey_set(slot, text);
    EXPECT_FALSE(result.ok) << text;
    EXPECT_EQ(result.message, fmt::format("'{}' no es una tecla válida.", text));
    EXPECT_FALSE(hotkey_current(slot));
  }
  EXPECT_EQ(hotkey_label(slot), "grabar");
}

// Presses the combination as a person would, through the system's input queue: the keys held for a
// moment, and a pause after their release.
void send_keys(std::initializer_list<WORD> keys, DWORD flags) {
  std::vector<INPUT> inputs;
  for (const WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  }
  if (flags & KEYEVENTF_KEYUP) std::reverse(inputs.begin(), inputs.end());
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void press(std::initializer_list<WORD> keys) {
  send_keys(keys, 0);
  std::this_thread::sleep_for(40ms);
  send_keys(keys, KEYEVENTF_KEYUP);
  std::this_thread::sleep_for(80ms);
}

bool wait_for(const std::atomic<int>& counter, int value) {
  return test::eventually([&] { return counter.load() >= value; });
}

TEST(GuiHotkeysSlot, ARegisteredCombinationRunsTheActionOncePerPress) {
  std::atomic<int> presses{0};
  const auto slot = make_hotkey("grabar", [&] { ++presses; });
  const auto result = hotkey_set(slot, "ctrl+shift+F9");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.message, "Atajo de grabar: Ctrl+Shift+F9");
  EXPECT_EQ(hotkey_current(slot), "Ctrl+Shift+F9");
  press({VK_CONTROL, VK_SHIFT, VK_F9});
  EXPECT_TRUE(wait_for(presses, 1));
  press({VK_CONTROL, VK_SHIFT, VK_F9});
  EXPECT_TRUE(wait_for(presses, 2));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(presses.load(), 2);

  // Paused: the combination is kept, the key does nothing; resumed with the kept text.
  hotkey_stop(slot);
  EXPECT_EQ(hotkey_current(slot), "Ctrl+Shift+F9");
  std::this_thread::sleep_for(100ms);
  press({VK_CONTROL, VK_SHIFT, VK_F9});
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(presses.load(), 2);
  ASSERT_TRUE(hotkey_set(slot, *hotkey_current(slot)).ok);
  press({VK_CONTROL, VK_SHIFT, VK_F9});
  EXPECT_TRUE(wait_for(presses, 3));

  // VQ_GUI_HOLD_MS keeps the combination for presses from outside (xdotool on the test PC's display)
  // while a window of the program, as the game's would, has the focus; it prints the count.
  if (const char* hold = std::getenv("VQ_GUI_HOLD_MS")) {
    const HWND game = CreateWindowExW(0, L"STATIC", L"Juego", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400,
                                      300, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(game);
    const int before = presses.load();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(hold));
    while (std::chrono::steady_clock::now() < end) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      std::this_thread::sleep_for(10ms);
    }
    std::printf("presses from outside: %d\n", presses.load() - before);
    DestroyWindow(game);
  }

  EXPECT_TRUE(hotkey_set(slot, "").ok);
  EXPECT_FALSE(hotkey_current(slot));
}

TEST(GuiHotkeysSlot, HoldingTheKeysDownRunsTheActionOnce) {
  std::atomic<int> presses{0};
  const auto slot = make_hotkey("grabar", [&] { ++presses; });
  ASSERT_TRUE(hotkey_set(slot, "Ctrl+F12").ok);
  // Auto-repeat: the key goes down again and again before it comes up.
  std::vector<INPUT> inputs;
  for (const WORD key :
       {WORD{VK_CONTROL}, WORD{VK_F12}, WORD{VK_F12}, WORD{VK_F12}, WORD{VK_F12}, WORD{VK_F12}}) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  std::this_thread::sleep_for(150ms);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  std::this_thread::sleep_for(150ms);
  inputs.clear();
  for (const WORD key : {WORD{VK_F12}, WORD{VK_CONTROL}}) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  EXPECT_TRUE(wait_for(presses, 1));
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(presses.load(), 1);
  // Released, a new press counts again.
  press({VK_CONTROL, VK_F12});
  EXPECT_TRUE(wait_for(presses, 2));
  hotkey_set(slot, "");
}

// Fault 4: setting the same combination again must wait for the old thread's UnregisterHotKey, or the
// new RegisterHotKey finds the combination still taken and the slot is left with no hotkey.
TEST(GuiHotkeysSlot, SettingTheSameCombinationAgainKeepsIt) {
  std::atomic<int> presses{0};
  const auto slot = make_hotkey("overlay", [&] { ++presses; });
  for (int i = 0; i < 20; ++i) {
    const auto result = hotkey_set(slot, "Ctrl+Shift+F8");
    ASSERT_TRUE(result.ok) << "round " << i << ": " << result.message;
    ASSERT_EQ(hotkey_current(slot), "Ctrl+Shift+F8");
  }
  for (int i = 0; i < 10; ++i) {
    hotkey_stop(slot);
    ASSERT_TRUE(hotkey_set(slot, "Ctrl+Shift+F8").ok) << "resume " << i;
  }
  press({VK_CONTROL, VK_SHIFT, VK_F8});
  EXPECT_TRUE(wait_for(presses, 1));
  hotkey_set(slot, "");
}

// The old hotkey thread is still busy with queued presses when the combination is set again, so its
// UnregisterHotKey comes late; the new registration must wait for it.
TEST(GuiHotkeysSlot, SettingAgainWhileTheOldThreadIsBusyKeepsTheCombination) {
  std::atomic<int> presses{0};
  const auto slot = make_hotkey("overlay", [&] { ++presses; });
  ASSERT_TRUE(hotkey_set(slot, "Ctrl+Shift+F11").ok);
  for (int round = 0; round < 3; ++round) {
    std::vector<INPUT> inputs;
    for (int i = 0; i < 150; ++i) {
      for (const DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
        for (const WORD key : {WORD{VK_CONTROL}, WORD{VK_SHIFT}, WORD{VK_F11}}) {
          INPUT input{};
          input.type = INPUT_KEYBOARD;
          input.ki.wVk = key;
          input.ki.dwFlags = flags;
          inputs.push_back(input);
        }
      }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    const auto result = hotkey_set(slot, "Ctrl+Shift+F11");
    ASSERT_TRUE(result.ok) << "round " << round << ": " << result.message;
  }
  const int before = presses.load();
  press({VK_CONTROL, VK_SHIFT, VK_F11});
  EXPECT_TRUE(wait_for(presses, before + 1));
  hotkey_set(slot, "");
}

TEST(GuiHotkeysSlot, ConcurrentSetsLeaveOneRegistration) {
  std::atomic<int> presses{0};
  const auto slot = make_hotkey("overlay", [&] { ++presses; });
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      if (hotkey_set(slot, "Ctrl+Shift+F7").ok) ++ok;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(ok.load(), 4);
  EXPECT_EQ(hotkey_current(slot), "Ctrl+Shift+F7");
  press({VK_CONTROL, VK_SHIFT, VK_F7});
  EXPECT_TRUE(wait_for(presses, 1));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(presses.load(), 1);
  hotkey_set(slot, "");
}

TEST(GuiHotkeysSlot, ACombinationHeldElsewhereFailsAndLeavesNoHotkey) {
  std::atomic<int> presses{0};
  const auto slot = make_hotkey("grabar", [&] { ++presses; });
  ASSERT_TRUE(hotkey_set(slot, "Ctrl+Alt+F6").ok);

  // Another holder of Ctrl+Shift+F5, on a thread of its own.
  std::promise<bool> held;
  std::atomic<DWORD> holder_id{0};
  std::thread holder([&] {
    MSG message{};
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    holder_id = GetCurrentThreadId();
    held.set_value(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, VK_F5) != 0);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
    UnregisterHotKey(nullptr, 7);
  });
  ASSERT_TRUE(held.get_future().get());

  const auto result = hotkey_set(slot, "shift+ctrl+f5");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "Ctrl+Shift+F5 ya la usa otra aplicación o Windows. Elige otra combinación.");
  EXPECT_FALSE(hotkey_current(slot));
  // The earlier combination was released too.
  press({VK_CONTROL, VK_MENU, VK_F6});
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(presses.load(), 0);

  PostThreadMessageW(holder_id, WM_QUIT, 0, 0);
  holder.join();
}

}  // namespace
}  // namespace vq::core
