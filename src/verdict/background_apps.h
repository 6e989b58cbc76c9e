// Which application a running process belongs to, for the live diagnosis: ignored (Windows itself,
// the game, the tools the program runs), one of the maker's apps, or a background application with
// the name the user knows and a kind that steers the advice.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq::verdict {

enum class AppKind { wall, stream, rec, web, app, rgb, sys };

std::string_view app_kind_word(AppKind kind);

struct KnownApp {
  std::string_view name;
  AppKind kind;
};

// The display name and kind of the first rule that knows the executable name.
std::optional<KnownApp> background_app_rule(std::string_view exe);

// Windows' own processes, the program's tools and Python: never blamed.
bool is_system_process(std::string_view exe);

// The maker's sibling app whose executable name `exe` begins with.
std::optional<std::string_view> sibling_app_name(std::string_view exe);

struct AppUsage {
  std::string name;
  std::string kind;  // the kind's word; empty for the maker's apps
  double cpu = 0;
  double ram_mb = 0;
  double gpu = 0;
  bool encoding = false;
};

struct AppContext {
  std::string game_exe_lower;                            // empty without a game
  std::map<std::uint32_t, std::string> suite_processes;  // pid → the program's own app
  std::vector<AppUsage> background;
  std::vector<AppUsage> suite;
};

struct AppClass {
  enum class Kind { ignored, background, suite };
  Kind kind = Kind::ignored;
  std::size_t index = 0;  // in the list of its kind
};

// Classifies one process and finds or appends its application's entry.
AppClass classify_process(AppContext& context, std::string_view exe, std::optional<std::uint32_t> pid);

}  // namespace vq::verdict
