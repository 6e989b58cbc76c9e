/*
 * Builds the network rows from values that were read elsewhere: adapter facts as JSON, registry
 * reads, a command's exit code and output, and a power plan setting. Where the input can tell a
 * failed read from a bad value, the failure gets a gray row of its own. The Wi-Fi test serves both
 * the connection type and the link speed rows, and the latter also relies on the parser of speed
 * texts. Suites take two steps: detection turns processes and services into suite names, and a row
 * builder then words the result.
 */
#include "checks/network_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "base/counted_text.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/text_lines.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "common/check_rows.h"

namespace vq::checks {

namespace {

using common::CheckStatus;

// Serves both as the factor from Gbps to Mbps and as the lowest speed that counts as fast.
constexpr double kGigabit = 1000;
// The Start value Windows stores for a disabled service; the lower values leave it able to run.
constexpr std::uint64_t kServiceDisabled = 4;

const base::Pattern& speed_pattern() {
  // Finds the speed anywhere in the text and in either case: "2.5 Gbps" gives "2.5" and "G". Units
  // other than these two do not match.
  static const base::Pattern pattern(R"((?i)([\d.,]+)\s*([GM])bps)");
  return pattern;
}

base::Json net_row(std::string_view id, std::string_view name, CheckStatus status, base::Json value,
                   base::Json rec, std::string_view detail, base::Json action = nullptr) {
  return common::make_check_row(id, kCatNetwork, name, status, std::move(value), std::move(rec), detail,
                                std::move(action));
}

// A missing key and a value that is not text both give "", so callers can search or format the
// result without a check.
std::string text_of(const base::Json& net, std::string_view key) {
  return std::string(base::json_text(base::json_member(net, key)).value_or(""));
}

using base::member_or_null;

}  // namespace

const std::vector<GamerSuite>& gamer_suites() {
  // Process names must be written in lower case here, because they are compared exactly with a
  // list of lower-cased running names. Service names are handed to the lookup as written. The
  // table is built once, so the returned reference stays valid.
  static const std::vector<GamerSuite> suites{
      {"Killer Network / Intelligence",
       {"killercontrolcenter.exe", "killerintelligencecenter.exe", "killernetworkservice.exe", "kndbwm.exe",
        "xtendutilityservice.exe"},
       {"Killer Network Service", "KNDBWM", "xTendUtilityService", "KillerAnalyticsService"}},
      {"ASUS GameFirst",
       {"gamefirstvi.exe", "gamefirstv.exe", "gamefirst_service.exe", "gamefirstservice.exe"},
       {"GameFirst", "GameFirstService", "ASUSGameFirstService"}},
      {"cFosSpeed / MSI LAN Manager", {"cfosspeed.exe", "spd.exe"}, {"cfosspeeds"}},
      {"SmartByte (Dell)",
       {"smartbytenetworkservice.exe", "smartbytetask.exe"},
       {"SmartByte Network Service", "SmartByteTelemetry"}},
  };
  return suites;
}

// The two medium fields are searched as they come, since "802.11" has no letters; the description
// is lower-cased first because adapter makers vary the case. One hit in either place is enough.
bool is_wifi(const base::Json& net) {
  const std::string media = fmt::format("{} {}", text_of(net, "Media"), text_of(net, "Ndis"));
  const std::string description = base::to_lower_utf8(text_of(net, "Desc"));
  return media.find("802.11") != std::string::npos || description.find("wi-fi") != std::string::npos ||
         description.find("wireless") != std::string::npos;
}

base::Json net_type_row(const base::Json& net) {
  // Has to come before the Wi-Fi test: with no adapter facts that test is false, and a missing
  // connection would be shown as a green Ethernet one.
  if (!base::json_truthy(net)) {
    return net_row("net_type", "Conexión a Internet", CheckStatus::gray, "No detectada", "Cable Ethernet",
                   "");
  }
  const std::string name = base::py_str(member_or_null(net, "Name"));
  if (is_wifi(net)) {
    return net_row("net_type", "Tipo de conexión", CheckStatus::red, fmt::format("Wi-Fi ({})", name),
                   "Cable Ethernet",
                   "El Wi-Fi agrega jitter y pérdida de paquetes: en VQ se nota como 'rubber banding'.",
                   common::make_open_action("Abrir Ethernet", "network"));
  }
  return net_row("net_type", "Tipo de conexión", CheckStatus::green, fmt::format("Ethernet ({})", name),
                 "Cable Ethernet", text_of(net, "Desc"));
}

std::optional<double> link_speed_mbps(std::string_view speed) {
  const auto match = speed_pattern().search(speed);
  if (!match) return std::nullopt;
  std::string number = *(*match)[1];
  // from_chars accepts just a point as decimal sign, whatever the locale. "2,5 Gbps" becomes 2.5
  // and then 2500.
  std::replace(number.begin(), number.end(), ',', '.');
  double value = 0;
  const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // has to be checked too: "1.2.3" parses as 1.2 and is rejected here.
  if (error != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  if (*(*match)[2] == "G" || *(*match)[2] == "g") value *= kGigabit;
  // A speed of 0 is treated as no speed, which leaves out the row instead of blaming the cable.
  if (value == 0) return std::nullopt;
  return value;
}

std::optional<base::Json> net_speed_row(const base::Json& net) {
  if (!base::json_truthy(net)) return std::nullopt;
  const auto mbps = link_speed_mbps(text_of(net, "Speed"));
  if (!mbps) return std::nullopt;
  // Wi-Fi passes at any speed, because the advice in the yellow text is about a cable. On
  // Ethernet, 1000 is fast and 100 is not.
  const bool fast = *mbps >= kGigabit || is_wifi(net);
  return net_row("net_speed", "Velocidad del enlace", fast ? CheckStatus::green : CheckStatus::yellow,
                 member_or_null(net, "Speed"), "1 Gbps o más",
                 fast ? "" : "Negoció a 100 Mbps: suele ser cable dañado o Cat5. Cambia el cable.");
}

base::Json nic_tune_row(const std::optional<NicPowerValues>& read) {
  constexpr std::string_view kName = "Ahorro de energía y RSS de la tarjeta de red";
  constexpr std::string_view kRec = "Sin ahorro de energía (EEE) + RSS activo";
  // An empty optional means the query itself failed. It must not be mixed up with a query that
  // worked and found no adapter, which has its own gray row below.
  if (!read) {
    return net_row("nic_tune", kName, CheckStatus::gray, "No se pudo leer",
                   "Sin ahorro de energía + RSS activo",
                   "Windows no respondió a la consulta de adaptadores de red (PowerShell); vuelve a analizar "
                   "para comprobarlo.");
  }
  const NicPowerValues& values = *read;
  if (values.adapters.empty()) {
    return net_row("nic_tune", kName, CheckStatus::gray, "No se detectó adaptador físico activo",
                   "Sin ahorro de energía + RSS activo",
                   "No se encontró un adaptador Ethernet/Wi-Fi físico activo.");
  }
  const std::string adapters = fmt::format("{}", fmt::join(values.adapters, ", "));
  // No pending changes means "optimal" just because the earlier returns have ruled out a failed
  // read and a missing adapter; moved up, this test would turn both green.
  if (values.items.empty()) {
    return net_row(
        "nic_tune", kName, CheckStatus::green, fmt::format("Óptimo ({})", adapters), kRec,
        "Tu adaptador de red ya tiene apagados los ahorros de energía (EEE / Green Ethernet) y RSS activo. "
        "Interrupt Moderation y Offloads no se tocan para no afectar tus descargas.");
  }
  std::vector<std::string> changes;
  for (const NicValueChange& item : values.items) {
    // Each change reads as adapter, setting, current and wanted value, for example "Ethernet: EEE
    // (1 → 0)".
    changes.push_back(fmt::format("{}: {} ({} → {})", item.adapter, item.name, item.current, item.want));
  }
  return net_row(
      "nic_tune", kName, CheckStatus::yellow,
      values.items.size() == 1 ? fmt::format("1 ajuste en {}", adapters)
                               : fmt::format("{} ajustes en {}", values.items.size(), adapters),
      kRec,
      fmt::format(
          "Por ajustar en {}: {}. Apagar EEE/Green Ethernet evita micro-picos de ping sin bajar tu velocidad "
          "de descarga; RSS reparte el tráfico entre núcleos. Nunca tocamos Interrupt Moderation ni los "
          "Offloads.",
          adapters, fmt::join(changes, " · ")),
      common::make_fix_action(
          "Optimizar red",
          "¿Desactivar el ahorro de energía (EEE) y asegurar RSS activo en tu tarjeta de red? No "
          "corta tu conexión ahora (aplica al reconectar o reiniciar) y no toca Interrupt "
          "Moderation ni Offloads.",
          true));
}

base::Json qos_row(int code, std::string_view output) {
  std::vector<std::string> lines;
  // Output is used just when the command succeeded; after a failure the list stays empty and the
  // row is yellow.
  if (code == 0) {
    for (const std::string_view line : base::lines_of(output))
      lines.push_back(base::ascii_lower(base::trim_white_space(line)));
  }
  // All the policies have to be there: with one missing the row is yellow, the same as with none.
  const bool all =
      code == 0 && std::all_of(kGameQosPolicies.begin(), kGameQosPolicies.end(), [&](std::string_view name) {
        // Whole lines are compared, so a longer policy name that merely contains one of ours does
        // not count.
        return std::find(lines.begin(), lines.end(), base::ascii_lower(name)) != lines.end();
      });
  constexpr std::string_view kName = "Prioridad QoS de red para juegos (DSCP 46)";
  constexpr std::string_view kRec = "Activada (DSCP 46 · UDP)";
  if (all) {
    return net_row(
        "qos_dscp", kName, CheckStatus::green, "Activada (DSCP 46 · UDP)", kRec,
        "Los paquetes UDP de Call of Duty / VQ y Battlefield 6 llevan etiqueta DSCP 46 (prioridad máxima). "
        "Los routers compatibles los despachan antes que descargas o streams.");
  }
  return net_row(
      "qos_dscp", kName, CheckStatus::yellow, "Sin política QoS", kRec,
      "Crea una política nativa de Windows (QoS / DSCP 46) para marcar el tráfico UDP del juego como "
      "prioridad alta. En routers compatibles ayuda a que tus disparos pasen antes que descargas o streams; "
      "si tu router la ignora, no afecta nada.",
      common::make_fix_action("Activar QoS (DSCP 46)",
                              "¿Crear políticas QoS de Windows (DSCP 46 · UDP) para Call of Duty / VQ y "
                              "Battlefield 6? Es 100 % reversible desde el Historial.",
                              false));
}

base::Json p2p_row(const RegRead& policy, const RegRead& setting) {
  constexpr std::string_view kName = "Envío P2P de actualizaciones de Windows";
  constexpr std::string_view kRec = "Desactivado (solo descarga)";
  // A 0 in either place is enough for green. A read that gives no number is not equal to 0, so
  // with both values absent the row is yellow.
  if (reg_number(policy) == 0u || reg_number(setting) == 0u) {
    return net_row(
        "wu_p2p", kName, CheckStatus::green, "Desactivado (solo descarga)", kRec,
        "Windows descarga sus actualizaciones directo de Microsoft sin usar tu subida de internet para "
        "enviárselas a otras PCs.");
  }
  return net_row(
      "wu_p2p", kName, CheckStatus::yellow, "Compartiendo en red / internet", kRec,
      "Optimización de distribución de Windows puede usar tu subida para compartir pedazos de "
      "actualizaciones con otros equipos. Apagar el envío P2P protege tu subida y evita picos de ping sin "
      "impedir que Windows se actualice.",
      common::make_fix_action("Apagar envío P2P",
                              "¿Desactivar el envío P2P de actualizaciones de Windows (conservando tus "
                              "descargas normales desde Microsoft)?",
                              false));
}

// Gives each suite at most once, in the order of the table, however many of its processes and
// services are found.
std::vector<std::string> detected_suites(const std::vector<std::string>& running_lower,
                                         const std::function<RegRead(std::string_view service)>& start_type) {
  std::vector<std::string> found;
  for (const GamerSuite& suite : gamer_suites()) {
    const bool running =
        std::any_of(suite.processes.begin(), suite.processes.end(), [&](std::string_view process) {
          // The comparison is exact, so the caller must pass file names in lower case and with
          // their extension, such as "cfosspeed.exe".
          return std::find(running_lower.begin(), running_lower.end(), process) != running_lower.end();
        });
    const bool active =
        running || std::any_of(suite.services.begin(), suite.services.end(), [&](std::string_view service) {
          const auto start = reg_number(start_type(service));
          // A service that gives no number does not count. One with Start 2 or 3 counts even while
          // it is stopped, since it can still be started; 4 does not.
          return start && *start != kServiceDisabled;
        });
    if (active) found.emplace_back(suite.name);
  }
  return found;
}

base::Json bloat_row(const std::vector<std::string>& detected) {
  constexpr std::string_view kName = "Software «gamer» de red (filtros de paquetes)";
  if (detected.empty()) {
    return net_row(
        "net_bloat", kName, CheckStatus::green, "Ninguno detectado", "Sin filtros de terceros",
        "No se detectaron suites de red (Killer, GameFirst, cFosSpeed, SmartByte) metidas entre Windows y tu "
        "tarjeta de red.");
  }
  const std::string names = fmt::format("{}", fmt::join(detected, ", "));
  // Carries no action, unlike the other yellow rows here: turning the suite off or removing it is
  // left to the user, as the text explains.
  return net_row(
      "net_bloat", kName, CheckStatus::yellow, names, "Desactivar priorización o desinstalar",
      fmt::format("Se detectó: {}. Estos programas meten un filtro en el driver de red y suelen causar picos "
                  "de ping, jitter o pérdida de paquetes en juegos UDP. Apaga su función de «Priorización» o "
                  "desinstálalo (deja solo el driver de red de Windows).",
                  names));
}

base::Json wifi_power_row(const PlanSetting& setting) {
  constexpr std::string_view kName = "Ahorro de energía del adaptador Wi-Fi";
  if (setting.read == PlanSetting::Read::failed) {
    return net_row("wifi_power", kName, CheckStatus::gray, "No se pudo leer", "Rendimiento máximo",
                   kPlanSettingUnread);
  }
  // Kept apart from a failed read: here the plan was read and does not have the setting, so there
  // is no value to judge and no fix to offer.
  if (setting.read == PlanSetting::Read::not_in_plan) {
    return net_row("wifi_power", kName, CheckStatus::gray, "No disponible en este plan", "Rendimiento máximo",
                   "El plan de energía actual no expone este ajuste.");
  }
  // The value means something just after the two returns above. It is the plugged-in one, where 0
  // is maximum performance; any other value counts as power saving.
  if (setting.ac == 0) {
    return net_row(
        "wifi_power", kName, CheckStatus::green, "Rendimiento máximo", "Rendimiento máximo",
        "Tu adaptador Wi-Fi no entra en ahorro de energía enchufado: reduce picos de ping cada minuto.");
  }
  return net_row(
      "wifi_power", kName, CheckStatus::yellow, "Con ahorro de energía", "Rendimiento máximo",
      "El ahorro de energía del Wi-Fi provoca picos de ping y micro-cortes periódicos mientras juegas. "
      "Ponerlo en Rendimiento máximo (enchufado) los reduce.",
      common::make_fix_action("Rendimiento máximo",
                              "¿Poner el adaptador Wi-Fi en Rendimiento máximo en el plan de energía actual "
                              "(enchufado)?",
                              false));
}

}  // namespace vq::checks
