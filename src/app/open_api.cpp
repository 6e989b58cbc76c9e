/*
 * Turns a target sent by the page into one opening action and a JSON answer with `ok` and, on
 * refusal, a message. api_open tries https addresses first, then the table of shell targets, then
 * the names that need steps of their own. Every effect on the PC goes through the OpenIo it is
 * given. Web addresses must pass allowed_web_address before they reach the shell.
 */
#include "app/open_api.h"

#include <fmt/format.h>

#include <array>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::app {
namespace {

struct ShellTarget {
  std::string_view name;
  std::string_view text;  // handed to the shell
};

// Names are compared whole and with case. What reaches the shell is the text of this table, not
// the text of the request, so a new entry needs nothing but a line here.
constexpr std::array kShellTargets{
    ShellTarget{"coreisolation", "windowsdefender://coreisolation"},
    ShellTarget{"display", "ms-settings:display-advanced"},
    ShellTarget{"gaming", "ms-settings:gaming-gamemode"},
    ShellTarget{"graphics", "ms-settings:display-advancedgraphics"},
    ShellTarget{"network", "ms-settings:network-ethernet"},
    ShellTarget{"tpm", "tpm.msc"},
    ShellTarget{"msinfo", "msinfo32.exe"},
    ShellTarget{"pagefile", "SystemPropertiesPerformance.exe"},
    ShellTarget{"nvidia", "nvidiaapp://"},
    ShellTarget{"features", "optionalfeatures.exe"},
    ShellTarget{"msconfig", "msconfig.exe"},
};

// The sites the pages link to: the four board makers whose BIOS pages the guide names (ASUS, MSI,
// Gigabyte, ASRock), AMD's drivers, and the web search that finds what no maker's page gives.
constexpr std::array<std::string_view, 6> kAllowedDomains{"asus.com",   "msi.com", "gigabyte.com",
                                                          "asrock.com", "amd.com", "google.com"};

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kAmdSoftware = "%ProgramFiles%\\AMD\\CNext\\CNext\\RadeonSoftware.exe";
constexpr std::string_view kNvidiaStoreApp =
    "shell:AppsFolder\\NVIDIACorp.NVIDIAControlPanel_56jnhndqsbxj!NVIDIACorp.NVIDIAControlPanel";
constexpr std::string_view kNvidiaPanel =
    "%ProgramFiles%\\NVIDIA Corporation\\Control Panel Client\\nvcplui.exe";
constexpr std::size_t kShutdownTextCharacters = 200;

base::Json reply(bool ok) { return base::Json{{"ok", ok}}; }
base::Json refusal(std::string msg) { return base::Json{{"ok", false}, {"msg", std::move(msg)}}; }

// The unsigned type matters: as a negative char, a byte of 0x80 or more would count as below 0x20.
// Such bytes pass here and are left to the domain comparison.
bool is_unsafe_authority_character(unsigned char c) {
  return c == '@' || c == '\\' || c == ' ' || c == '"' || c == '\'' || c < 0x20 || c == 0x7F;
}

std::optional<std::string> host_of(std::string_view target) {
  std::string_view authority = target.substr(kHttps.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  for (const char c : authority) {
    if (is_unsafe_authority_character(static_cast<unsigned char>(c))) return std::nullopt;
  }
  const std::size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    // Everything after the first colon has to be digits, so "asus.com:" and "asus.com:80:90" are
    // both refused.
    if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    authority = authority.substr(0, colon);
  }
  return base::ascii_lower(authority);
}

base::Json open_web_address(const OpenIo& io, std::string_view target) {
  if (!allowed_web_address(target)) return refusal("Enlace no permitido.");
  if (io.open_url(std::string(target))) return reply(true);
  return refusal("No se pudo abrir el navegador.");
}

base::Json open_amd_software(const OpenIo& io) {
  const std::string program = io.expand_env(kAmdSoftware);
  // A path that cannot be expanded comes back from the machine's expand_env as empty text;
  // file_exists then answers false and nothing is started.
  if (io.file_exists(program) && io.spawn_hidden(program, std::nullopt)) return reply(true);
  return refusal("No se encontró AMD Software: Adrenalin.");
}

// The installed panel first: Explorer starts even when the store app is missing, so trying it first
// would report success with nothing opened.
base::Json open_nvidia_panel(const OpenIo& io) {
  const std::string program = io.expand_env(kNvidiaPanel);
  if (io.file_exists(program) && io.spawn_hidden(program, std::nullopt)) return reply(true);
  if (io.spawn_hidden("explorer.exe", std::string(kNvidiaStoreApp))) return reply(true);
  return refusal("No se encontró el Panel de control de NVIDIA.");
}

base::Json open_settings_folder(const OpenIo& io) {
  // `path` is a view into this object, so `info` has to outlive its last use below.
  const base::Json info = io.analysis_info();
  const std::optional<std::string_view> path =
      base::json_text(base::json_member(base::json_member(info, "gamecfg"), "path"));
  if (!path || path->empty()) return refusal("No se encontró el archivo de configuración.");
  (void)io.spawn_hidden("explorer", fmt::format("/select,{}", *path));
  return reply(true);
}

base::Json open_bf6_folder(const OpenIo& io) {
  const std::optional<std::string> profile = io.find_bf6_profile();
  if (!profile) return refusal("No se encontró el archivo de configuración de Battlefield 6.");
  (void)io.spawn_hidden("explorer", fmt::format("/select,{}", *profile));
  return reply(true);
}

base::Json restart_to_firmware(const OpenIo& io) {
  // The output of the command is shown only when its code is not 0. It is trimmed before it is
  // cut, so blank lines around it do not use up the 200 characters.
  const auto [code, text] = io.restart_to_firmware();
  base::Json answer = reply(code == 0);
  answer["msg"] = code == 0
                      ? std::string("Reiniciando a la BIOS en 5 s…")
                      : fmt::format("No se pudo: {} (requiere administrador y arranque UEFI).",
                                    base::utf8_prefix(base::trim_white_space(text), kShutdownTextCharacters));
  return answer;
}

}  // namespace

bool allowed_web_address(std::string_view target) {
  if (target.size() < kHttps.size() || !target.starts_with(kHttps)) return false;
  const std::optional<std::string> host = host_of(target);
  if (!host) return false;
  for (const std::string_view domain : kAllowedDomains) {
    if (*host == domain) return true;
    if (host->size() > domain.size() && host->ends_with(domain) &&
        (*host)[host->size() - domain.size() - 1] == '.')
      return true;
  }
  return false;
}

base::Json api_open(const OpenIo& io, std::string_view target) {
  // Any https text is settled here, allowed or refused, and is not compared with the names below.
  if (target.size() >= kHttps.size() && target.starts_with(kHttps)) return open_web_address(io, target);
  for (const ShellTarget& shell : kShellTargets) {
    if (target != shell.name) continue;
    if (io.open_url(std::string(shell.text))) return reply(true);
    return refusal(fmt::format("No se pudo abrir {}", shell.text));
  }
  if (target == "lhm") {
    // The operation returns nothing, so the answer says the start was asked for, not that the
    // monitor is running.
    io.start_hardware_monitor();
    return reply(true);
  }
  if (target == "amd") return open_amd_software(io);
  if (target == "nvcp") return open_nvidia_panel(io);
  if (target == "cfgdir") return open_settings_folder(io);
  if (target == "bf6dir") return open_bf6_folder(io);
  if (target == "uefi") return restart_to_firmware(io);
  return refusal("Destino desconocido");
}

}  // namespace vq::app
