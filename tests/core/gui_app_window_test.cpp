#include <gtest/gtest.h>
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/app_window.h"
#include "core/data_folder.h"
#include "core/processes.h"
#include "core/wide.h"
#include "eventually.h"

namespace {

// The test program doubles as a browser: started as chrome.exe with "--app=URL" first it opens a
// window of Chrome's class titled "VQ Control — URL", writes its arguments beside its profile and runs
// until the window is closed.
LRESULT CALLBACK fake_browser_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

[[maybe_unused]] const bool kRunAsBrowser = [] {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2 || std::wstring_view(arguments[1]).substr(0, 6) != L"--app=")
    return false;
  std::wstring profile;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view argument(arguments[i]);
    if (argument.substr(0, 16) == L"--user-data-dir=") profile = argument.substr(16);
  }
  std::filesystem::create_directories(profile);
  {
    std::ofstream out(std::filesystem::path(profile) / "args.txt", std::ios::binary);
    for (int i = 1; i < count; ++i) out << vq::core::from_wide(arguments[i]) << "\n";
  }
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = fake_browser_proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"Chrome_WidgetWin_1";
  RegisterClassW(&window_class);
  const std::wstring title = L"VQ Control \u2014 " + std::wstring(std::wstring_view(arguments[1]).substr(6));
  const HWND window =
      CreateWindowExW(0, L"Chrome_WidgetWin_1", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                      600, 400, nullptr, nullptr, window_class.hInstance, nullptr);
  // A browser the test lost ends by itself, so that it holds no output pipe of the test run for long.
  SetTimer(window, 1, 60000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  ExitProcess(0);
}();

}  // namespace

namespace vq::core {
namespace {

using namespace std::chrono_literals;

BrowserSources fake_sources(std::map<std::string, std::string> app_paths,
                            std::map<std::string, std::string> env, std::set<std::string> files) {
  return {[app_paths](std::string_view root, std::string_view exe) -> std::optional<std::string> {
            const auto found = app_paths.find(std::string(root) + ":" + std::string(exe));
            if (found == app_paths.end()) return std::nullopt;
            return found->second;
          },
          [env](std::string_view name) -> std::optional<std::string> {
            const auto found = env.find(std::string(name));
            if (found == env.end()) return std::nullopt;
            return found->second;
          },
          [files](const std::string& path) { return files.count(path) > 0; }};
}

TEST(GuiAppWindowSearch, EveryEdgeCandidateComesFirst) {
  const auto sources =
      fake_sources({{"HKCU:msedge.exe", "\"C:\\Edge\\msedge.exe\""}}, {{"ProgramFiles", "C:\\Program Files"}},
                   {"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", "C:\\Edge\\msedge.exe"});
  const auto browser = find_browser(sources);
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->path, "C:\\Edge\\msedge.exe");  // the quotes of the App Paths value removed
  EXPECT_EQ(browser->exe, "msedge.exe");

  const auto candidates = browser_candidates(sources);
  ASSERT_EQ(candidates.size(), 6u);  // Edge: App Paths and ProgramFiles; one ProgramFiles path each after
  EXPECT_EQ(candidates[1].path, "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe");
  EXPECT_EQ(candidates[5].path, "C:\\Program Files\\Programs\\Opera\\opera.exe");
}

TEST(GuiAppWindowSearch, OrderOfSourcesAndNothingFound) {
  const auto sources =
      fake_sources({{"HKLM:chrome.exe", "D:\\a.exe"}, {"HKCU:chrome.exe", "\"\"E:\\b.exe\"\""}},
                   {{"ProgramFiles(x86)", "X:\\"}, {"ProgramFiles", "Y:"}, {"LOCALAPPDATA", "Z:\\L"}}, {});
  const auto candidates = browser_candidates(sources);
  std::vector<std::string> chrome;
  for (const auto& candidate : candidates) {
    if (candidate.exe == "chrome.exe") chrome.push_back(candidate.path);
  }
  EXPECT_EQ(chrome,
            (std::vector<std::string>{"D:\\a.exe", "E:\\b.exe", "X:\\Google\\Chrome\\Application\\chrome.exe",
                                      "Y:\\Google\\Chrome\\Application\\chrome.exe",
                                      "Z:\\L\\Google\\Chrome\\Application\\chrome.exe"}));
  EXPECT_FALSE(find_browser(sources));
}

TEST(GuiAppWindowSearch, ProfileFolders) {
  EXPECT_EQ(browser_profile_dir(kMainProfile, "msedge.exe"), data_dir() / "ventana");
  EXPECT_EQ(browser_profile_dir(kMainProfile, "chrome.exe"), data_dir() / "ventana_chrome");
  EXPECT_EQ(browser_profile_dir(kOverlayProfile, "brave.exe"), data_dir() / "ventana_overlay_brave");
  EXPECT_EQ(browser_profile_dir(kOverlayProfile, "msedge.exe"), data_dir() / "ventana_overlay");
}

TEST(GuiAppWindowSearch, Arguments) {
  const std::filesystem::path profile = L"C:\\VQ\\data\\ventana_chrome";
  const auto chrome = app_window_arguments("http://127.0.0.1:8765/", false, "chrome.exe", profile);
  ASSERT_EQ(chrome.size(), 9u);
  EXPECT_EQ(chrome[0], "--app=http://127.0.0.1:8765/");
  EXPECT_EQ(chrome[1], "--window-size=1480,940");
  EXPECT_EQ(chrome[2], "--user-data-dir=C:\\VQ\\data\\ventana_chrome");
  EXPECT_EQ(chrome[8], "--disk-cache-size=8388608");
  const auto edge = app_window_arguments("u", false, "msedge.exe", profile);
  ASSERT_EQ(edge.size(), 10u);
  EXPECT_EQ(edge[9], "--disable-features=Translate,msEdgeSidebarV2");
  for (const char* exe : {"msedge.exe", "chrome.exe", "opera.exe"}) {
    const auto overlay = app_window_arguments("u", true, exe, profile);
    ASSERT_EQ(overlay.size(), 14u);
    EXPECT_EQ(overlay[1], "--window-size=360,520");
    EXPECT_EQ(overlay[8], "--disk-cache-size=4194304");
    EXPECT_EQ(overlay[9], "--disable-backgrounding-occluded-windows");
    EXPECT_EQ(overlay[13], "--disable-features=CalculateNativeWinOcclusion,Translate,msEdgeSidebarV2");
  }
}

using test::eventually;

std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Ends every fake browser started from the folder.
void end_fakes(const std::filesystem::path& root) {
  const std::string prefix = from_wide(root.wstring());
  for (const auto& process : list_processes()) {
    if (process.name != "chrome.exe") continue;
    const auto image = process_image_path(process.pid);
    if (image && image->rfind(prefix, 0) == 0) kill_process(process.pid);
  }
}

std::optional<std::wstring> saved_variable(const wchar_t* name) {
  wchar_t value[32768];
  const DWORD length = GetEnvironmentVariableW(name, value, 32768);
  if (length == 0 || length >= 32768) return std::nullopt;
  return std::wstring(value, length);
}

// The fake browser's folder, and the environment of the browser search put back afterwards.
struct FakeChromeFolder {
  static constexpr const wchar_t* kVariables[] = {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"};
  std::filesystem::path root = std::filesystem::temp_directory_path() / "vq_gui_browser";
  std::vector<std::optional<std::wstring>> saved;
  FakeChromeFolder() {
    for (const auto* name : kVariables) saved.push_back(saved_variable(name));
  }
  ~FakeChromeFolder() {
    end_fakes(root);
    for (std::size_t i = 0; i < saved.size(); ++i) {
      SetEnvironmentVariableW(kVariables[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
  }
};

// The real search, start, find, bring-forward and close, with this program installed as Chrome under
// a LOCALAPPDATA of its own.
TEST(GuiAppWindowLive, ShowFindAndCloseWithAFakeChrome) {
  const FakeChromeFolder fakes;
  const auto& root = fakes.root;
  end_fakes(root);
  std::error_code error;
  std::filesystem::remove_all(root, error);
  const auto folder = root / "Google" / "Chrome" / "Application";
  std::filesystem::create_directories(folder);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::filesystem::copy_file(self, folder / "chrome.exe");
  SetEnvironmentVariableW(L"ProgramFiles(x86)", (root / "none").c_str());
  SetEnvironmentVariableW(L"ProgramFiles", (root / "none").c_str());
  SetEnvironmentVariableW(L"LOCALAPPDATA", root.c_str());
  const auto browser = find_browser();
  ASSERT_TRUE(browser) << "an App Paths entry or a real browser on the test PC would come first";
  ASSERT_EQ(browser->exe, "chrome.exe");
  const auto main_profile = browser_profile_dir(kMainProfile, "chrome.exe");
  const auto overlay_profile = browser_profile_dir(kOverlayProfile, "chrome.exe");
  std::filesystem::remove_all(main_profile, error);
  std::filesystem::remove_all(overlay_profile, error);

  // The arguments of a start, and its window, found without the profile's processes.
  ASSERT_TRUE(open_app_window("http://127.0.0.1:1/probe", false));
  ASSERT_TRUE(eventually([&] { return lines_of(main_profile / "args.txt").size() == 9; }));
  ASSERT_TRUE(eventually(
      [&] { return find_browser_window("VQ Control \xE2\x80\x94 http://127.0.0.1:1/probe").has_value(); }));
  const auto probe = *find_browser_window("VQ Control");
  DWORD probe_pid = 0;
  GetWindowThreadProcessId(static_cast<HWND>(probe), &probe_pid);
  const bool command_lines = process_command_line(probe_pid).has_value();
  PostMessageW(static_cast<HWND>(probe), WM_CLOSE, 0, 0);
  ASSERT_TRUE(eventually([&] { return !is_process_alive(probe_pid); }));
  std::filesystem::remove_all(main_profile, error);
  if (!command_lines) {
    GTEST_SKIP() << "this system gives no other process's command line (Wine 8 lacks "
                    "ProcessCommandLineInformation), so the profile's browsers cannot be told apart";
  }

  set_app_title("VQ Control");
  set_app_url("http://127.0.0.1:1/");
  EXPECT_FALSE(find_app_window());
  show_app_window();  // starts the browser
  show_app_window();  // a launch moments ago: waits for its window instead of starting another
  const auto window = find_app_window();
  ASSERT_TRUE(window);
  EXPECT_EQ(find_profile_browser_pids(main_profile, true).size(), 1u);
  const auto args = lines_of(main_profile / "args.txt");
  ASSERT_EQ(args.size(), 9u);
  EXPECT_EQ(args[0], "--app=http://127.0.0.1:1/");
  EXPECT_EQ(args[2], "--user-data-dir=" + from_wide(main_profile.wstring()));

  // Hidden from the tray, then shown again.
  ShowWindow(static_cast<HWND>(*window), SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(*window)));
  show_app_window();
  EXPECT_TRUE(IsWindowVisible(static_cast<HWND>(*window)));
  EXPECT_EQ(find_profile_browser_pids(main_profile, true).size(), 1u);

  // A window of the profile whose title does not begin with the app title is not the main window.
  set_app_title("Otro programa");
  EXPECT_FALSE(find_app_window());
  set_app_title("VQ Control");

  // The overlay window, closed by its WM_CLOSE.
  ASSERT_TRUE(open_app_window("http://127.0.0.1:1/overlay", true));
  ASSERT_TRUE(eventually([&] { return find_profile_browser_pids(overlay_profile, true).size() == 1; }));
  ASSERT_TRUE(eventually([&] { return lines_of(overlay_profile / "args.txt").size() == 14; }));
  // Its window comes after its arguments.
  ASSERT_TRUE(eventually(
      [] { return find_browser_window("VQ Control \xE2\x80\x94 http://127.0.0.1:1/overlay").has_value(); }));
  close_overlay_window();
  EXPECT_TRUE(eventually([&] { return find_profile_browser_pids(overlay_profile, false).empty(); }));

  // The main window goes; the app window is found no more.
  PostMessageW(static_cast<HWND>(*window), WM_CLOSE, 0, 0);
  EXPECT_TRUE(eventually([&] { return find_profile_browser_pids(main_profile, false).empty(); }));
  EXPECT_FALSE(find_app_window());
}

}  // namespace
}  // namespace vq::core
