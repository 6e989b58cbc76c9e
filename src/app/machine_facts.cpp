#include "app/machine_facts.h"

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/folder_listing.h"
#include "core/own_process.h"
#include "core/registry.h"
#include "sys/displays.h"
#include "sys/registry_query.h"

namespace vq::app {
namespace {

constexpr std::string_view kProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

std::vector<std::string> tool_names(const std::filesystem::path& tools) {
  std::vector<std::string> names;
  core::FolderCursor cursor(tools);
  while (auto name = cursor.next()) names.push_back(std::move(*name));
  return names;
}

}  // namespace

std::string collapse_white_space(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char32_t c : base::decode_utf8(base::trim_white_space(text))) {
    if (base::is_white_space(c)) {
      blank = true;
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    base::append_utf8(out, c);
  }
  return out;
}

std::optional<std::uint64_t> clock_of_raw(std::string_view bytes) {
  if (bytes.size() != 4 && bytes.size() != 8) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

std::optional<std::string> choose_presentmon(const std::vector<std::string>& names) {
  const auto first_where = [&](auto wanted) -> std::optional<std::string> {
    for (const std::string& name : names) {
      if (wanted(base::ascii_lower(name))) return name;
    }
    return std::nullopt;
  };
  if (auto exact = first_where([](const std::string& n) { return n == "presentmon.exe"; })) return exact;
  const auto build = [](const std::string& n) { return n.starts_with("presentmon") && n.ends_with(".exe"); };
  if (auto x64 =
          first_where([&](const std::string& n) { return build(n) && n.find("x64") != std::string::npos; })) {
    return x64;
  }
  return first_where(build);
}

std::optional<double> primary_max_hz(const base::Json& displays) {
  if (!displays.is_array()) return std::nullopt;
  for (const base::Json& display : displays) {
    if (base::json_bool(base::json_member(display, "primary")) == true) {
      return base::json_double(base::json_member(display, "max_hz"));
    }
  }
  return std::nullopt;
}

MachineFacts read_machine_facts(const std::filesystem::path& program_dir) {
  MachineFacts facts;
  const core::RegOpenResult processor = core::reg_open("HKLM", kProcessorKey, core::kRegRead);
  if (processor.key.valid()) {
    facts.cpu_name =
        collapse_white_space(sys::reg_query_string(processor.key, "ProcessorNameString").value_or(""));
    if (const auto raw = sys::reg_query_raw(processor.key, "~MHz")) facts.cpu_mhz = clock_of_raw(raw->bytes);
  }
  for (const sys::DisplayInfo& display : sys::list_displays())
    facts.displays.push_back(sys::display_json(display));
  facts.max_hz = primary_max_hz(facts.displays);
  const std::filesystem::path tools = program_dir / "tools";
  if (const auto name = choose_presentmon(tool_names(tools))) {
    facts.presentmon_path = base::path_to_utf8(tools / base::path_from_utf8(*name));
  }
  facts.admin = core::has_admin_rights();
  return facts;
}

}  // namespace vq::app
