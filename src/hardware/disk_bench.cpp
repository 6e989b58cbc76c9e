/*
 * Handles the parts of the disk test around the measurement: checking and claiming a request,
 * choosing folders, generating pseudo-random values, and shaping and attaching results. A request
 * passes from the letter check to the claim in the shared state and then to the caller's run
 * function, which starts the test. The state's bench_drive marks a test in progress and is reached
 * through its lock. Rates become JSON, which is then attached to the matching disks together with
 * a new rating.
 */
#include "hardware/disk_bench.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "common/job_start.h"
#include "hardware/disk_rating.h"

namespace vq::hardware {
namespace {

constexpr std::uint64_t kSeedMask = 0x9E3779B97F4A7C15ULL;
// Keeps bits 12 to 28, which gives 131072 offsets in steps of 4096; the last one, 0x1FFFF000,
// still leaves a whole 4 KiB before 512 MiB.
constexpr std::uint64_t kOffsetMask = 0x1FFFF000ULL;
constexpr std::string_view kInvalidDrive = "Unidad no válida.";
constexpr std::string_view kCloseTheGame =
    "Cierra el juego antes: la prueba usa el disco a fondo unos segundos.";
constexpr std::string_view kAlreadyRunning = "Ya hay una prueba en curso.";
constexpr std::string_view kStarted = "Midiendo la velocidad de {}: (unos 10–20 segundos)…";

base::Json refusal(std::string_view message) { return {{"ok", false}, {"msg", std::string(message)}}; }

// JSON has no infinity or NaN, so those become null. 123.46 is scaled to 1234.6, rounded to 1235
// and stored as 123.5.
base::Json rate(double value) {
  if (!std::isfinite(value)) return nullptr;
  return base::json_number(base::round_half_away(value * 10) / 10);
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<std::string> bench_letter(const base::Json& body) {
  const auto text = base::json_text(base::json_member(body, "letter"));
  if (!text || text->empty()) return std::nullopt;
  const std::u32string characters = base::decode_utf8(*text);
  const char32_t first = characters.front();
  // One character can become several in upper case, so the result is a string.
  const std::u32string upper = base::to_upper(first);
  if (!base::is_alphabetic(first)) return std::nullopt;
  std::string letter;
  for (const char32_t c : upper) base::append_utf8(letter, c);
  return letter;
}

base::Json start_disk_bench_with(SysinfoState& state, const base::Json& body, bool game_running,
                                 const std::function<bool(std::string letter)>& run) {
  const auto letter = bench_letter(body);
  if (!letter) return refusal(kInvalidDrive);
  if (game_running) return refusal(kCloseTheGame);
  {
    // The check and the claim share one lock, so two requests at once cannot both start. The lock
    // ends with this block, before run is called.
    auto drive = state.bench_drive.lock();
    if (drive->has_value()) return refusal(kAlreadyRunning);
    *drive = *letter;
  }
  // Cleared before run, so that an error set by the new test is not wiped.
  state.bench_error.lock()->reset();
  if (!run(*letter)) {
    // A claim left behind would make later requests answer that a test is running.
    state.bench_drive.lock()->reset();
    return common::job_not_started();
  }
  return {{"ok", true}, {"msg", fmt::format(fmt::runtime(kStarted), *letter)}};
}

std::string bench_folder(std::string_view letter, const std::optional<std::string>& system_drive,
                         const std::optional<std::string>& temp) {
  const std::string root = std::string(letter) + ":\\";
  const std::string drive = system_drive ? system_drive->substr(0, 1) : std::string("C");
  const bool is_system_drive =
      letter.size() == 1 && !drive.empty() && ascii_upper(drive[0]) == ascii_upper(letter[0]);
  if (!is_system_drive || !temp) return root;
  // A TEMP on another drive would measure that drive instead, and "C:Temp" names a folder under the
  // drive's working folder.
  const bool temp_on_drive = temp->size() >= 3 && (*temp)[1] == ':' &&
                             ((*temp)[2] == '\\' || (*temp)[2] == '/') &&
                             ascii_upper((*temp)[0]) == ascii_upper(letter[0]);
  return temp_on_drive ? *temp : root;
}

XorShift XorShift::seeded(double unix_secs) {
  // The negated comparison also catches NaN. A state of 0 would stay 0 for ever; the mask's bits
  // are those of a negative number, which is turned away here, so the XOR below never gives 0.
  if (!(unix_secs >= 0)) return {kSeedMask};
  return {std::bit_cast<std::uint64_t>(unix_secs) ^ kSeedMask};
}

std::uint64_t XorShift::next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

std::uint64_t XorShift::next_offset() {
  state ^= state << 13;
  state ^= state >> 7;
  // Taken before the last shift, so the value is not the one next() gives, though the state ends
  // the same. Low state bits of 3 give 3 * 4096 = 12288.
  const std::uint64_t offset = ((state & 0xFFFFFFFFULL) << 12) & kOffsetMask;
  state ^= state << 17;
  return offset;
}

base::Json bench_result(const BenchRates& rates, const std::string& date) {
  base::Json result = base::Json::object();
  result["seq_write"] = rate(rates.seq_write);
  result["seq_read"] = rate(rates.seq_read);
  result["iops"] = rate(rates.iops);
  result["rand4k"] = rate(rates.rand4k);
  result["date"] = date;
  return result;
}

void attach_bench_result(base::Json& profile, std::string_view letter, const base::Json& result) {
  if (!profile.is_object()) return;
  const base::Json* error = base::json_member(profile, "error");
  if (error != nullptr && !error->is_null()) return;
  base::Json* disks = base::json_member(profile, "disks");
  if (disks == nullptr || !disks->is_array()) return;
  for (base::Json& disk : *disks) {
    const base::Json* volumes = base::json_array(base::json_member(disk, "vols"));
    if (volumes == nullptr) continue;
    bool matches = false;
    for (const base::Json& volume : *volumes) {
      // Exact comparison: a volume without a letter does not match, nor does one in the other
      // case.
      if (base::json_text(base::json_member(volume, "letter")) == letter) {
        matches = true;
        break;
      }
    }
    if (!matches) continue;
    // Set first, so disk_rating is handed the disk with its new result in place.
    disk["bench"] = result;
    const DiskRating rating = disk_rating(disk, result);
    disk["score"] = rating.score;
    disk["note"] = rating.note;
  }
}

std::vector<std::string> left_test_folders(const base::Json& saved_profile,
                                           const std::optional<std::string>& system_drive,
                                           const std::optional<std::string>& temp) {
  std::vector<std::string> letters;
  const auto add_letter = [&](std::string_view letter) {
    // The size is in bytes, so an empty text, "C:" or a non-ASCII letter is turned away; "d" is
    // accepted and kept as "D".
    if (letter.size() != 1 || ascii_upper(letter[0]) < 'A' || ascii_upper(letter[0]) > 'Z') return;
    const std::string upper(1, ascii_upper(letter[0]));
    if (std::find(letters.begin(), letters.end(), upper) == letters.end()) letters.push_back(upper);
  };
  add_letter(system_drive ? std::string_view(*system_drive).substr(0, 1) : std::string_view("C"));
  if (const base::Json* disks = base::json_array(base::json_member(saved_profile, "disks"))) {
    for (const base::Json& disk : *disks) {
      const base::Json* volumes = base::json_array(base::json_member(disk, "vols"));
      if (volumes == nullptr) continue;
      for (const base::Json& volume : *volumes) {
        if (const auto letter = base::json_text(base::json_member(volume, "letter"))) add_letter(*letter);
      }
    }
  }
  std::vector<std::string> folders;
  for (const std::string& letter : letters) {
    std::string folder = bench_folder(letter, system_drive, temp);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(std::move(folder));
  }
  return folders;
}

}  // namespace vq::hardware
