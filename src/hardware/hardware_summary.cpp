/*
 * Flattens a machine profile into labelled rows and finds what differs between two profiles by
 * comparing those rows. system_summary runs add_main_rows and then add_list_rows, and both write
 * through set_summary_row, which drops blank values and keeps one row per label. hardware_changes
 * matches the two row lists by label, so the label is a row's identity, and equality is judged on
 * the display text, not on the raw values. kReadParts keeps rows that are gone because their part
 * was not read from being reported, so its labels must stay in step with those the row builders
 * write.
 */
#include "hardware/hardware_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "common/cfg_values.h"
#include "common/shown_value.h"

namespace vq::hardware {
namespace {

using base::Json;

constexpr std::string_view kDot = " · ";
constexpr std::string_view kNoOldRow = "—";
constexpr std::string_view kNoNewRow = "(ya no está)";
// Disk sizes are decimal, unlike the memory sizes in the profile: 512110190592 bytes become "512
// GB".
constexpr double kBytesPerDiskGb = 1e9;

// Gives a copy, with null for a missing key, so look-ups can be chained as has_text does.
Json member(const Json& object, std::string_view key) {
  const Json* value = base::json_member(object, key);
  return value ? *value : Json(nullptr);
}

std::string shown(const Json& object, std::string_view key) {
  return common::shown_value(member(object, key), "?");
}

bool truthy(const Json& object, std::string_view key) { return base::json_truthy(member(object, key)); }

// A size for the disk row: numbers as they are, booleans as 1 and 0, texts that read as numbers.
std::optional<double> size_number(const Json& size) {
  if (size.is_boolean()) return size.get<bool>() ? 1.0 : 0.0;
  if (size.is_number()) return size.get<double>();
  if (size.is_string()) return common::parse_cfg_number(size.get_ref<const std::string&>());
  return std::nullopt;
}

void add_main_rows(std::vector<SummaryRow>& rows, const Json& profile) {
  const Json os = or_empty_object(member(profile, "os"));
  const Json cpu = or_empty_object(member(profile, "cpu"));
  const Json gpu = or_empty_object(member(profile, "gpu"));
  const Json ram = or_empty_object(member(profile, "ram"));
  const Json board = or_empty_object(member(profile, "board"));

  set_summary_row(rows, "Windows", join_present(" ", {member(os, "caption"), member(os, "display")}));
  set_summary_row(rows, "Compilación de Windows", member(os, "build"));
  set_summary_row(rows, "Placa base", join_present(" ", {member(board, "maker"), member(board, "product")}));
  // Null without a date, so that join_present leaves no empty parentheses behind.
  const Json bios_date =
      truthy(board, "bios_date") ? Json(fmt::format("({})", shown(board, "bios_date"))) : Json(nullptr);
  set_summary_row(rows, "BIOS", join_present(" ", {member(board, "bios"), bios_date}));
  set_summary_row(rows, "Procesador", member(cpu, "name"));
  set_summary_row(rows, "Núcleos / hilos",
                  truthy(cpu, "cores")
                      ? Json(fmt::format("{} / {}", shown(cpu, "cores"), shown(cpu, "threads")))
                      : Json(nullptr));
  set_summary_row(rows, "Tarjeta gráfica", member(gpu, "name"));
  set_summary_row(rows, "Driver de video", member(gpu, "driver"));
  set_summary_row(rows, "VRAM",
                  truthy(gpu, "vram_gb") ? Json(fmt::format("{} GB", shown(gpu, "vram_gb"))) : Json(nullptr));
  set_summary_row(rows, "Enlace PCIe de la GPU", member(gpu, "pcie"));
  // Without a size there is no row, even when the type or the speed is known.
  if (truthy(ram, "gb")) {
    const std::string type = truthy(ram, "type") ? shown(ram, "type") : std::string();
    const std::string text = fmt::format("{} GB {} a {} MT/s", shown(ram, "gb"), type, shown(ram, "speed"));
    set_summary_row(rows, "Memoria RAM", std::string(base::trim_white_space(text)));
  }
  set_summary_row(rows, "Módulos de RAM", member(ram, "modules"));

  const Json items = member(ram, "items");
  if (items.is_array()) {
    // Counts every item, named or not: a second module without a slot name is "RAM 2" even when
    // the first one has a name.
    std::size_t position = 0;
    for (const Json& item : items) {
      ++position;
      const std::string label = truthy(item, "slot") ? shown(item, "slot") : std::to_string(position);
      // The fixed words make this text non-empty, so each item gets a row whatever it lacks.
      set_summary_row(rows, fmt::format("RAM {}", label),
                      fmt::format("{} GB · {} MT/s · {}", shown(item, "gb"), shown(item, "speed"),
                                  join_present(" ", {member(item, "maker"), member(item, "part")})));
    }
  }
}

void add_list_rows(std::vector<SummaryRow>& rows, const Json& profile) {
  const Json disks = member(profile, "disks");
  if (disks.is_array()) {
    for (const Json& disk : disks) {
      if (!disk.is_object()) continue;
      const auto size = size_number(member(disk, "size"));
      // Rounded to a whole number first, half to even, so the format has nothing left to round:
      // 500.5 gives "500 GB". An unreadable size leaves only its own piece out of the row.
      const Json size_text =
          size ? Json(fmt::format("{:.0f} GB", base::round_half_even(*size / kBytesPerDiskGb)))
               : Json(nullptr);
      const Json health =
          truthy(disk, "health") ? Json(fmt::format("salud {}", shown(disk, "health"))) : Json(nullptr);
      set_summary_row(rows, fmt::format("Disco {}", shown(disk, "name")),
                      join_present(kDot, {member(disk, "bus"), member(disk, "media"), size_text, health}));
    }
  }
  const Json monitors = member(profile, "monitors");
  if (monitors.is_array()) {
    for (const Json& monitor : monitors) {
      if (!monitor.is_object()) continue;
      // The current refresh rate is part of the text, so going from 60 to 144 Hz shows up in
      // hardware_changes.
      std::string text = fmt::format("{} a {} Hz (máx. {} Hz)", shown(monitor, "res"), shown(monitor, "hz"),
                                     shown(monitor, "max_hz"));
      if (truthy(monitor, "hdr")) text += " · HDR";
      if (truthy(monitor, "vrr")) text += " · frecuencia variable";
      set_summary_row(rows, fmt::format("Monitor {}", shown(monitor, "name")), text);
    }
  }
  const Json adapters = member(profile, "net");
  if (adapters.is_array()) {
    for (const Json& adapter : adapters) {
      if (!adapter.is_object()) continue;
      set_summary_row(rows, fmt::format("Red {}", shown(adapter, "name")),
                      join_present(kDot, {member(adapter, "desc"), member(adapter, "speed")}));
    }
  }
  const Json installs = member(profile, "cod");
  if (installs.is_array()) {
    for (const Json& install : installs) {
      const Json exes = member(install, "exes");
      // Also passes over an install that is not an object, since its `exes` then reads as null.
      if (!exes.is_array()) continue;
      for (const Json& exe : exes) {
        const std::string label = truthy(exe, "title") ? shown(exe, "title") : shown(exe, "exe");
        set_summary_row(
            rows, label,
            truthy(exe, "version") ? Json(fmt::format("v{}", shown(exe, "version"))) : Json(nullptr));
      }
    }
  }
}

// The rows of one part of the PC, and whether a reading got that part at all.
struct ReadPart {
  std::vector<std::string_view> labels;  // a label ending in a blank names every row it starts
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  bool (*read)(const Json& profile);
};

// Tests truthiness rather than type: a non-zero number counts as well, as `gb` of the memory
// needs.
bool has_text(const Json& profile, std::string_view part, std::string_view key) {
  return base::json_truthy(member(member(profile, part), key));
}

bool has_rows(const Json& profile, std::string_view list) {
  const Json rows = member(profile, list);
  return rows.is_array() && !rows.empty();
}

// A PC always has a processor, memory, a graphics card, a disk, a screen and a network adapter: a
// reading without one is one in which Windows did not answer for it.
const std::array<ReadPart, 6> kReadParts{{
    {{"Procesador", "Núcleos / hilos"}, [](const Json& p) { return has_text(p, "cpu", "name"); }},
    {{"Memoria RAM", "Módulos de RAM", "RAM "}, [](const Json& p) { return has_text(p, "ram", "gb"); }},
    {{"Tarjeta gráfica", "Driver de video", "VRAM", "Enlace PCIe de la GPU"},
     [](const Json& p) { return has_text(p, "gpu", "name"); }},
    {{"Disco "}, [](const Json& p) { return has_rows(p, "disks"); }},
    {{"Monitor "}, [](const Json& p) { return has_rows(p, "monitors"); }},
    {{"Red "}, [](const Json& p) { return has_rows(p, "net"); }},
}};

// Whether the newer reading did not get the part a row belongs to: Windows not saying is no change.
bool unread_now(const Json& current, const std::string& label) {
  // The first part naming the label decides. "RAM 2" falls under the prefix "RAM ", "Memoria RAM"
  // matches only as a whole, and "VRAM" is a label of the graphics card.
  for (const ReadPart& part : kReadParts) {
    const bool names = std::any_of(part.labels.begin(), part.labels.end(), [&](std::string_view name) {
      return name.ends_with(' ') ? label.starts_with(name) : label == name;
    });
    // Asked of the whole part: if the card's name was read but its VRAM was not, the missing VRAM
    // row is still reported as gone.
    if (names) return !part.read(current);
  }
  // Labels outside the table, such as the board's or an executable's, get no such excuse: their
  // absence is a change.
  return false;
}

// The pointer goes into `rows` and holds only while that vector is unchanged; hardware_changes
// keeps both lists const.
const SummaryRow* find_row(const std::vector<SummaryRow>& rows, const std::string& label) {
  const auto found =
      std::find_if(rows.begin(), rows.end(), [&](const SummaryRow& row) { return row.label == label; });
  return found == rows.end() ? nullptr : &*found;
}

}  // namespace

Json or_empty_object(const Json& value) { return base::json_truthy(value) ? value : Json::object(); }

void set_summary_row(std::vector<SummaryRow>& rows, std::string_view label, const Json& value) {
  // Only these three blanks are dropped; 0 and false still make a row. A dropped value leaves an
  // earlier row with the same label as it was.
  if (value.is_null()) return;
  if (value.is_string() && value.get_ref<const std::string&>().empty()) return;
  if (value.is_array() && value.empty()) return;
  Json text = common::shown_value(value);
  // A repeated label keeps its first position and takes the latest text, so two list entries with
  // the same name end up as one row.
  for (SummaryRow& row : rows) {
    if (row.label == label) {
      row.text = std::move(text);
      return;
    }
  }
  rows.push_back({std::string(label), std::move(text)});
}

std::string join_present(std::string_view separator, const std::vector<Json>& values) {
  std::string out;
  bool first = true;
  for (const Json& value : values) {
    // Drops 0 and false too, unlike set_summary_row. With nothing truthy the result is "", which
    // set_summary_row then skips.
    if (!base::json_truthy(value)) continue;
    if (!first) out += separator;
    out += common::shown_value(value);
    first = false;
  }
  return out;
}

std::vector<SummaryRow> system_summary(const Json& profile) {
  std::vector<SummaryRow> rows;
  // This order is also the order in which hardware_changes lists its entries.
  add_main_rows(rows, profile);
  add_list_rows(rows, profile);
  return rows;
}

Json hardware_changes(const Json& previous, const Json& current) {
  const std::vector<SummaryRow> old_rows = system_summary(previous);
  const std::vector<SummaryRow> new_rows = system_summary(current);
  std::vector<std::string> labels;
  // Old labels come first in their order, then those only the new list has: A, B against B, C
  // gives A, B, C.
  for (const auto* rows : {&old_rows, &new_rows}) {
    for (const SummaryRow& row : *rows) {
      if (std::find(labels.begin(), labels.end(), row.label) == labels.end()) labels.push_back(row.label);
    }
  }
  Json changes = Json::array();
  for (const std::string& label : labels) {
    const SummaryRow* old_row = find_row(old_rows, label);
    const SummaryRow* new_row = find_row(new_rows, label);
    if (old_row && new_row && old_row->text == new_row->text) continue;
    // Only a vanished row can be excused, and only the newer profile is asked; a row present in
    // both with different text is always a change.
    if (!new_row && unread_now(current, label)) continue;
    Json change = Json::object();
    change["what"] = label;
    change["old"] = old_row ? old_row->text : Json(std::string(kNoOldRow));
    change["new"] = new_row ? new_row->text : Json(std::string(kNoNewRow));
    changes.push_back(std::move(change));
  }
  return changes;
}

}  // namespace vq::hardware
