// A stand-in for the driver-settings part of NVIDIA's driver interface: profiles kept in a text file,
// settings that can be refused, failures on request, and a log of every call. The options are listed
// in README.md beside this file.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Status = std::int32_t;
constexpr Status kOk = 0;
constexpr Status kError = -1;
constexpr Status kInvalidArgument = -5;
constexpr Status kInvalidHandle = -8;
constexpr Status kIncompatibleVersion = -9;
constexpr Status kNotSupported = -104;
constexpr Status kSettingNotFound = -160;
constexpr Status kExecutableNotFound = -166;

constexpr std::uint32_t kSettingSize = 12320;
// The first word of a setting record holds the size in its low 16 bits and the version above them:
// 12320 + 65536 = 77856.
constexpr std::uint32_t kSettingVersion1 = kSettingSize | (1u << 16);
constexpr std::size_t kNameUnits = 2048;
// The record is read and written by byte offset, so these numbers must match the caller's layout.
// The version word and 2048 two-byte name units come first: 4 + 2 * 2048 = 4100.
constexpr std::size_t kSettingIdOffset = 4100;
constexpr std::size_t kSettingTypeOffset = 4104;
constexpr std::size_t kSettingLocationOffset = 4108;
constexpr std::size_t kCurrentValueOffset = 8220;

constexpr const char* kDefaultFile = "C:\\ProgramData\\VQStandIns\\nvapi\\profiles.txt";

// Asks Windows for the current value, so a change the host process makes with
// SetEnvironmentVariable counts from the next call. An unset variable and one that does not fit
// the buffer both come back empty.
std::string environment(const char* name) {
  char buffer[4096];
  const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
  return length > 0 && length < sizeof(buffer) ? std::string(buffer, length) : std::string();
}

// Empty parts are dropped, so "a,,b" gives two parts and an empty text gives none. Callers can
// therefore rely on each part having at least one character.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Base 0 lets the text choose the base: "0x10" is 16, "16" is 16 and "010" is octal 8. Text that
// is no number gives 0.
std::uint32_t number(const std::string& text) {
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

struct Options {
  std::set<std::uint32_t> refused, unsupported, failing_set, missing;
  bool fail_save = false, fail_delete = false, fail_create = false, fail_load = false, no_global = false;
  Status init = kOk;
  unsigned app_version = 4;
};

// Parsed anew on each call that needs it, so a test can change the behavior between two calls. For
// example, "refuse=0x10+0x20,fail=load,app_version=3" refuses two settings, fails loading and
// accepts application records up to version 3.
Options options() {
  Options parsed;
  for (const std::string& option : split(environment("VQ_NVAPI_STANDIN"), ',')) {
    const std::size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
    // Ids within one option are joined with '+', because the comma already separates the options.
    auto ids = [&value](std::set<std::uint32_t>& into) {
      for (const std::string& id : split(value, '+')) into.insert(number(id));
    };
    if (name == "refuse") ids(parsed.refused);
    if (name == "unsupported") ids(parsed.unsupported);
    if (name == "fail_set") ids(parsed.failing_set);
    if (name == "missing") ids(parsed.missing);
    // These switches look only at the name, so "fail_save=0" turns the failure on as well.
    if (name == "fail_save") parsed.fail_save = true;
    if (name == "fail_delete") parsed.fail_delete = true;
    if (name == "no_global") parsed.no_global = true;
    if (name == "init") parsed.init = static_cast<Status>(std::strtol(value.c_str(), nullptr, 10));
    // One name with two possible values; to fail both calls the option is given twice, as
    // "fail=create,fail=load".
    if (name == "fail" && value == "create") parsed.fail_create = true;
    if (name == "fail" && value == "load") parsed.fail_load = true;
    if (name == "app_version") parsed.app_version = number(value);
  }
  return parsed;
}

std::string profile_file() {
  std::string file = environment("VQ_NVAPI_STANDIN_FILE");
  return file.empty() ? kDefaultFile : file;
}

// The log lies beside the profile file, so moving that file moves the log with it. A file name
// without a folder puts it in the current directory. The folder is not made here: while it is
// absent, lines are dropped.
void log_call(const std::string& line) {
  std::string file = profile_file();
  const std::size_t slash = file.find_last_of("\\/");
  file = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + "calls.log";
  if (FILE* out = std::fopen(file.c_str(), "ab")) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
  }
}

// Changes only A to Z, whatever the locale. Names pass through here both when loaded and when
// looked up, which makes the lookup ignore case.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Always eight digits, so 26 becomes "0x0000001A"; number() reads this form back because of its
// prefix.
std::string hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08X", value);
  return buffer;
}

struct Value {
  std::uint32_t value = 0;
  std::uint32_t type = 0;
};
using Settings = std::map<std::uint32_t, Value>;

// One session's copy of the profile file. Profile handles: 1 the global profile, 2 + i the i-th
// application profile.
struct SessionData {
  // base has no handle, so callers can read its values through inheritance but cannot set or
  // delete them.
  Settings global, base;
  // A vector, because a handle is a position in it. Apps are only appended, and only during a
  // load, so handles hold until the next load.
  std::vector<std::pair<std::string, Settings>> apps;
};

void load_file(SessionData& data) {
  // Clears the session first, so a reload discards unsaved changes. A missing file then leaves an
  // empty session, which load_settings() still reports as success.
  data = SessionData{};
  FILE* in = std::fopen(profile_file().c_str(), "rb");
  if (in == nullptr) return;
  char line[512];
  while (std::fgets(line, sizeof(line), in) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::vector<std::string> words = split(text, ' ');
    if (words.empty() || words[0][0] == '#') continue;
    Settings* profile = nullptr;
    if (words[0] == "global") profile = &data.global;
    if (words[0] == "base") profile = &data.base;
    // The lines of one app may be scattered through the file. The first creates its profile and
    // later ones find it again, compared in lower case.
    if (words[0].rfind("app:", 0) == 0) {
      const std::string name = lower(words[0].substr(4));
      for (auto& [app, settings] : data.apps) {
        if (app == name) profile = &settings;
      }
      if (profile == nullptr) profile = &data.apps.emplace_back(name, Settings{}).second;
    }
    // Comes after the app profile is created, so a line with just "app:game.exe" gives an app
    // without settings. Other lines need an id and a value; the type is optional and becomes 0.
    // When an id is repeated, the last line wins.
    if (profile == nullptr || words.size() < 3) continue;
    (*profile)[number(words[1])] = Value{number(words[2]), words.size() > 3 ? number(words[3]) : 0};
  }
  std::fclose(in);
}

// Writes the form load_file() reads: profile, id in hex, value and type in decimal. The map keeps
// ids in ascending order, so equal settings give an equal file.
void write_settings(FILE* out, const std::string& profile, const Settings& settings) {
  for (const auto& [id, value] : settings) {
    std::fprintf(out, "%s %s %lu %lu\n", profile.c_str(), hex(id).c_str(),
                 static_cast<unsigned long>(value.value), static_cast<unsigned long>(value.type));
  }
}

// The profile file's folders, made on the first save: a new PC has none of them.
void make_folders_of(const std::string& file) {
  // The search starts at 3 to pass over a drive such as "C:\". Each prefix is then created from
  // the outside in; the result is ignored, since a folder that exists also makes the call fail.
  for (std::size_t at = file.find('\\', 3); at != std::string::npos; at = file.find('\\', at + 1)) {
    CreateDirectoryA(file.substr(0, at).c_str(), nullptr);
  }
}

bool save_file(const SessionData& data) {
  const std::string file = profile_file();
  make_folders_of(file);
  // Written under another name and then moved over the real one, so a save that cannot open its
  // output leaves the old profiles in place.
  const std::string staged = file + ".new";
  FILE* out = std::fopen(staged.c_str(), "wb");
  if (out == nullptr) return false;
  write_settings(out, "global", data.global);
  write_settings(out, "base", data.base);
  for (const auto& [app, settings] : data.apps) {
    // This bare line keeps an app that has no settings; without it the app would be gone after the
    // next load.
    std::fprintf(out, "app:%s\n", app.c_str());
    write_settings(out, "app:" + app, settings);
  }
  // Has to come before the move: it flushes the buffered text and releases the file, which Windows
  // would not let be renamed while open this way.
  std::fclose(out);
  return MoveFileExA(staged.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Handles are small numbers, not addresses: with two apps, 1 is the global profile, 2 and 3 are
// the apps, and 0 or 4 gives null. The result points into the session, which keeps ownership.
Settings* profile_of(SessionData* data, void* handle) {
  const auto index = reinterpret_cast<std::uintptr_t>(handle);
  if (index == 1) return &data->global;
  if (index >= 2 && index - 2 < data->apps.size()) return &data->apps[index - 2].second;
  return nullptr;
}

std::string narrow(const char16_t* name) {
  std::string text;
  // Stops at the terminator or after 2048 units, whichever comes first. Each unit outside ASCII
  // becomes '?', so different names can end up equal.
  for (std::size_t i = 0; i < kNameUnits && name[i] != 0; ++i) {
    text += name[i] < 0x80 ? static_cast<char>(name[i]) : '?';
  }
  return text;
}

// Gives direct access to a caller's record at a byte offset. Nothing checks the size, so the
// caller's buffer must reach past the offset.
template <class T>
T& field(void* record, std::size_t offset) {
  return *reinterpret_cast<T*>(static_cast<char*>(record) + offset);
}

Status initialize() {
  log_call("Initialize");
  // The status comes from the "init" option and is 0 by default. The other functions do not check
  // whether this one was called.
  return options().init;
}

// The caller owns the session and must pass it to destroy_session(). It starts empty: nothing is
// read from the file until load_settings().
Status create_session(void** session) {
  log_call("CreateSession");
  if (options().fail_create || session == nullptr) return kError;
  *session = new SessionData();
  return kOk;
}

Status destroy_session(void* session) {
  log_call("DestroySession");
  // Changes not yet saved are lost with the session. Deleting null does nothing, so a null session
  // also returns success.
  delete static_cast<SessionData*>(session);
  return kOk;
}

Status load_settings(void* session) {
  log_call("LoadSettings");
  if (session == nullptr) return kInvalidHandle;
  if (options().fail_load) return kError;
  load_file(*static_cast<SessionData*>(session));
  return kOk;
}

// Until this call, sets and deletes exist only in the session's memory; it writes the whole
// session, not just what changed.
Status save_settings(void* session) {
  log_call("SaveSettings");
  if (session == nullptr) return kInvalidHandle;
  if (options().fail_save) return kError;
  return save_file(*static_cast<SessionData*>(session)) ? kOk : kError;
}

Status global_profile(void* session, void** profile) {
  log_call("GetCurrentGlobalProfile");
  if (session == nullptr || profile == nullptr) return kInvalidHandle;
  if (options().no_global) return kError;
  *profile = reinterpret_cast<void*>(std::uintptr_t{1});
  return kOk;
}

Status find_application(void* session, const char16_t* name, void** profile, void* application) {
  if (session == nullptr || name == nullptr || profile == nullptr || application == nullptr)
    return kInvalidArgument;
  // The application record's first word holds its version in the upper 16 bits. That word is all
  // that is read from the record, and nothing is written to it.
  const std::uint32_t version = field<std::uint32_t>(application, 0) >> 16;
  const std::string exe = lower(narrow(name));
  log_call("FindApplicationByName " + exe + " v" + std::to_string(version));
  // With the default of 4, a version 5 record is turned down and version 4 accepted. The log line
  // above comes first, so a test sees each version the caller tried.
  if (version > options().app_version) return kIncompatibleVersion;
  auto* data = static_cast<SessionData*>(session);
  for (std::size_t i = 0; i < data->apps.size(); ++i) {
    if (data->apps[i].first == exe) {
      *profile = reinterpret_cast<void*>(std::uintptr_t{2 + i});
      return kOk;
    }
  }
  return kExecutableNotFound;
}

Status get_setting(void* session, void* profile, std::uint32_t id, void* setting) {
  log_call("GetSetting " + hex(id));
  auto* data = static_cast<SessionData*>(session);
  if (data == nullptr) return kInvalidHandle;
  Settings* own = profile_of(data, profile);
  if (own == nullptr) return kInvalidHandle;
  // The whole word must match, size and version together, before anything is written at the
  // offsets below.
  if (setting == nullptr || field<std::uint32_t>(setting, 0) != kSettingVersion1) return kIncompatibleVersion;
  // The application profile inherits from the global profile, which inherits from the base.
  const Settings* chain[] = {own, own == &data->global ? nullptr : &data->global, &data->base};
  const std::uint32_t locations[] = {0, 1, 2};
  for (int level = 0; level < 3; ++level) {
    if (chain[level] == nullptr) continue;
    // The first level that has the id wins. If the app lacks it, global holds 5 and base holds 7,
    // the caller gets 5 with location 1.
    auto found = chain[level]->find(id);
    if (found == chain[level]->end()) continue;
    field<std::uint32_t>(setting, kSettingIdOffset) = id;
    field<std::uint32_t>(setting, kSettingTypeOffset) = found->second.type;
    field<std::uint32_t>(setting, kSettingLocationOffset) = locations[level];
    field<std::uint32_t>(setting, kCurrentValueOffset) = found->second.value;
    return kOk;
  }
  return kSettingNotFound;
}

Status set_setting(void* session, void* profile, void* setting) {
  auto* data = static_cast<SessionData*>(session);
  // Checked before logging, because the log line needs the id and value from the record. A call
  // with a null session or record therefore leaves no line.
  if (data == nullptr || setting == nullptr) return kInvalidArgument;
  if (field<std::uint32_t>(setting, 0) != kSettingVersion1) return kIncompatibleVersion;
  const std::uint32_t id = field<std::uint32_t>(setting, kSettingIdOffset);
  const std::uint32_t value = field<std::uint32_t>(setting, kCurrentValueOffset);
  log_call("SetSetting " + hex(id) + " " + std::to_string(value));
  Settings* own = profile_of(data, profile);
  if (own == nullptr) return kInvalidHandle;
  const Options told = options();
  // An id named in several options gets the first matching status. All three return before the map
  // is touched, so a refused set keeps the old value.
  if (told.refused.count(id) != 0) return kSettingNotFound;
  if (told.unsupported.count(id) != 0) return kNotSupported;
  if (told.failing_set.count(id) != 0) return kInvalidArgument;
  (*own)[id] = Value{value, field<std::uint32_t>(setting, kSettingTypeOffset)};
  return kOk;
}

Status delete_setting(void* session, void* profile, std::uint32_t id) {
  log_call("DeleteProfileSetting " + hex(id));
  auto* data = static_cast<SessionData*>(session);
  if (data == nullptr) return kInvalidHandle;
  Settings* own = profile_of(data, profile);
  if (own == nullptr) return kInvalidHandle;
  if (options().fail_delete) return kInvalidArgument;
  // Removes only the profile's own value; a later get_setting() may still find the id in global or
  // base. Deleting an inherited value reports not found.
  return own->erase(id) != 0 ? kOk : kSettingNotFound;
}

// Pairs an interface id with the function behind it. The pointer has no type, so the caller must
// cast it to the exact signature.
struct Entry {
  std::uint32_t id;
  void* function;
};

}  // namespace

extern "C" __declspec(dllexport) void* nvapi_QueryInterface(std::uint32_t id) {
  static const Entry kEntries[] = {
      {0x0150E828, reinterpret_cast<void*>(&initialize)},
      {0x0694D52E, reinterpret_cast<void*>(&create_session)},
      {0xDAD9CFF8, reinterpret_cast<void*>(&destroy_session)},
      {0x375DBD6B, reinterpret_cast<void*>(&load_settings)},
      {0xFCBC7E14, reinterpret_cast<void*>(&save_settings)},
      {0x617BFF9F, reinterpret_cast<void*>(&global_profile)},
      {0xEEE566B2, reinterpret_cast<void*>(&find_application)},
      {0x73BF8338, reinterpret_cast<void*>(&get_setting)},
      {0x577DD202, reinterpret_cast<void*>(&set_setting)},
      {0xE4A26362, reinterpret_cast<void*>(&delete_setting)},
  };
  // Ids in the "missing" option look the same as ids not in the table. This is checked per lookup,
  // so a pointer handed out earlier keeps working.
  if (options().missing.count(id) != 0) return nullptr;
  for (const Entry& entry : kEntries) {
    if (entry.id == id) return entry.function;
  }
  return nullptr;
}
