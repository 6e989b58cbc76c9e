// The browser app window: the program's pages shown by an installed Chromium-family browser in app
// mode, with a profile folder of the program's own; and opening anything with the shell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/window_handle.h"

namespace vq::core {

struct BrowserExe {
  std::string path;  // full path of the executable
  std::string exe;   // one of kBrowserExecutables, lower case
};

// Profile names of the two window kinds.
inline constexpr std::string_view kMainProfile = "ventana";
inline constexpr std::string_view kOverlayProfile = "ventana_overlay";

// Where the browser search looks; the real sources read the registry, the environment and the disk.
struct BrowserSources {
  // The App Paths default value of an exe name under one root ("HKLM" or "HKCU"), as read.
  std::function<std::optional<std::string>(std::string_view root, std::string_view exe)> app_path;
  std::function<std::optional<std::string>(std::string_view name)> env;
  std::function<bool(const std::string& path)> is_file;
};
BrowserSources system_browser_sources();

// Every candidate path in search order, with its exe name: for each browser in table order, the App
// Paths values (HKLM, then HKCU, outer quotes removed), then ProgramFiles(x86), ProgramFiles, LOCALAPPDATA.
std::vector<BrowserExe> browser_candidates(const BrowserSources& sources);

// The first candidate that is a file.
std::optional<BrowserExe> find_browser(const BrowserSources& sources);
std::optional<BrowserExe> find_browser();

// The data folder joined with the profile name, and for browsers other than Edge "_" and the exe name
// without ".exe" (ventana_chrome, ventana_overlay_brave).
std::filesystem::path browser_profile_dir(std::string_view profile, std::string_view exe);

// Running browser processes of the profile folder, in process-list order; with `main_only`, only the
// browsers' main processes.
std::vector<std::uint32_t> find_profile_browser_pids(const std::filesystem::path& profile_dir,
                                                     bool main_only);

// The arguments the browser is started with for the URL and window kind.
std::vector<std::string> app_window_arguments(std::string_view url, bool overlay, std::string_view exe,
                                              const std::filesystem::path& profile_dir);

// Starts the browser for the window kind; true when a process started. Without a browser, the result
// of `open_url` for the URL.
bool open_app_window(std::string_view url, bool overlay);

// The shell's default handler for a URL, folder or file; true when the shell accepted it.
bool open_url(std::string_view target);

void set_app_title(std::string_view title);
void set_app_url(std::string_view url);

// The main window: a "Chrome_WidgetWin" window of a process of the main profile whose title begins
// with the app title.
std::optional<WindowHandle> find_app_window();

// Brings the main window forward, or starts it (waiting for a browser that is still starting). Calls
// from different threads run one after the other.
void show_app_window();

// Closes the overlay window if it is open, ending its profile's browsers when they do not exit in 3 s.
void close_overlay_window();

}  // namespace vq::core
