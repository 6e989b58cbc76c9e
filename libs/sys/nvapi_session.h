// A session on the NVIDIA driver's settings database: read a 32-bit setting of the global profile or
// of the game's application profile, tell where a global value comes from, write, delete, save.
// A session serves one job and is closed at its end (or when dropped); nothing is cached between
// sessions. Failures are texts for the user.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace vq::sys {

enum class DriverProfile { global = 0, application = 1 };

struct DriverReading {
  std::uint32_t value = 0;
  std::uint32_t location = 0;  // 0: the profile asked holds the setting itself
};

// Where a global value comes from: "global" when the global profile holds it, else "predeterminado".
struct SettingSource {
  std::optional<std::uint32_t> value;
  std::string source;
};

struct DriverWriteError {
  enum class Kind { refused, failed };
  Kind kind = Kind::failed;
  std::string message;
};

// A status as the messages print it, in signed decimal.
std::string nvapi_status_text(std::int32_t status);

class DriverSession {
 public:
  struct State;
  explicit DriverSession(std::unique_ptr<State> state);
  DriverSession(DriverSession&&) noexcept;
  DriverSession& operator=(DriverSession&&) noexcept;
  ~DriverSession();

  // The executable whose application profile was found.
  const std::optional<std::string>& app_exe() const;
  bool is_open() const;

  // A DWORD setting of the chosen profile; nothing when the profile is missing, the read fails or the
  // setting is of another type.
  std::optional<DriverReading> get_setting(DriverProfile profile, std::uint32_t setting_id) const;
  // The global value, else the driver's built-in default.
  SettingSource read_setting_source(std::uint32_t setting_id) const;
  // Writes without saving.
  std::optional<DriverWriteError> set_dword(DriverProfile profile, std::uint32_t setting_id,
                                            std::uint32_t value);
  std::optional<DriverWriteError> save();
  // Puts one setting back to a recorded state and saves: the value into the global profile when it
  // was set there, else the setting deleted from it; the application value into its profile.
  std::optional<DriverWriteError> restore_setting(std::uint32_t setting_id,
                                                  std::optional<std::uint32_t> value, bool global_set,
                                                  std::optional<std::uint32_t> app_value);
  // Destroys the session once; later calls do nothing.
  void close();

 private:
  std::unique_ptr<State> state_;
};

// Opens a session on nvapi64.dll and looks for the application profile of the first of
// `candidate_exes` that has one.
base::Result<DriverSession> nvapi_open_session(std::span<const std::string> candidate_exes);

}  // namespace vq::sys
