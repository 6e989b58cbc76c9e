/*
 * Builds the machine profile from raw inputs: the script's output, NVML's record, registry values,
 * displays and disk results. assemble_profile calls one builder per section; they copy raw fields
 * under the profile's own keys, use null for much of what is missing, and several add a score from
 * the rating functions. The builders share no state, and only the processor's raw name is passed
 * to two of them. profile_found_parts tells whether a finished profile holds a main part, while
 * script_failure and no_parts_failure word the messages for a run that gave nothing usable.
 */
#include "hardware/machine_profile.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "hardware/disk_rating.h"
#include "hardware/profile_ratings.h"
#include "ratings/model_scores.h"

namespace vq::hardware {
namespace {

using base::Json;

// Memory is counted in units of 2^30 bytes: 17179869184 bytes are 16.
constexpr double kBytesPerGb = 1073741824.0;
// Values of a module's `Type` that ram_of names DDR4 and DDR5; others stay plain "RAM".
constexpr std::int64_t kDdr4Type = 26;
constexpr std::int64_t kDdr5Type = 34;
constexpr double kRebarShare = 0.9;
// Formatted through fmt::runtime, so a mistake in the placeholder shows up only when the message
// is built, not when compiling.
constexpr std::string_view kScriptFailed = "Windows no dio los datos de tu equipo: {}";
constexpr std::string_view kScriptStopped = "PowerShell no respondió en 90 segundos.";
constexpr std::string_view kScriptSilent = "PowerShell terminó sin dar datos.";
constexpr std::string_view kNoPartsFound =
    "sus consultas no encontraron procesador, memoria ni tarjeta gráfica.";
// Windows' line is shown as it came; a longer one is cut so the message stays one sentence.
constexpr std::size_t kReasonBytes = 240;
// The order is a priority, in lower case because main_gpu_index compares lower-cased names.
// "radeon rx" must precede "radeon", which would match the same names and end the distinction.
constexpr std::array<std::string_view, 6> kMainGpuWords{"nvidia", "geforce", "radeon rx",
                                                        "radeon", "arc",     "intel"};

// A script key of an object; null for anything else.
Json copy_of(const Json& object, std::string_view key) {
  const Json* value = base::json_member(object, key);
  return value ? *value : Json(nullptr);
}

// The member itself, or a null that lives for ever: for look-ups that keep pointers into it.
const Json& ref_of(const Json& object, std::string_view key) {
  static const Json kNull = nullptr;
  const Json* value = base::json_member(object, key);
  return value ? *value : kNull;
}

// A script value as a list of its object elements.
std::vector<const Json*> entries_of(const Json& value) {
  // A lone object counts as a list of one, so {…} and [{…}] give the same; other values give an
  // empty list. The pointers go into `value`, which has to outlive them.
  std::vector<const Json*> entries;
  if (value.is_array()) {
    for (const Json& element : value) {
      if (element.is_object()) entries.push_back(&element);
    }
  } else if (value.is_object()) {
    entries.push_back(&value);
  }
  return entries;
}

// Missing and non-text values both become "", so a caller cannot tell them from an empty text.
std::string text_of(const Json& object, std::string_view key) {
  return std::string(base::json_text(base::json_member(object, key)).value_or(""));
}

std::optional<std::int64_t> whole_of(const Json& object, std::string_view key) {
  const Json* value = base::json_member(object, key);
  // Only JSON integers count: 3200 is read, while 3200.0 and "3200" give nothing.
  if (value == nullptr || !value->is_number_integer()) return std::nullopt;
  return base::json_int(value);
}

double number_or_zero(const Json& object, std::string_view key) {
  return base::json_double(base::json_member(object, key)).value_or(0);
}

Json one_decimal(double x) {
  // Infinities and NaN have no JSON number, so they become null.
  if (!std::isfinite(x)) return nullptr;
  // Printing and parsing back gives the double nearest to the one-decimal text: 15.92 becomes
  // "15.9" and then 15.9, without the trailing digits of arithmetic rounding.
  const std::string text = fmt::format("{:.1f}", x);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::int64_t rounded_gb(double bytes) {
  // 17100000000 bytes are about 15.93 units and give 16; an exact half goes to the even neighbour.
  return static_cast<std::int64_t>(base::round_half_even(bytes / kBytesPerGb));
}

Json pc_of(const Json& os) {
  return {{"name", copy_of(os, "PC")}, {"make", copy_of(os, "Maker")}, {"model", copy_of(os, "Model")}};
}

Json os_of(const Json& os) {
  return {{"caption", copy_of(os, "Caption")},
          {"display", copy_of(os, "Display")},
          {"build", copy_of(os, "Build")},
          {"version", copy_of(os, "Version")},
          {"boot", copy_of(os, "Boot")}};
}

Json cpu_of(const Json& cpu, const std::string& raw_name) {
  Json out = Json::object();
  // Only the shown name is trimmed; the platform and rating look-ups get the raw one. A missing
  // name becomes "", which profile_found_parts treats as not found.
  out["name"] = std::string(base::trim_white_space(raw_name));
  out["cores"] = copy_of(cpu, "Cores");
  out["threads"] = copy_of(cpu, "Threads");
  out["base_mhz"] = copy_of(cpu, "MaxMHz");
  out["l2_kb"] = copy_of(cpu, "L2");
  out["l3_kb"] = copy_of(cpu, "L3");
  out["socket"] = copy_of(cpu, "Socket");
  const auto platform = ratings::cpu_platform(raw_name);
  out["platform"] = platform ? Json(*platform) : Json(nullptr);
  const ModelRating rating = cpu_rating(raw_name);
  out["score"] = rating.score;
  out["tier"] = rating.tier;
  return out;
}

ratings::VramSize vram_of(const Json& nvml, const Json& vram_list, const std::string& main_name) {
  if (const auto total = base::json_double(base::json_member(nvml, "vram_total"))) {
    // A total of 0 counts as unknown and falls through to the script's list.
    if (*total / kBytesPerGb != 0) return {true, *total / kBytesPerGb};
  }
  const std::vector<const Json*> entries = entries_of(vram_list);
  // Searched from the end, so the last entry described exactly like the main card decides.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const auto described = base::json_text(base::json_member(**it, "D"));
    if (!described || *described != main_name) continue;
    const auto bytes = base::json_double(base::json_member(**it, "M"));
    if (bytes && *bytes != 0) return {true, *bytes / kBytesPerGb};
    // That entry ends the search even without a usable size; an earlier one with the same name is
    // not tried.
    return {};
  }
  return {};
}

// The link's generation: the highest the card reports, since the current one drops at idle.
Json pcie_of(const Json& nvml) {
  const auto width = whole_of(nvml, "pcie_width");
  // The width is the current one, and without a positive width there is no link text, even if a
  // generation is known.
  if (!width || *width <= 0) return nullptr;
  // The current generation is only the fallback when the maximum is not a number. A generation of
  // 4 and a width of 16 give "PCIe 4.0 x16".
  Json generation = copy_of(nvml, "pcie_gen_max");
  if (!generation.is_number()) generation = copy_of(nvml, "pcie_gen");
  if (!generation.is_number()) return nullptr;
  return fmt::format("PCIe {}.0 x{}", base::json_compact(generation), *width);
}

Json power_default_of(const Json& nvml) {
  const auto milliwatts = base::json_double(base::json_member(nvml, "power_default"));
  if (!milliwatts || *milliwatts == 0) return nullptr;
  // NVML counts in milliwatts: 285000 is stored as 285.
  return static_cast<std::int64_t>(base::round_half_even(*milliwatts / 1000));
}

Json gpu_of(const Json& script, const Json& nvml) {
  std::vector<const Json*> gpus;
  for (const Json* entry : entries_of(ref_of(script, "gpus"))) {
    // Nameless entries go before the choice, so the index from main_gpu_index refers to `gpus`,
    // not to the script's list. The pointers outlive this loop, which is why the list comes from
    // ref_of: a copy from copy_of would be gone by then.
    if (base::json_truthy(copy_of(*entry, "Name"))) gpus.push_back(entry);
  }
  const auto main = main_gpu_index(gpus);
  // A named local, so that `chosen` can refer to an empty object for the rest of the function when
  // there is no card.
  const Json none = Json::object();
  const Json& chosen = main ? *gpus[*main] : none;
  const std::string main_name = text_of(chosen, "Name");
  const ratings::VramSize vram = vram_of(nvml, ref_of(script, "vram"), main_name);

  Json out = Json::object();
  out["name"] = main ? copy_of(chosen, "Name") : Json(nullptr);
  const Json nvml_driver = copy_of(nvml, "driver");
  // NVML's driver text goes before the script's; the date still comes from the script.
  out["driver"] = base::json_truthy(nvml_driver) ? nvml_driver : copy_of(chosen, "Driver");
  out["driver_date"] = copy_of(chosen, "Date");
  out["vram_gb"] = vram.known ? one_decimal(vram.gb) : Json(nullptr);
  out["pcie"] = pcie_of(nvml);
  out["power_default"] = power_default_of(nvml);
  Json others = Json::array();
  for (std::size_t i = 0; i < gpus.size(); ++i) {
    if (main && i != *main) others.push_back(copy_of(*gpus[i], "Name"));
  }
  out["others"] = std::move(others);
  // Without a card the name is "", and the rating is still asked for with it.
  const ModelRating rating = gpu_rating(main_name, vram);
  out["score"] = rating.score;
  out["tier"] = rating.tier;
  return out;
}

// The speed a module runs at comes before the one it is rated for: `Cfg` 4800 with `Speed` 5600
// gives 4800, and a `Cfg` of 0 gives 5600. A result of 0 means unknown.
std::uint64_t effective_speed(const Json& module) {
  if (const auto configured = whole_of(module, "Cfg"); configured && *configured != 0) {
    return static_cast<std::uint64_t>(*configured);
  }
  if (const auto rated = whole_of(module, "Speed"); rated && *rated >= 1)
    return static_cast<std::uint64_t>(*rated);
  return 0;
}

Json ram_of(const Json& script, const std::string& raw_cpu_name) {
  std::vector<const Json*> modules;
  for (const Json* entry : entries_of(ref_of(script, "mem"))) {
    // Entries without a capacity are left out, so modules.size() counts filled places only.
    if (base::json_truthy(copy_of(*entry, "Cap"))) modules.push_back(entry);
  }
  double total = 0;
  std::string type = "RAM";
  Json speed = nullptr;
  Json rated = nullptr;
  Json items = Json::array();
  if (modules.empty()) {
    // Without modules the total comes from the system's own figure; type stays "RAM", speed and
    // rated stay null, and `modules` is 0.
    total = number_or_zero(copy_of(script, "os"), "Ram");
  } else {
    // The first module's type stands for all of them. An absent type equals neither constant, so
    // "RAM" stays.
    const auto first_type = whole_of(*modules.front(), "Type");
    if (first_type == kDdr4Type) type = "DDR4";
    if (first_type == kDdr5Type) type = "DDR5";
    // Starts at the largest value so that the first module replaces it; this branch has at least
    // one module. Modules at 6000 and 5600 give 5600, and one with an unknown speed brings the
    // result to 0.
    std::uint64_t slowest = std::numeric_limits<std::uint64_t>::max();
    std::int64_t fastest_rated = 0;
    for (const Json* module : modules) {
      total += number_or_zero(*module, "Cap");
      slowest = std::min(slowest, effective_speed(*module));
      const auto module_rated = whole_of(*module, "Speed");
      // The fastest rating is kept next to the slowest running speed: two modules at 4800, rated
      // 4800 and 5600, give speed 4800 and rated 5600.
      fastest_rated = std::max(fastest_rated, module_rated && *module_rated >= 1 ? *module_rated : 0);
      const auto cap = base::json_double(base::json_member(*module, "Cap"));
      items.push_back({{"slot", copy_of(*module, "Slot")},
                       {"gb", cap ? rounded_gb(*cap) : 0},
                       {"speed", copy_of(*module, "Cfg")},
                       {"rated", copy_of(*module, "Speed")},
                       {"maker", copy_of(*module, "Maker")},
                       {"part", copy_of(*module, "Part")}});
    }
    speed = slowest;
    rated = fastest_rated;
  }
  ratings::MemoryFacts facts;
  facts.gb = total / kBytesPerGb;
  facts.ram_type = type;
  // `speed` is null without modules and reading it as a number would throw, so emptiness is tested
  // first. A speed of 0 is left out of the facts as unknown.
  if (!modules.empty() && speed.get<std::uint64_t>() != 0) facts.speed = speed.get<std::uint64_t>();
  if (!modules.empty()) facts.modules = modules.size();
  if (!raw_cpu_name.empty()) facts.cpu_name = raw_cpu_name;
  const MemoryVerdict verdict = memory_verdict(facts);

  Json out = Json::object();
  // Rounded only for the profile; the verdict above was given the exact fraction.
  out["gb"] = rounded_gb(total);
  out["type"] = type;
  out["speed"] = speed;
  out["rated"] = rated;
  out["modules"] = modules.size();
  out["slots"] = copy_of(script, "slots");
  out["items"] = std::move(items);
  out["score"] = verdict.score;
  out["label"] = verdict.label;
  out["notes"] = verdict.notes;
  return out;
}

Json tpm_of(const Json& tpm) {
  const auto spec = clean_smbios_text(copy_of(tpm, "Spec"));
  if (!spec) return nullptr;
  const std::string_view cleaned = *spec;
  // Keeps what precedes the first comma: "2.0, 0, 1.16" gives "2.0", and a text without a comma is
  // kept whole. The views point into `spec`, which must stay alive until the copy is made.
  const std::string_view version = base::trim_white_space(cleaned.substr(0, cleaned.find(',')));
  const Json on = copy_of(tpm, "On");
  // Only an explicit false turns `on` off; a missing `On` counts as on.
  return {{"spec", std::string(version)}, {"on", !(on.is_boolean() && !on.get<bool>())}};
}

Json rebar_of(const Json& nvml) {
  const auto bar1 = base::json_double(base::json_member(nvml, "bar1_total"));
  const auto vram = base::json_double(base::json_member(nvml, "vram_total"));
  // Null means not known, as opposed to false. The positive total also keeps a zero size from
  // passing the comparison below.
  if (!bar1 || !vram || *vram <= 0) return nullptr;
  // Both figures share a unit, so only their ratio matters: with 16384 of video memory the limit
  // is 14745.6, so 16384 passes and 256 does not.
  return *bar1 >= kRebarShare * *vram;
}

Json board_of(const ProfileInputs& inputs) {
  const Json board = copy_of(inputs.script, "board");
  const Json virt = copy_of(inputs.script, "virt");
  const auto optional_text = [](const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
  };
  Json out = Json::object();
  out["maker"] = copy_of(board, "Maker");
  out["product"] = copy_of(board, "Product");
  out["bios"] = copy_of(board, "Bios");
  out["bios_date"] = copy_of(board, "BiosDate");
  // These two go through clean_smbios_text, so a blank or placeholder text becomes null; the
  // maker, product and version above are copied as they came.
  out["bios_maker"] = optional_text(clean_smbios_text(copy_of(board, "BiosMaker")));
  out["board_rev"] = optional_text(clean_smbios_text(copy_of(board, "BoardVer")));
  out["firmware"] = optional_text(inputs.firmware);
  const auto secure_boot = secure_boot_enabled(inputs.secure_boot);
  out["secure_boot"] = secure_boot ? Json(*secure_boot) : Json(nullptr);
  out["tpm"] = tpm_of(copy_of(inputs.script, "tpm"));
  const auto microcode = microcode_revision(inputs.microcode);
  out["ucode"] = microcode ? Json(fmt::format("0x{:X}", *microcode)) : Json(nullptr);
  // A `Hv` of exactly true wins over whatever `Fw` says; otherwise `Fw` is passed on unchanged,
  // null included.
  out["virt"] = copy_of(virt, "Hv") == true ? Json("hv") : copy_of(virt, "Fw");
  out["rebar"] = rebar_of(inputs.nvml);
  return out;
}

Json disks_of(const ProfileInputs& inputs) {
  Json disks = Json::array();
  // Held by reference for the whole loop, because disk_volumes collects pointers into it for each
  // disk.
  const Json& volumes = ref_of(inputs.script, "vols");
  for (const Json* entry : entries_of(ref_of(inputs.script, "disks"))) {
    std::vector<std::string> letters;
    const Json& listed = ref_of(*entry, "Letters");
    // `Letters` may be a list or a single value; both become a list of pointers, and null becomes
    // an empty one.
    const std::vector<const Json*> letter_values = [&] {
      std::vector<const Json*> values;
      if (listed.is_array()) {
        for (const Json& value : listed) values.push_back(&value);
      } else if (!listed.is_null()) {
        values.push_back(&listed);
      }
      return values;
    }();
    for (const Json* value : letter_values) {
      // Empty and non-text letters are dropped here, so they cannot be used as keys below.
      if (value->is_string() && !value->get_ref<const std::string&>().empty())
        letters.push_back(value->get<std::string>());
    }
    Json bench = nullptr;
    if (inputs.disk_results.is_object()) {
      // The first letter with a truthy result supplies the benchmark: for C and D with a result
      // only under D, it is D's.
      for (const std::string& letter : letters) {
        const Json result = copy_of(inputs.disk_results, letter);
        if (base::json_truthy(result)) {
          bench = result;
          break;
        }
      }
    }
    Json disk = Json::object();
    disk["id"] = copy_of(*entry, "Id");
    disk["name"] = std::string(base::trim_white_space(text_of(*entry, "Name")));
    // Only the first element spells out std::pair; the list's element type is deduced from it and
    // the others convert to it.
    for (const auto& [key, source] : {std::pair{"media", "Media"},
                                      {"bus", "Bus"},
                                      {"size", "Size"},
                                      {"health", "Health"},
                                      {"fw", "Fw"},
                                      {"temp", "Temp"},
                                      {"wear", "Wear"},
                                      {"hours", "Hours"}}) {
      disk[key] = copy_of(*entry, source);
    }
    disk["bench"] = bench;
    disk["vols"] = disk_volumes(letters, volumes);
    // Handed the disk as filled so far, so the copied fields, the benchmark and the volumes have
    // to be in place before this call.
    const DiskRating rating = disk_rating(disk, bench);
    disk["score"] = rating.score;
    disk["note"] = rating.note;
    disks.push_back(std::move(disk));
  }
  return disks;
}

Json monitors_of(const ProfileInputs& inputs) {
  std::map<std::string, Json> capabilities;
  if (const Json* items = base::json_array(base::json_member(inputs.devices, "items"))) {
    // Keyed by device name to join with the displays below; when two items name the same device
    // the later one stays.
    for (const Json& item : *items) capabilities[text_of(item, "device")] = item;
  }
  Json monitors = Json::array();
  // hardware_changes takes an empty list as monitors that were not read, so their rows are not
  // reported as gone.
  if (!inputs.displays.is_array()) return monitors;
  for (const Json& display : inputs.displays) {
    const std::string device = text_of(display, "name");
    const auto found = capabilities.find(device);
    // A display without a matching item gets an empty object, which makes vrr, vrr_range and hdr
    // null.
    const Json capability = found == capabilities.end() ? Json::object() : found->second;
    Json monitor = Json::object();
    // The name falls back in steps: the matched item's, then the adapter's, then the device name.
    if (base::json_truthy(copy_of(capability, "name"))) {
      monitor["name"] = copy_of(capability, "name");
    } else if (base::json_truthy(copy_of(display, "adapter"))) {
      monitor["name"] = copy_of(display, "adapter");
    } else {
      monitor["name"] = copy_of(display, "name");
    }
    monitor["device"] = device;
    monitor["primary"] = copy_of(display, "primary");
    monitor["res"] = fmt::format("{}×{}", base::json_compact(copy_of(display, "width")),
                                 base::json_compact(copy_of(display, "height")));
    monitor["hz"] = copy_of(display, "hz");
    monitor["max_hz"] = copy_of(display, "max_hz");
    monitor["vrr"] = copy_of(capability, "vrr");
    monitor["vrr_range"] = copy_of(capability, "vrr_range");
    monitor["hdr"] = copy_of(capability, "hdr");
    // Rated on the highest refresh rate, not the current one, so `max_hz` has to be set before
    // this line.
    const PartVerdict rating = monitor_rating(monitor["max_hz"]);
    monitor["score"] = rating.score;
    monitor["note"] = rating.note;
    monitors.push_back(std::move(monitor));
  }
  return monitors;
}

Json net_of(const Json& script) {
  Json adapters = Json::array();
  for (const Json* entry : entries_of(ref_of(script, "net"))) {
    Json adapter = {{"name", copy_of(*entry, "Name")},
                    {"desc", copy_of(*entry, "Desc")},
                    {"speed", copy_of(*entry, "Speed")},
                    {"ndis", copy_of(*entry, "Ndis")}};
    // The rating gets the adapter with its four copied fields; score and note are added only
    // afterwards.
    const PartVerdict rating = network_rating(adapter);
    adapter["score"] = rating.score;
    adapter["note"] = rating.note;
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

// Reads four bytes from `at` without a check, so the caller must make sure of the size. Widening
// each byte before the shift keeps a high top byte from overflowing int. The bytes 29 01 00 00
// give 0x129.
std::uint32_t little_endian_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
         (std::uint32_t{bytes[at + 3]} << 24);
}

}  // namespace

std::optional<std::string> clean_smbios_text(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string_view trimmed = base::trim_white_space(value.get_ref<const std::string&>());
  // "default string" in any case is treated as no text: " Default String " gives nothing, while "
  // F5 " gives "F5".
  if (trimmed.empty() || base::ascii_iequals(trimmed, "default string")) return std::nullopt;
  return std::string(trimmed);
}

Json disk_volumes(const std::vector<std::string>& letters, const Json& volumes) {
  Json out = Json::array();
  const std::vector<const Json*> entries = entries_of(volumes);
  for (const std::string& letter : letters) {
    const Json* match = nullptr;
    for (const Json* volume : entries) {
      // The search goes on after a hit, so the last volume with this letter is used.
      if (base::json_text(base::json_member(*volume, "L")) == letter) match = volume;
    }
    // A letter without a volume is left out, so the result can be shorter than `letters`; its
    // order is that of `letters`.
    if (match == nullptr) continue;
    out.push_back({{"letter", letter},
                   {"Size", copy_of(*match, "Size")},
                   {"Free", copy_of(*match, "Free")},
                   {"Label", copy_of(*match, "Label")},
                   {"FS", copy_of(*match, "FS")}});
  }
  return out;
}

std::optional<std::uint32_t> microcode_revision(const std::optional<core::RegValue>& value) {
  if (!value) return std::nullopt;
  std::uint32_t revision = 0;
  if (const auto* qword = std::get_if<core::RegQword>(&*value)) {
    // The upper half is preferred and the lower one used only when it is zero: 0x0000012900000000
    // gives 0x129.
    const auto high = static_cast<std::uint32_t>(qword->value >> 32);
    revision = high != 0 ? high : static_cast<std::uint32_t>(qword->value);
  } else if (const auto* binary = std::get_if<core::RegBinary>(&*value)) {
    const std::vector<std::uint8_t>& bytes = binary->bytes;
    if (bytes.size() >= 8) {
      // Bytes 4 to 7 are the upper half of the same little-endian number, so both registry forms
      // give the same revision. Four to seven bytes are read from the start instead.
      revision = little_endian_u32(bytes, 4);
      if (revision == 0) revision = little_endian_u32(bytes, 0);
    } else if (bytes.size() >= 4) {
      revision = little_endian_u32(bytes, 0);
    }
  }
  // Another kind of value, too few bytes and a stored zero all end here as unknown.
  if (revision == 0) return std::nullopt;
  return revision;
}

std::optional<bool> secure_boot_enabled(const std::optional<core::RegValue>& value) {
  if (!value) return std::nullopt;
  // Three outcomes: 1 is on, another number is off, and an absent value or another kind is
  // unknown.
  if (const auto* dword = std::get_if<core::RegDword>(&*value)) return dword->value == 1;
  if (const auto* qword = std::get_if<core::RegQword>(&*value)) return qword->value == 1;
  return std::nullopt;
}

std::optional<std::size_t> main_gpu_index(const std::vector<const Json*>& gpus) {
  if (gpus.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (const Json* gpu : gpus) names.push_back(base::to_lower_utf8(text_of(*gpu, "Name")));
  // Words outside, cards inside: a better word wins wherever its card stands. For "Intel UHD" and
  // then "NVIDIA GeForce", "nvidia" is tried on both first and gives index 1. With two matches for
  // one word the earlier card is taken.
  for (const std::string_view word : kMainGpuWords) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].find(word) != std::string::npos) return i;
    }
  }
  // No word matched, so the first card stands in; nothing is returned only for an empty list.
  return 0;
}

Json assemble_profile(const ProfileInputs& inputs) {
  const Json& script = inputs.script;
  const Json cpu = copy_of(script, "cpu");
  // Taken untrimmed and once, so cpu_of and ram_of rate by the same text.
  const std::string raw_cpu_name = text_of(cpu, "Name");
  const Json os = copy_of(script, "os");
  Json profile = Json::object();
  profile["pc"] = pc_of(os);
  profile["os"] = os_of(os);
  profile["cpu"] = cpu_of(cpu, raw_cpu_name);
  profile["gpu"] = gpu_of(script, inputs.nvml);
  profile["ram"] = ram_of(script, raw_cpu_name);
  profile["board"] = board_of(inputs);
  profile["disks"] = disks_of(inputs);
  profile["monitors"] = monitors_of(inputs);
  profile["net"] = net_of(script);
  profile["cod"] = inputs.cod;
  profile["time"] = inputs.time;
  return profile;
}

std::string script_failure(int exit_code, std::string_view printed) {
  std::string_view reason;
  // Takes the first line that is not blank. Each pass shortens `printed`, and a last line without
  // a line break empties it, so the loop ends.
  while (!printed.empty() && reason.empty()) {
    const std::size_t end = printed.find('\n');
    reason = base::trim_white_space(printed.substr(0, end));
    printed = end == std::string_view::npos ? std::string_view() : printed.substr(end + 1);
  }
  if (reason.size() > kReasonBytes) {
    // Steps back while the byte at the cut continues a UTF-8 character, so none is split. If a
    // two-byte letter fills positions 239 and 240, the cut moves from 240 to 239 and the letter is
    // left out whole.
    std::size_t cut = kReasonBytes;
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format(fmt::runtime(kScriptFailed), std::string(reason.substr(0, cut)) + "…");
  }
  // The exit code matters only when nothing was printed; -1 selects the message about no answer,
  // other codes the one about silence.
  if (reason.empty()) reason = exit_code == -1 ? kScriptStopped : kScriptSilent;
  return fmt::format(fmt::runtime(kScriptFailed), reason);
}

bool profile_found_parts(const Json& profile) {
  const auto truthy_at = [&](std::string_view part, std::string_view key) {
    return base::json_truthy(base::member_or_null(base::member_or_null(profile, part), key));
  };
  // One of the three is enough. An empty name or a memory size rounded to 0 counts as not found.
  return truthy_at("cpu", "name") || truthy_at("ram", "gb") || truthy_at("gpu", "name");
}

std::string no_parts_failure() { return fmt::format(fmt::runtime(kScriptFailed), kNoPartsFound); }

}  // namespace vq::hardware
