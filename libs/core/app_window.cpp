/*
 * Finds an installed browser, starts it as an app window on a profile folder of the program's own,
 * and later finds, raises or closes that window. The profile folder ties these steps together: it
 * is passed to the browser at the start and is what its processes are looked up by afterwards.
 * Title, URL and the time of the last launch are shared between threads, each under its own lock.
 * The title and URL should be set before the window is shown, because showing reads both.
 */
#include "core/app_window.h"

#include <windows.h>

#include "core/window_state.h"
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/windows_command_line.h"
#include "core/data_folder.h"
#include "core/environment.h"
#include "core/processes.h"
#include "core/unique_handle.h"
#include "core/wide.h"

namespace vq::core {
namespace {

using namespace std::chrono_literals;

// Table order is search order: a browser higher up wins wherever it is installed.
struct BrowserRow {
  std::string_view exe;
  std::string_view folder;  // under the program-files and local-application-data folders
};
constexpr BrowserRow kBrowsers[] = {
    {"msedge.exe", "Microsoft\\Edge\\Application"},
    {"chrome.exe", "Google\\Chrome\\Application"},
    {"brave.exe", "BraveSoftware\\Brave-Browser\\Application"},
    {"vivaldi.exe", "Vivaldi\\Application"},
    {"opera.exe", "Programs\\Opera"},
};
constexpr std::string_view kFolderVariables[] = {"ProgramFiles(x86)", "ProgramFiles", "LOCALAPPDATA"};

// A browser that was started less than this long ago may still be opening its window.
constexpr auto kLaunchGrace = 12s;
// 48 polls of 250 ms make 12 s, the same span as `kLaunchGrace`; change them together.
constexpr int kLaunchPolls = 48;
constexpr auto kLaunchPoll = 250ms;
constexpr auto kOverlayExitWait = 3s;
constexpr auto kOverlayExitPoll = 150ms;
// The exit code Windows reports for a process that has not ended.
constexpr DWORD kStillActive = 259;

// `show_lock` is held for a whole `show_app_window` call and is taken before the others. The other
// locks cover just a copy or an assignment, so setting the title or URL does not wait for a
// browser to start.
struct AppWindowState {
  std::mutex title_lock;
  std::string title;
  std::mutex url_lock;
  std::string url;
  std::mutex launch_lock;
  std::optional<std::chrono::steady_clock::time_point> last_launch;
  std::mutex show_lock;
};
AppWindowState& state() {
  static AppWindowState instance;
  return instance;
}

std::optional<std::string> read_app_path(std::string_view root, std::string_view exe) {
  const std::wstring subkey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + to_wide(exe);
  wchar_t buffer[1024] = {};
  // The size is in bytes, not characters. A value that does not fit makes the call fail, and the
  // entry then counts as absent.
  DWORD size = sizeof(buffer);
  const HKEY key = root == "HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  if (RegGetValueW(key, subkey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return from_wide_buffer(buffer, sizeof(buffer) / sizeof(buffer[0]));
}

std::string strip_quotes(std::string text) {
  const std::size_t first = text.find_first_not_of('"');
  // Text of nothing but quotes becomes empty, and `find_browser` passes over an empty path.
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of('"');
  return text.substr(first, last - first + 1);
}

void bring_forward(HWND window) {
  ShowWindow(window, SW_SHOW);
  // Restored only when minimized, since SW_RESTORE would also take a maximized window back to its
  // normal size.
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

bool start_detached(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // Kept in a variable of its own because CreateProcessW may write to the command-line buffer, so
  // it must not be constant.
  std::wstring command_line = to_wide(base::join_windows_arguments(all));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(to_wide(program).c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  // Owned only so that both handles are closed on return; closing them does not end the browser.
  const UniqueHandle process_handle(process.hProcess);
  const UniqueHandle thread_handle(process.hThread);
  return true;
}

bool still_running(std::uint32_t pid) {
  const UniqueHandle process = open_process(pid, ProcessAccess::query_limited);
  // A process that can't be opened counts as ended.
  if (!process) return false;
  DWORD code = 0;
  return GetExitCodeProcess(process.get(), &code) && code == kStillActive;
}

}  // namespace

BrowserSources system_browser_sources() {
  // A folder variable that is unset or relative names no folder: a browser found under the program's
  // own folder would be whatever was put there.
  const auto folder_variable = [](std::string_view name) -> std::optional<std::string> {
    const std::optional<std::filesystem::path> folder = env_folder(name);
    if (!folder) return std::nullopt;
    return from_wide(folder->native());
  };
  // With the error code passed in, a missing or unreadable path gives false instead of an
  // exception.
  return {read_app_path, folder_variable, [](const std::string& path) {
            std::error_code error;
            return std::filesystem::is_regular_file(std::filesystem::path(to_wide(path)), error);
          }};
}

std::vector<BrowserExe> browser_candidates(const BrowserSources& sources) {
  std::vector<BrowserExe> candidates;
  for (const auto& browser : kBrowsers) {
    const std::string exe(browser.exe);
    for (const std::string_view root : {"HKLM", "HKCU"}) {
      if (const auto value = sources.app_path(root, browser.exe))
        candidates.push_back({strip_quotes(*value), exe});
    }
    for (const auto variable : kFolderVariables) {
      const auto folder = sources.env(variable);
      if (!folder) continue;
      std::string path = *folder;
      if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
      candidates.push_back({path + std::string(browser.folder) + "\\" + exe, exe});
    }
  }
  return candidates;
}

std::optional<BrowserExe> find_browser(const BrowserSources& sources) {
  std::vector<BrowserExe> candidates = browser_candidates(sources);
  const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const BrowserExe& candidate) {
    return !candidate.path.empty() && sources.is_file(candidate.path);
  });
  if (found == candidates.end()) return std::nullopt;
  return std::move(*found);
}

std::optional<BrowserExe> find_browser() { return find_browser(system_browser_sources()); }

// The folder depends on the browser, so whoever starts a window and whoever looks for it must pass
// the same exe name. The functions here take it from `find_browser`. The comparison is
// case-sensitive and expects lower case.
std::filesystem::path browser_profile_dir(std::string_view profile, std::string_view exe) {
  std::string folder(profile);
  if (exe != "msedge.exe") {
    std::string_view stem = exe;
    if (stem.size() >= 4 && stem.substr(stem.size() - 4) == ".exe") stem.remove_suffix(4);
    folder += '_';
    folder += stem;
  }
  return data_dir() / std::filesystem::path(to_wide(folder));
}

std::vector<std::uint32_t> find_profile_browser_pids(const std::filesystem::path& profile_dir,
                                                     bool main_only) {
  const std::string normalized = normalize_profile_dir(from_wide(profile_dir.wstring()));
  return profile_browser_pids(list_processes(), normalized, main_only);
}

std::vector<std::string> app_window_arguments(std::string_view url, bool overlay, std::string_view exe,
                                              const std::filesystem::path& profile_dir) {
  // A user data folder of its own makes Chromium run as a separate instance instead of handing the
  // URL to the browser the user already has open. The cache sizes are in bytes: 4 MiB for the
  // overlay, 8 MiB for the main window.
  std::vector<std::string> arguments{
      "--app=" + std::string(url),
      overlay ? "--window-size=360,520" : "--window-size=1480,940",
      "--user-data-dir=" + from_wide(profile_dir.wstring()),
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-extensions",
      "--disable-sync",
      "--disable-background-networking",
      overlay ? "--disk-cache-size=4194304" : "--disk-cache-size=8388608",
  };
  // The overlay must keep drawing while another window covers it or has the focus, so the
  // throttling of hidden and background pages is turned off. Features to disable go in one
  // comma-separated switch, because Chromium uses only the last one when a switch is repeated.
  if (overlay) {
    arguments.insert(arguments.end(),
                     {"--disable-backgrounding-occluded-windows", "--disable-renderer-backgrounding",
                      "--disable-background-timer-throttling", "--hide-crash-restore-bubble",
                      "--disable-features=CalculateNativeWinOcclusion,Translate,msEdgeSidebarV2"});
  } else if (exe == "msedge.exe") {
    arguments.emplace_back("--disable-features=Translate,msEdgeSidebarV2");
  }
  return arguments;
}

bool open_app_window(std::string_view url, bool overlay) {
  const auto browser = find_browser();
  if (!browser) return open_url(url);
  const auto profile = browser_profile_dir(overlay ? kOverlayProfile : kMainProfile, browser->exe);
  // Success means only that the process started. Its window appears later, which is why
  // `show_app_window` polls for it.
  return start_detached(browser->path, app_window_arguments(url, overlay, browser->exe, profile));
}

bool open_url(std::string_view target) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", to_wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports errors as values up to 32; the result is not a real handle.
  return result > 32;
}

void set_app_title(std::string_view title) {
  const std::lock_guard lock(state().title_lock);
  state().title = title;
}

void set_app_url(std::string_view url) {
  const std::lock_guard lock(state().url_lock);
  state().url = url;
}

std::optional<WindowHandle> find_app_window() {
  const auto browser = find_browser();
  if (!browser) return std::nullopt;
  auto pids = find_profile_browser_pids(browser_profile_dir(kMainProfile, browser->exe), false);
  if (pids.empty()) return std::nullopt;
  std::string title;
  {
    // Copied under the lock so that the window search runs without holding it.
    const std::lock_guard lock(state().title_lock);
    title = state().title;
  }
  return find_browser_window(title, std::optional(std::move(pids)));
}

void show_app_window() {
  auto& shared = state();
  // Held through the waiting as well, so a second caller then finds the window or the recent
  // launch time instead of starting another browser.
  const std::lock_guard show(shared.show_lock);
  if (const auto window = find_app_window()) {
    bring_forward(static_cast<HWND>(*window));
    return;
  }
  std::optional<std::chrono::steady_clock::time_point> last_launch;
  {
    const std::lock_guard lock(shared.launch_lock);
    last_launch = shared.last_launch;
  }
  // After a launch 5 s ago this waits up to about 12 s more, and returns as soon as the window is
  // there. If the polls run out, control falls through to the restart below.
  if (last_launch && std::chrono::steady_clock::now() - *last_launch < kLaunchGrace) {
    for (int poll = 0; poll < kLaunchPolls; ++poll) {
      std::this_thread::sleep_for(kLaunchPoll);
      if (const auto window = find_app_window()) {
        bring_forward(static_cast<HWND>(*window));
        return;
      }
    }
  }
  // No recent launch, or its window never came: whatever runs in the profile is stale.
  if (const auto browser = find_browser()) {
    // These must go before the new start: Chromium hands a second start in the same profile to the
    // instance already running there, so a hung one would swallow it.
    for (const auto pid : find_profile_browser_pids(browser_profile_dir(kMainProfile, browser->exe), false)) {
      kill_process(pid);
    }
  }
  std::string url;
  {
    const std::lock_guard lock(shared.launch_lock);
    // Set before the browser starts, so the grace period covers the start itself.
    shared.last_launch = std::chrono::steady_clock::now();
  }
  {
    const std::lock_guard lock(shared.url_lock);
    url = shared.url;
  }
  open_app_window(url, false);
}

void close_overlay_window() {
  const auto browser = find_browser();
  if (!browser) return;
  const auto profile = browser_profile_dir(kOverlayProfile, browser->exe);
  // The close request goes to the main processes only, and each gets its own wait of up to 3 s,
  // checked every 150 ms. Asking first lets the browser shut down by itself and save its profile.
  for (const auto pid : find_profile_browser_pids(profile, true)) {
    post_close_to_windows(pid);
    const auto start = std::chrono::steady_clock::now();
    while (still_running(pid) && std::chrono::steady_clock::now() - start < kOverlayExitWait) {
      std::this_thread::sleep_for(kOverlayExitPoll);
    }
    if (still_running(pid)) {
      // Looked up again without `main_only`, so the profile's helper processes are ended too.
      for (const auto other : find_profile_browser_pids(profile, false)) kill_process(other);
    }
  }
}

}  // namespace vq::core
