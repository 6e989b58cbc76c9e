/*
 * Builds the JSON that describes monitors from readings passed in as plain values. devices_reply
 * calls monitor_item for each reading; that copies the EDID facts into an item, and refresh_range
 * then works from this same item, so the facts must be in place first. The resulting range text
 * and the HDR state choose the Spanish tips shown to the player. No state is shared apart from one
 * pattern, built once and then only read.
 */
#include "hardware/monitor_capabilities.h"

#include <fmt/format.h>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/py_json.h"

namespace vq::hardware {
namespace {

// A declared range counts as variable refresh when it spans at least 30 Hz and starts at 60 Hz or
// lower: 48 to 144 passes, 56 to 75 does not, as it spans only 19.
constexpr double kMinVrrSpanHz = 30;
constexpr double kMaxVrrFloorHz = 60;
constexpr std::string_view kVrrTip =
    "Soporta frecuencia variable ({}): actívala en el panel de NVIDIA (Configurar G-SYNC) o en AMD Software "
    "(FreeSync). Con eso, la recomendación es V-Sync activado en el panel + Reflex en el juego: Reflex "
    "limita "
    "los FPS solo, un poco debajo de tus Hz, sin tearing ni latencia extra.";
constexpr std::string_view kVrrUnnamed = "G-SYNC Compatible / FreeSync";
constexpr std::string_view kNoVrrTip =
    "No se detectó frecuencia variable: deja V-Sync apagado y sin límite de FPS (o uno estable).";
constexpr std::string_view kHdrTip =
    "El HDR de Windows está activado. Si no lo usas a propósito, apágalo (Configuración → Pantalla): en "
    "algunos monitores agrega procesamiento y lava los colores en SDR.";

const base::Pattern& interface_pattern() {
  static const base::Pattern pattern("DISPLAY#([^#]+)#([^#]+)#");
  return pattern;
}

struct RefreshRange {
  base::Json min = nullptr;
  base::Json max = nullptr;
  bool vrr = false;
};

using base::member_or_null;

// A freesync entry wins outright: its first two elements become the limits, and variable refresh
// is on even when they are missing. Otherwise vmin and vmax are the limits, and a truthy hdmi_vrr
// turns it on whatever they say.
RefreshRange refresh_range(const base::Json& item) {
  RefreshRange range;
  const base::Json freesync = member_or_null(item, "freesync");
  if (!freesync.is_null()) {
    const base::Json* min = base::json_element(freesync, 0);
    const base::Json* max = base::json_element(freesync, 1);
    range.min = min ? *min : base::Json(nullptr);
    range.max = max ? *max : base::Json(nullptr);
    range.vrr = true;
    return range;
  }
  range.min = member_or_null(item, "vmin");
  range.max = member_or_null(item, "vmax");
  if (base::json_truthy(member_or_null(item, "hdmi_vrr"))) {
    range.vrr = true;
  } else if (base::json_truthy(range.min) && base::json_truthy(range.max)) {
    const double min = base::json_double(&range.min).value_or(0);
    const double max = base::json_double(&range.max).value_or(0);
    range.vrr = max - min >= kMinVrrSpanHz && min <= kMaxVrrFloorHz;
  }
  return range;
}

base::Json tips_of(bool vrr, const base::Json& range_text, const base::Json& hdr_on) {
  base::Json tips = base::Json::array();
  if (vrr) {
    const std::string named =
        range_text.is_string() ? range_text.get<std::string>() : std::string(kVrrUnnamed);
    tips.push_back(fmt::format(fmt::runtime(kVrrTip), named));
  } else {
    tips.push_back(std::string(kNoVrrTip));
  }
  // A null hdr_on, meaning the state is unknown, is not equal to true and so adds no tip.
  if (hdr_on == true) tips.push_back(std::string(kHdrTip));
  return tips;
}

}  // namespace

// Both parts must be non-empty and followed by a "#": "DISPLAY#ABC1234#5&1a2b#{...}" gives
// "ABC1234" and "5&1a2b".
std::optional<std::pair<std::string, std::string>> monitor_registry_ids(std::string_view interface_path) {
  const auto match = interface_pattern().search(interface_path);
  if (!match || match->size() < 3 || !(*match)[1] || !(*match)[2]) return std::nullopt;
  return std::pair{*(*match)[1], *(*match)[2]};
}

bool windows_vrr_enabled(const std::optional<std::string>& settings) {
  return settings && settings->find("VRROptimizeEnable=1") != std::string::npos;
}

base::Json monitor_item(const MonitorReading& monitor, const std::map<std::string, bool>& hdr_by_output) {
  base::Json item = base::Json::object();
  item["device"] = monitor.device;
  item["primary"] = monitor.primary;
  const auto edid_name = base::json_text(base::json_member(monitor.edid, "name"));
  item["name"] = edid_name && !edid_name->empty() ? std::string(*edid_name) : monitor.description;
  if (monitor.edid.is_object()) {
    for (const auto& [key, value] : monitor.edid.items()) {
      // The name was settled above; copying the EDID's own would put an empty one back over the
      // description.
      if (key != "name") item[key] = value;
    }
  }
  const auto hdr = hdr_by_output.find(monitor.device);
  // Null tells a device with no entry in the map apart from one whose HDR is off.
  item["hdr_on"] = hdr == hdr_by_output.end() ? base::Json(nullptr) : base::Json(hdr->second);
  const RefreshRange range = refresh_range(item);
  item["vrr"] = range.vrr;
  // The text and the vrr flag are independent: 56 to 75 gives a text with vrr false, while
  // hdmi_vrr without limits gives vrr true and a null text.
  item["vrr_range"] =
      base::json_truthy(range.min) && base::json_truthy(range.max)
          ? base::Json(fmt::format("{}–{} Hz", base::py_str(range.min), base::py_str(range.max)))
          : base::Json(nullptr);
  item["tips"] = tips_of(range.vrr, item["vrr_range"], item["hdr_on"]);
  return item;
}

base::Json devices_reply(const std::vector<MonitorReading>& monitors,
                         const std::map<std::string, bool>& hdr_by_output, bool windows_vrr) {
  base::Json items = base::Json::array();
  for (const MonitorReading& monitor : monitors) items.push_back(monitor_item(monitor, hdr_by_output));
  base::Json reply = base::Json::object();
  reply["items"] = std::move(items);
  reply["windows_vrr"] = windows_vrr;
  return reply;
}

}  // namespace vq::hardware
