/*
 * Maps a running process to an application entry. classify_process tries its tests in a fixed
 * order: system names, the game, known process ids, sibling prefixes, the rule table, and last a
 * name made from the executable itself; the first one that answers ends the search. The result is
 * an index into one of the two vectors of the AppContext, which grow as new names turn up, so
 * processes of one application share an entry as long as the same context is passed.
 */
#include "verdict/background_apps.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::verdict {
namespace {

// A rule matches a lower-cased executable name that begins with one of its prefixes; the table is
// searched in order and the first match wins.
struct AppRule {
  // An initializer_list only refers to its elements. They last here because the table is a static
  // object; a rule built as a temporary would leave the list dangling.
  std::initializer_list<std::string_view> prefixes;
  KnownApp app;
};

// Prefixes must be written in lower case, since only the executable name is lowered before the
// comparison. Where a prefix ends in ".exe" it demands practically the whole name: "steam.exe"
// does not match "steamservice.exe", while "discord" also takes in "discordptb.exe".
const std::array<AppRule, 23>& background_app_rules() {
  static const std::array<AppRule, 23> rules{{
      {{"wallpaper32", "wallpaper64", "webwallpaper32", "wallpaperservice32"},
       {"Wallpaper Engine", AppKind::wall}},
      {{"lively"}, {"Lively Wallpaper", AppKind::wall}},
      {{"obs.exe", "obs32.exe", "obs64.exe"}, {"OBS Studio", AppKind::stream}},
      {{"streamlabs"}, {"Streamlabs", AppKind::stream}},
      {{"nvcontainer", "nvsphelper", "nvidia share", "nvidia overlay"},
       {"NVIDIA App (grabación/overlay)", AppKind::rec}},
      {{"medal"}, {"Medal", AppKind::rec}},
      {{"outplayed", "overwolf"}, {"Overwolf / Outplayed", AppKind::rec}},
      {{"gamebar", "xboxgamebar", "gamebarftserver", "broadcastdvrserver", "gamebarpresencewriter"},
       {"Xbox Game Bar", AppKind::rec}},
      {{"radeonsoftware", "amdow", "amdrsserv", "amdrssrcext"},
       {"AMD Software (grabación/overlay)", AppKind::rec}},
      {{"xsplit", "tiktok live studio", "twitchstudio"}, {"App de transmisión", AppKind::stream}},
      {{"chrome.exe"}, {"Google Chrome", AppKind::web}},
      {{"msedge.exe"}, {"Microsoft Edge", AppKind::web}},
      {{"firefox.exe"}, {"Firefox", AppKind::web}},
      {{"opera.exe", "brave.exe", "vivaldi.exe"}, {"Navegador", AppKind::web}},
      {{"discord"}, {"Discord", AppKind::app}},
      {{"spotify"}, {"Spotify", AppKind::app}},
      {{"steamwebhelper", "steam.exe"}, {"Steam", AppKind::app}},
      {{"epicgameslauncher", "eadesktop", "ubisoftconnect", "upc.exe"}, {"Launcher de juegos", AppKind::app}},
      {{"icue", "armourycrate", "armoury crate", "lghub", "razer", "synapse", "signalrgb", "openrgb",
        "nzxt cam", "msi center"},
       {"Software RGB / periféricos", AppKind::rgb}},
      {{"msmpeng", "mpdefendercoreservice"}, {"Antivirus (Windows Defender)", AppKind::sys}},
      {{"searchindexer", "searchprotocolhost"}, {"Indexador de búsqueda de Windows", AppKind::sys}},
      {{"tiworker", "trustedinstaller", "musnotification", "usocoreworker", "mousocoreworker"},
       {"Windows Update", AppKind::sys}},
      {{"onedrive", "dropbox", "googledrivefs"}, {"Sincronización en la nube", AppKind::app}},
  }};
  return rules;
}

// Compared with the whole name once ".exe" is cut off, so "svchost.exe" is a system process and
// "svchost2.exe" is not.
constexpr std::array<std::string_view, 21> kSystemExeStems{
    "system",      "idle",          "registry", "memory compression",
    "csrss",       "smss",          "wininit",  "services",
    "lsass",       "svchost",       "dwm",      "explorer",
    "fontdrvhost", "audiodg",       "ctfmon",   "sihost",
    "taskhostw",   "runtimebroker", "conhost",  "python",
    "pythonw"};

// Names that count as system processes even without an extension. Any other name has to end in
// ".exe" to be recognized.
constexpr std::array<std::string_view, 4> kSystemBareNames{"system", "idle", "registry",
                                                           "memory compression"};

struct SiblingApp {
  std::string_view exe_prefix;
  std::string_view name;
};
// Prefixes in lower case, matched against the lowered executable name; the second text is the
// entry's name in the suite list.
constexpr std::array<SiblingApp, 4> kSiblingApps{{{"vqbrovik", "VQ Brovik"},
                                                  {"vqtessane", "VQ Tessane"},
                                                  {"vqlumeta", "VQ Lumeta"},
                                                  {"vqhallor", "VQ Hallor"}}};

bool contains(auto const& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The executable's name before its last dot, its first character upper-cased; "?" when nothing is
// left.
std::string name_from_exe(std::string_view exe) {
  // Only the last dot counts: "my.tool.exe" becomes "My.tool", and ".exe" leaves an empty stem and
  // becomes "?".
  const std::size_t dot = exe.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? exe : exe.substr(0, dot);
  if (stem.empty()) return "?";
  // The first character may take several bytes, so it is decoded to learn its length before it is
  // upper-cased. If it does not decode, the stem is returned unchanged.
  const std::optional<base::Utf8Step> first = base::decode_utf8_at(stem, 0);
  if (!first) return std::string(stem);
  const std::size_t length = first->length;
  return base::to_upper_utf8(stem.substr(0, length)) + std::string(stem.substr(length));
}

// Entries are identified by name alone, so "obs32.exe" and "obs64.exe" both lead to "OBS Studio".
// `kind` is used only when an entry is created. Indices already handed out stay right because
// entries are appended at the end, but references into the vector may not survive the push_back.
std::size_t entry_index(std::vector<AppUsage>& entries, std::string name, std::string_view kind) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name) return i;
  }
  entries.push_back(AppUsage{std::move(name), std::string(kind)});
  return entries.size() - 1;
}

}  // namespace

std::string_view app_kind_word(AppKind kind) {
  switch (kind) {
    case AppKind::wall:
      return "wall";
    case AppKind::stream:
      return "stream";
    case AppKind::rec:
      return "rec";
    case AppKind::web:
      return "web";
    case AppKind::app:
      return "app";
    case AppKind::rgb:
      return "rgb";
    case AppKind::sys:
      return "sys";
  }
  // Reached only by a value outside the enumerators; it gets the same word as an unknown program.
  return "app";
}

std::optional<KnownApp> background_app_rule(std::string_view exe) {
  const std::string lower = base::to_lower_utf8(exe);
  for (const AppRule& rule : background_app_rules()) {
    for (const std::string_view prefix : rule.prefixes) {
      if (lower.starts_with(prefix)) return rule.app;
    }
  }
  return std::nullopt;
}

bool is_system_process(std::string_view exe) {
  const std::string lower = base::ascii_lower(exe);
  if (contains(kSystemBareNames, lower)) return true;
  if (!lower.ends_with(".exe")) return false;
  const std::string_view stem = std::string_view(lower).substr(0, lower.size() - 4);
  return contains(kSystemExeStems, stem) || stem == "py" || stem.starts_with("presentmon") ||
         stem.starts_with("librehardwaremonitor");
}

std::optional<std::string_view> sibling_app_name(std::string_view exe) {
  const std::string lower = base::ascii_lower(exe);
  for (const SiblingApp& app : kSiblingApps) {
    if (lower.starts_with(app.exe_prefix)) return app.name;
  }
  return std::nullopt;
}

AppClass classify_process(AppContext& context, std::string_view exe, std::optional<std::uint32_t> pid) {
  // An empty name and system processes get the default AppClass, which is `ignored`; its index 0
  // then refers to no entry.
  if (exe.empty() || is_system_process(exe)) return {};
  // `game_exe_lower` must already be lowered, since only `exe` is converted here. The test
  // precedes the rules so that a game whose name matches a prefix is not listed as a background
  // program.
  if (!context.game_exe_lower.empty() && base::to_lower_utf8(exe) == context.game_exe_lower) return {};
  // A known process id goes before the name tests, so a process the program has registered keeps
  // its registered name even when its executable would match a rule, as "python.exe" cannot: that
  // one was ignored above.
  if (pid) {
    if (const auto own = context.suite_processes.find(*pid); own != context.suite_processes.end()) {
      return {AppClass::Kind::suite, entry_index(context.suite, own->second, "")};
    }
  }
  if (const std::optional<std::string_view> sibling = sibling_app_name(exe)) {
    return {AppClass::Kind::suite, entry_index(context.suite, std::string(*sibling), "")};
  }
  if (const std::optional<KnownApp> known = background_app_rule(exe)) {
    return {AppClass::Kind::background,
            entry_index(context.background, std::string(known->name), app_kind_word(known->kind))};
  }
  return {AppClass::Kind::background, entry_index(context.background, name_from_exe(exe), "app")};
}

}  // namespace vq::verdict
