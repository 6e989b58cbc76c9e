/*
 * Walks the sensor tree depth first, parent before children, and sorts each sensor with a usable
 * value by its SensorId path into CPU or GPU readings. The recursion shares one LhmReadings, in
 * which the hardware name set at a node stays in force for the sensors below it until another
 * hardware node replaces it, so the order of the walk matters. GPU sensors gather per device in a
 * JSON object, where some keys take the latest value, some keep the first and the load keeps the
 * highest. The ranking key is derived from that object once the walk is done.
 */
#include "sys/lhm_sensors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <tuple>

#include "base/saturate.h"

namespace vq::sys {
namespace {

using base::Json;

struct VendorPath {
  std::string_view marker;
  int code;
};
// The code is the first field ranks_below compares, so it outweighs everything else: an integrated
// AMD GPU still ranks above a discrete Intel one.
constexpr std::array kGpuVendors{
    VendorPath{"/gpu-nvidia/", 3},
    VendorPath{"/gpu-amd/", 2},
    VendorPath{"/gpu-intel/", 1},
};

constexpr std::array<std::string_view, 3> kLoadNames{"GPU Core", "D3D 3D", "GPU"};
constexpr std::array<std::string_view, 5> kPowerNames{"GPU PPT", "GPU SoC", "GPU Core", "GPU Power",
                                                      "GPU Package"};
constexpr std::array<std::string_view, 2> kVramUsedNames{"GPU Memory Used", "D3D Dedicated Memory Used"};
constexpr std::array<std::string_view, 2> kVramTotalNames{"GPU Memory Total", "D3D Dedicated Memory Total"};

template <std::size_t N>
bool is_one_of(std::string_view text, const std::array<std::string_view, N>& names) {
  for (std::string_view name : names) {
    if (text == name) return true;
  }
  return false;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The view points into the node's own string and must not outlive the tree. A missing member and
// one that is not text both give an empty view.
std::string_view text_member(const Json& node, const char* key) {
  if (!node.is_object()) return {};
  const auto it = node.find(key);
  if (it == node.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

// A SensorId of null counts as none, so such a node can still be taken for hardware.
bool has_sensor_id(const Json& node) {
  if (!node.is_object()) return false;
  const auto it = node.find("SensorId");
  return it != node.end() && !it->is_null();
}

const Json* children_of(const Json& node) {
  if (!node.is_object()) return nullptr;
  const auto it = node.find("Children");
  if (it == node.end() || !it->is_array()) return nullptr;
  return &*it;
}

// A hardware node names the sensors below it; a group whose children are all sensors does not.
void apply_hardware_name(const Json& node, LhmReadings& readings) {
  if (has_sensor_id(node)) return;
  const Json* children = children_of(node);
  if (children == nullptr || children->empty()) return;
  for (const Json& child : *children) {
    // One child without a SensorId is enough. A GPU node holding the groups "Temperatures" and
    // "Load" sets the name; "Load" itself, whose children are all sensors, leaves it alone. Nested
    // hardware overwrites the name of its parent.
    if (!has_sensor_id(child)) {
      readings.hardware_name = std::string(text_member(node, "Text"));
      return;
    }
  }
}

void read_cpu_sensor(std::string_view id, std::string_view text, double value, LhmReadings& readings) {
  if (contains(id, "/temperature/")) {
    readings.cpu_temps.emplace_back(std::string(text), value);
  } else if (contains(id, "/power/")) {
    if (text == "CPU Package" || text == "Package") readings.cpu_package_power = value;
  } else if (contains(id, "/clock/")) {
    if (text.size() > 5 && text.starts_with("Core #")) readings.core_clocks.push_back(value);
  }
}

// The name is taken only when the path key is new, while the walk is still below that hardware.
// The reference points into the vector and is good only until the next GPU is added.
LhmGpu& gpu_of(std::string path_key, int vendor_code, LhmReadings& readings) {
  for (LhmGpu& gpu : readings.gpus) {
    if (gpu.path_key == path_key) return gpu;
  }
  LhmGpu& gpu = readings.gpus.emplace_back();
  gpu.path_key = std::move(path_key);
  gpu.vendor_code = vendor_code;
  gpu.sensors["name"] = readings.hardware_name;
  return gpu;
}

// A leading slash yields an empty first part: "/gpu-nvidia/0/load/1" becomes "", "gpu-nvidia",
// "0", "load", "1".
std::vector<std::string_view> split_path(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

void set_reading(Json& sensors, const char* key, double value) { sensors[key] = base::json_number(value); }

// The first sensor met wins. A key that is present with a null value also counts as set.
void set_reading_once(Json& sensors, const char* key, double value) {
  if (!sensors.contains(key)) set_reading(sensors, key, value);
}

// Several load sensors feed one figure, and the busiest counts: 12, 40 and 7 leave 40. NaN is
// turned away first, because std::max(value, current) would return it and lose the maximum so far.
// A null or missing reading starts from 0, so util is never negative.
void raise_util(Json& sensors, double value) {
  if (std::isnan(value)) return;
  const auto it = sensors.find("util");
  const double current = it != sensors.end() && it->is_number() ? it->get<double>() : 0.0;
  set_reading(sensors, "util", std::max(value, current));
}

void read_gpu_sensor(std::string_view type, std::string_view text, double value, Json& sensors) {
  const std::string lower = lower_ascii(text);
  if (type == "load") {
    if (is_one_of(text, kLoadNames)) raise_util(sensors, value);
  } else if (type == "clock") {
    // Clocks overwrite, so with two sensors of the same name the later one stays, unlike power and
    // temperature below.
    if (text == "GPU Core") set_reading(sensors, "clock", value);
    if (text == "GPU Memory") set_reading(sensors, "mem_clock", value);
  } else if (type == "power") {
    if (is_one_of(text, kPowerNames)) set_reading_once(sensors, "power", value);
  } else if (type == "control") {
    if (contains(lower, "fan")) set_reading(sensors, "fan", value);
  } else if (type == "temperature") {
    // Tested before "core", so a name with both words is a hotspot and cannot take the place of
    // the core temperature.
    if (contains(lower, "hot spot")) {
      set_reading(sensors, "hotspot", value);
    } else if (contains(lower, "core") || text == "GPU") {
      set_reading_once(sensors, "temp", value);
    }
  } else if (type == "data" || type == "smalldata") {
    if (is_one_of(text, kVramUsedNames)) set_reading_once(sensors, "vram_used_mb", value);
    if (is_one_of(text, kVramTotalNames)) set_reading_once(sensors, "vram_total_mb", value);
  }
}

void read_sensor(const Json& node, LhmReadings& readings) {
  const std::string_view id = text_member(node, "SensorId");
  if (id.empty()) return;
  const auto value_it = node.find("Value");
  if (value_it == node.end()) return;
  const std::optional<double> value = lhm_sensor_value(*value_it);
  if (!value) return;
  const std::string_view text = text_member(node, "Text");

  // CPU paths end here even when read_cpu_sensor keeps nothing, so they never reach the GPU
  // markers.
  if (contains(id, "/amdcpu/") || contains(id, "/intelcpu/")) {
    read_cpu_sensor(id, text, *value, readings);
    return;
  }
  for (const VendorPath& vendor : kGpuVendors) {
    if (!contains(id, vendor.marker)) continue;
    const std::vector<std::string_view> parts = split_path(id);
    // The type is the fourth part, so a shorter path has nothing to dispatch on. For
    // "/gpu-nvidia/0/load/1" the key is "/gpu-nvidia/0" and the type "load".
    if (parts.size() < 4) return;
    std::string path_key = fmt::format("{}/{}/{}", parts[0], parts[1], parts[2]);
    LhmGpu& gpu = gpu_of(std::move(path_key), vendor.code, readings);
    read_gpu_sensor(parts[3], text, *value, gpu.sensors);
    return;
  }
}

// Takes the first run of digits, dots and commas, with a minus sign allowed only in front, and
// ignores the text around it.
std::optional<double> number_in_text(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] != '-' && !(text[start] >= '0' && text[start] <= '9')) ++start;
  if (start == text.size()) return std::nullopt;
  std::size_t end = start + 1;
  while (end < text.size() &&
         ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == ',')) {
    ++end;
  }
  std::string run(text.substr(start, end - start));

  const std::size_t last_dot = run.rfind('.');
  const std::size_t last_comma = run.rfind(',');
  // With both marks present, the later one is the decimal mark and the other only groups digits:
  // "1,234.5" and "1.234,5" both end as "1234.5". A mark that appears alone is read as the decimal
  // mark, so "45,5" gives 45.5.
  if (last_dot != std::string::npos && last_comma != std::string::npos) {
    const char grouping = last_dot > last_comma ? ',' : '.';
    std::erase(run, grouping);
  }
  std::replace(run.begin(), run.end(), ',', '.');

  double value = 0;
  const auto [end_ptr, error] = std::from_chars(run.data(), run.data() + run.size(), value);
  // The whole run must parse; "1.2.3" gives nothing rather than 1.2.
  if (error != std::errc() || end_ptr != run.data() + run.size()) return std::nullopt;
  return value;
}

// A missing or null reading counts as 0, which puts the GPU at the low end of that field.
double sensor_number(const Json& sensors, const char* key) {
  const auto it = sensors.find(key);
  return it != sensors.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

std::optional<double> lhm_sensor_value(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return number_in_text(value.get_ref<const std::string&>());
  return std::nullopt;
}

// The name has to be set before the children are visited, since gpu_of copies it when it meets the
// first sensor of a GPU.
void lhm_read(const Json& node, LhmReadings& readings) {
  apply_hardware_name(node, readings);
  if (node.is_object()) read_sensor(node, readings);
  if (const Json* children = children_of(node)) {
    for (const Json& child : *children) lhm_read(child, readings);
  }
}

bool is_discrete_gpu_name(std::string_view name) {
  const std::string lower = lower_ascii(name);
  constexpr std::array<std::string_view, 4> kIntegrated{"radeon(tm) graphics", "radeon graphics", "uhd",
                                                        "iris"};
  for (std::string_view marker : kIntegrated) {
    if (contains(lower, marker)) return false;
  }
  // "Vega 8 Graphics" is built in, while "RX Vega 56" lacks the second word and is a card. Names
  // that match no marker, an empty one included, count as discrete.
  if (contains(lower, "vega ")) return !contains(lower, " graphics");
  return true;
}

LhmGpuKey lhm_gpu_identity(const LhmGpu& gpu) {
  LhmGpuKey key;
  key.vendor_code = gpu.vendor_code;
  key.discrete = is_discrete_gpu_name(text_member(gpu.sensors, "name"));
  // Tenths held as integers keep one decimal and compare exactly: a load of 45.5 becomes 455.
  key.vram_total_x10 = base::saturate_to_i64(sensor_number(gpu.sensors, "vram_total_mb") * 10.0);
  key.util_x10 = base::saturate_to_i64(sensor_number(gpu.sensors, "util") * 10.0);
  // Points at the caller's object, so the key is usable only while the vector holding that GPU is
  // neither changed nor destroyed.
  key.gpu = &gpu;
  return key;
}

// std::tie compares field by field and stops at the first difference. False sorts before true, so
// within one vendor a discrete GPU beats an integrated one whatever their memory. With all four
// fields equal, neither ranks below the other.
bool ranks_below(const LhmGpuKey& a, const LhmGpuKey& b) {
  return std::tie(a.vendor_code, a.discrete, a.vram_total_x10, a.util_x10) <
         std::tie(b.vendor_code, b.discrete, b.vram_total_x10, b.util_x10);
}

}  // namespace vq::sys
