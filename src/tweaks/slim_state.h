// The state of Windows ligero, windows_ligero.json in the data folder: per item the state it had
// before the program first switched it off, the registry values Windows refused, the answers about
// the features the user uses, the settings of pausing while playing and the record of what is paused
// now. It is read once and saved after every change.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/guarded.h"
#include "base/json.h"
#include "tweaks/slim_catalog.h"
#include "tweaks/slim_status_build.h"

namespace vq::tweaks {

struct SlimState {
  // Reads the file; anything but a JSON object gives the default document.
  explicit SlimState(std::filesystem::path file);

  const std::filesystem::path path;
  base::Guarded<base::Json> doc;
  // The last status built, until an action empties it; and whether a build runs now.
  base::Guarded<std::optional<base::Json>> status_cache;
  base::Guarded<bool> building;
  // Builds the status from a copy of the document; it throws when the PC cannot be read.
  std::function<base::Json(const base::Json& doc)> build_status = build_winslim_state;

  // Pausing while playing: a pause or resume run belongs to the generation it saw when it began and
  // gives up once it has moved on. `pause_lock` keeps stopping and resuming from interleaving.
  std::atomic<std::uint64_t> pause_generation{0};
  std::atomic<bool> pausing_flag{false};
  std::mutex pause_lock;

  // Applying and clean-ups under way: a page opened meanwhile shows them running, not done.
  std::atomic<int> applying{0};
  std::atomic<int> cleaning{0};

  std::mutex save_mutex;  // taken before the document lock
  // One item's change at a time, for the whole of it, child processes included; taken before the
  // save and the document lock, which the change holds only while it reads or writes its lists.
  std::mutex change_lock;
};

// Counts one action under way for as long as it lives.
class ActionUnderWay {
 public:
  explicit ActionUnderWay(std::atomic<int>& count) : count_(count) { ++count_; }
  ~ActionUnderWay() { --count_; }
  ActionUnderWay(const ActionUnderWay&) = delete;
  ActionUnderWay& operator=(const ActionUnderWay&) = delete;

 private:
  std::atomic<int>& count_;
};

// {backup: {}, uses: {}, pause: null, paused_now: []}.
base::Json default_slim_document();

// The one state of the program, in the data folder; made by the first caller.
SlimState& slim_state();

// Writes the document, indented by two blanks, through a temporary file and a rename. Saves are
// serialised and each copies the document when its turn comes, so the file never goes back to an
// older state. A failure leaves the document as it is (the next save writes it whole again) and is
// returned, for a reply that tells the player. Never call it holding the document lock.
std::error_code slim_state_save(SlimState& state);

// What a setting of Windows ligero answers when it could not be saved.
inline constexpr std::string_view kSettingsNotSaved = "No se pudieron guardar los ajustes.";

// Per setting {h, p, n, old}: the value now as [data, type], or null when it does not exist.
base::Json reg_backup_entries(std::span<const RegSetting> settings);

// The pause settings with their defaults.
std::pair<bool, std::size_t> slim_pause_state(SlimState& state);  // pause_on, names paused now
std::string slim_pause_mode(SlimState& state);                    // "aggressive" or "standard"
bool slim_close_on(SlimState& state);

bool doc_pause_on(const base::Json& doc);
bool doc_close_on(const base::Json& doc);
std::string doc_pause_mode(const base::Json& doc);

}  // namespace vq::tweaks
