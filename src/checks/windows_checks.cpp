#include "checks/windows_checks.h"

#include <fmt/format.h>

#include "base/counted_text.h"
#include "base/json_lookup.h"
#include "base/text_lines.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "common/check_rows.h"

namespace vq::checks {

namespace {

using common::CheckStatus;

constexpr std::uint64_t kOptimisedReserve = 10;
constexpr std::uint64_t kNoThrottling = 4294967295;
constexpr std::uint64_t kGamesGpuPriority = 8;
constexpr std::uint64_t kGamesPriority = 6;
constexpr std::uint64_t kVbsRunning = 2;
constexpr std::uint64_t kHvciService = 2;
constexpr std::uint64_t kMpoOffTestMode = 5;

constexpr std::string_view kGreenAcceleration =
    "Con la aceleración activada, esta app usa la tarjeta de video aunque esté en segundo plano y le quita "
    "tiempo "
    "al juego.";
constexpr std::string_view kEdgeAcceleration =
    "Las apps de la Suite VQ (por ejemplo, los videos de VQ Brovik) se muestran con Microsoft Edge: con la "
    "aceleración por hardware apagada, los videos no se ven. Por eso VQ Control la deja encendida.";

constexpr std::string_view kMpoDetail =
    "Cambio manual: «Optimizar» no lo toca. El MPO (Multiplane Overlay) hace que Windows muestre el juego y "
    "las "
    "demás ventanas en capas separadas. Apagarlo ayuda con dos o más monitores cuando hay tirones, parpadeos "
    "o "
    "pantalla negra mientras en el otro monitor se reproduce un video, el navegador, Discord o TikTok LIVE "
    "Studio; con monitores de distinta frecuencia de refresco; o en modo ventana sin bordes cuando Alt+Tab o "
    "abrir overlays parpadea. No se recomienda en pantalla completa exclusiva con un solo monitor y sin esos "
    "síntomas. Su costo: el contenido en ventana pasa por el compositor de Windows y puede sumar un cuadro "
    "de "
    "retraso, y los videos usan un poco más la tarjeta gráfica. No corrige tirones de CPU, de shaders ni de "
    "texturas (mira la fila «Tirones (stuttering)»). Hay que reiniciar la PC. «Encender MPO (de fábrica)» "
    "vuelve a lo que "
    "Windows trae de fábrica.";
constexpr std::string_view kMpoCredit = "Aportación de Tomblen";

constexpr std::string_view kVbsDetail =
    "La seguridad basada en virtualización puede costar alrededor de 5–10 % de FPS cuando el juego depende "
    "del "
    "procesador. Sigue en marcha aunque la integridad de memoria esté apagada si están activados Hyper-V, "
    "WSL, "
    "la Plataforma de máquina virtual o la Plataforma del hipervisor de Windows. Si no usas Docker, WSL ni "
    "máquinas virtuales, desmárcalos en «Características de Windows» y reinicia. No es requisito de VQ y no "
    "baja "
    "la calificación.";
constexpr std::string_view kHypervisorDetail =
    "Windows corre sobre su hipervisor aunque la VBS esté apagada. Lo encienden Hyper-V, WSL 2, la "
    "Plataforma de "
    "máquina virtual, el Espacio aislado de Windows o los emuladores de Android. Suma un poco de latencia y "
    "puede bajar el 1% low. Si no usas ninguno, desmárcalos en «Características de Windows» y reinicia. No "
    "es "
    "requisito de VQ.";

// Two blanks become one, as a note that is empty leaves them.
std::string single_spaced(std::string text) {
  for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
  return text;
}

bool is_number(const RegRead& value, std::uint64_t wanted) { return reg_number(value) == wanted; }

// ASCII case ignored over exactly the wanted text's length.
bool text_is(const RegRead& value, std::string_view wanted) {
  const auto text = reg_text(value);
  return text && base::ascii_lower(*text) == base::ascii_lower(wanted);
}

// A text that is missing or not text, or equal to "0" once trimmed.
bool zero_or_missing(const RegRead& value) {
  const auto text = reg_text(value);
  return !text || base::trim_white_space(*text) == "0";
}

base::Json windows_row(std::string_view id, std::string_view name, CheckStatus status, base::Json value,
                       base::Json rec, std::string_view detail, base::Json action = nullptr) {
  return common::make_check_row(id, kCatWindows, name, status, std::move(value), std::move(rec), detail,
                                std::move(action));
}

}  // namespace

const std::array<AccelerationApp, 5> kAccelerationApps{
    AccelerationApp{
        "hwacc_discord", "Discord", "Discord.exe",
        "Si transmites con «Go Live» de Discord, la transmisión usará el procesador en vez de la tarjeta."},
    AccelerationApp{"hwacc_chrome", "Google Chrome", "chrome.exe",
                    "Los videos en el navegador usarán el procesador."},
    AccelerationApp{
        "hwacc_edge", "Microsoft Edge", "msedge.exe",
        "Los videos en el navegador usarán el procesador. Se aplica como directiva de Windows: no hace "
        "falta cerrar Edge (toma efecto al reiniciarlo) y Edge mostrará «Administrado por tu "
        "organización»."},
    AccelerationApp{"hwacc_brave", "Brave", "brave.exe", "Los videos en el navegador usarán el procesador."},
    AccelerationApp{"hwacc_spotify", "Spotify", "Spotify.exe", ""},
};

base::Json game_mode_row(const RegRead& auto_game_mode) {
  if (is_number(auto_game_mode, 0)) {
    return windows_row("game_mode", "Modo de juego", CheckStatus::red, "Desactivado", "Activado",
                       "Prioriza el juego y evita que Windows Update instale drivers mientras juegas.",
                       common::make_fix_action("Activar", "¿Activar el Modo de juego de Windows?", false));
  }
  return windows_row("game_mode", "Modo de juego", CheckStatus::green, "Activado", "Activado",
                     "Prioriza el juego frente a tareas en segundo plano.");
}

base::Json game_dvr_row(const RegRead& historical, const RegRead& app_capture, const RegRead& game_dvr) {
  const base::Json fix = common::make_fix_action(
      "Desactivar", "¿Desactivar las capturas de Xbox Game Bar? (OBS no se ve afectado)", false);
  if (is_number(historical, 1)) {
    return windows_row("game_dvr", "Grabación en segundo plano (Game Bar)", CheckStatus::red,
                       "Grabando siempre", "Desactivada",
                       "Graba los últimos minutos todo el tiempo: consume GPU/disco. Para streams usa OBS.",
                       fix);
  }
  if (is_number(app_capture, 1) || is_number(game_dvr, 1)) {
    return windows_row(
        "game_dvr", "Capturas de Game Bar", CheckStatus::yellow, "Habilitadas", "Desactivadas",
        "Si no grabas con Game Bar, desactivarlo quita un hook de captura. OBS no se ve afectado.", fix);
  }
  return windows_row("game_dvr", "Capturas de Game Bar", CheckStatus::green, "Desactivadas", "Desactivadas",
                     "");
}

std::optional<bool> app_acceleration_on(std::string_view id, std::string_view settings) {
  if (id == "hwacc_spotify") {
    for (const std::string_view line : base::lines_of(settings)) {
      if (base::trim_white_space(line) == "ui.hardware_acceleration=false") return false;
    }
    return true;
  }
  const auto parsed = base::parse_json(settings);
  if (!parsed) return std::nullopt;
  const base::Json* flag =
      id == "hwacc_discord"
          ? base::json_member(*parsed, "enableHardwareAcceleration")
          : base::json_member(base::json_member(*parsed, "hardware_acceleration_mode"), "enabled");
  return base::json_bool(flag).value_or(true);
}

base::Json app_acceleration_row(const AccelerationApp& app, bool on) {
  const std::string name = fmt::format("Aceleración por hardware de {}", app.name);
  if (app.id == "hwacc_edge") {
    if (on) {
      return windows_row(app.id, name, CheckStatus::green, "Activada", "Activada", kEdgeAcceleration);
    }
    return windows_row(
        app.id, name, CheckStatus::yellow, "Desactivada", "Activada",
        fmt::format(
            "{} Toma efecto la próxima vez que abras Edge (si sigue en segundo plano, al reiniciar la PC).",
            kEdgeAcceleration),
        common::make_fix_action("Activar", "¿Volver a activar la aceleración por hardware de Microsoft Edge?",
                                false));
  }
  if (!on)
    return windows_row(app.id, name, CheckStatus::green, "Desactivada", "Desactivada", kGreenAcceleration);
  return windows_row(
      app.id, name, CheckStatus::yellow, "Activada", "Desactivada",
      single_spaced(
          fmt::format("{} {} Cierra la app antes de aplicar; toma efecto la próxima vez que la abras.",
                      kGreenAcceleration, app.note)),
      common::make_fix_action(
          "Desactivar",
          fmt::format("¿Desactivar la aceleración por hardware de {}? Ciérrala primero.", app.name), false));
}

base::Json mpo_row(const RegRead& overlay_test_mode, const RegRead& disable_overlays) {
  const bool off = is_number(overlay_test_mode, kMpoOffTestMode) || is_number(disable_overlays, 1);
  const common::MultiItem item =
      off ? common::MultiItem{"mpo_on", "Encender MPO (de fábrica)", ""}
          : common::MultiItem{
                "mpo_off", "Apagar MPO",
                "¿Apagar el MPO? Solo conviene si tienes los síntomas que se describen en la fila. Hay "
                "que reiniciar la PC."};
  base::Json row = windows_row("mpo", "MPO (Multiplane Overlay)", CheckStatus::green,
                               off ? "Apagado" : "Encendido (de fábrica)", "Apagarlo solo si te aplica",
                               kMpoDetail, common::make_multi_action(std::span(&item, 1)));
  row["credit"] = std::string(kMpoCredit);
  return row;
}

base::Json mmcss_row(const MmcssFacts& facts) {
  const auto reserve = reg_number(facts.responsiveness);
  const auto gpu = reg_number(facts.gpu_priority);
  const auto priority = reg_number(facts.priority);
  std::vector<std::string> pending;
  if (!reserve || *reserve > kOptimisedReserve)
    pending.push_back(fmt::format("reserva {} % → 10 %", reserve.value_or(20)));
  if (!is_number(facts.throttling, kNoThrottling))
    pending.emplace_back("estrangulamiento de red → desactivado");
  if (gpu != kGamesGpuPriority) pending.push_back(fmt::format("GPU Priority {} → 8", gpu.value_or(0)));
  if (!priority || *priority < kGamesPriority)
    pending.push_back(fmt::format("Priority {} → 6", priority.value_or(2)));
  if (!text_is(facts.scheduling, "High")) pending.emplace_back("Scheduling → High");
  if (!text_is(facts.sfio, "High")) pending.emplace_back("SFIO → High");
  constexpr std::string_view kName = "Perfil «Games» de Windows (MMCSS)";
  if (pending.empty()) {
    return windows_row(
        "mmcss", kName, CheckStatus::green, fmt::format("Optimizado (reserva {} %, GPU prio 8)", *reserve),
        "Prioridad alta para juegos",
        "El planificador multimedia de Windows ya da prioridad alta de CPU, GPU y disco a tus juegos "
        "(dejando 10 % para audio/stream).");
  }
  return windows_row(
      "mmcss", kName, CheckStatus::yellow,
      fmt::format("De fábrica ({})",
                  base::counted_text(pending.size(), "1 ajuste por mejorar", "{} ajustes por mejorar")),
      "Prioridad alta para juegos",
      fmt::format(
          "Windows reserva por defecto 20 % del procesador para segundo plano y deja el perfil Games en "
          "prioridad media. Por ajustar: {}. No afecta descargas ni apps de transmisión.",
          fmt::join(pending, " · ")),
      common::make_fix_action(
          "Optimizar MMCSS",
          "¿Optimizar el perfil «Games» de Windows (MMCSS)? Se guarda respaldo para deshacer.", false));
}

base::Json usb_suspend_row(const PlanSetting& setting) {
  constexpr std::string_view kName = "Suspensión selectiva de USB";
  if (setting.read == PlanSetting::Read::failed) {
    return windows_row("usb_suspend", kName, CheckStatus::gray, "No se pudo leer", "Desactivada",
                       kPlanSettingUnread);
  }
  if (setting.read == PlanSetting::Read::not_in_plan) {
    return windows_row("usb_suspend", kName, CheckStatus::gray, "No disponible en este plan", "Desactivada",
                       "El plan de energía actual no expone este ajuste.");
  }
  if (setting.ac != 0) {
    return windows_row(
        "usb_suspend", kName, CheckStatus::yellow, "Activada", "Desactivada",
        "Windows puede poner a dormir los puertos USB para ahorrar energía, provocando micro-cortes o lag en "
        "mouse/controles de alto polling rate.",
        common::make_fix_action(
            "Desactivar", "¿Desactivar la suspensión selectiva de USB en el plan de energía actual?", false));
  }
  return windows_row(
      "usb_suspend", kName, CheckStatus::green, "Desactivada", "Desactivada",
      "Windows no duerme tus puertos USB: evita micro-cortes o latencia en mouse y controles de "
      "1000–8000 Hz.");
}

base::Json mouse_row(const RegRead& speed, const RegRead& threshold1, const RegRead& threshold2) {
  const auto speed_text = reg_text(speed);
  const bool one_to_one = speed_text && base::trim_white_space(*speed_text) == "0" &&
                          zero_or_missing(threshold1) && zero_or_missing(threshold2);
  constexpr std::string_view kName = "Aceleración del puntero de Windows (movimiento 1:1)";
  if (one_to_one) {
    return windows_row(
        "mouse_raw", kName, CheckStatus::green, "Desactivada (1:1)", "Desactivada (1:1)",
        "«Mejorar la precisión del puntero» está apagado: el cursor en mapa, inventario y menús "
        "responde 1:1 a tu mano sin aceleración.");
  }
  return windows_row(
      "mouse_raw", kName, CheckStatus::yellow, "Con aceleración", "Desactivada (1:1)",
      "Windows trae activado «Mejorar la precisión del puntero», que cambia la distancia del cursor según la "
      "velocidad de tu mano. Apagarlo deja respuesta 1:1 exacta.",
      common::make_fix_action(
          "Dejar mouse 1:1",
          "¿Apagar la aceleración del puntero de Windows («Mejorar la precisión del puntero») "
          "para movimiento 1:1? Aplica al iniciar sesión o reconectar el mouse.",
          false));
}

base::Json transparency_row(const RegRead& enable_transparency) {
  constexpr std::string_view kName = "Efectos de transparencia de Windows";
  if (is_number(enable_transparency, 0)) {
    return windows_row(
        "win_transp", kName, CheckStatus::green, "Desactivados", "Desactivados",
        "Sin desenfoque acrílico en barras y ventanas de fondo: menos carga de composición en DWM.");
  }
  return windows_row(
      "win_transp", kName, CheckStatus::yellow, "Activados", "Desactivados",
      "El efecto translúcido de la barra de tareas y ventanas abiertas en otro monitor consume "
      "composición en la GPU (DWM). Apagarlo libera ese margen.",
      common::make_fix_action("Apagar transparencias", "¿Desactivar los efectos de transparencia de Windows?",
                              false));
}

base::Json defender_row(const std::optional<DefenderState>& state) {
  constexpr std::string_view kName = "Exclusión de shaders y juego en Windows Defender";
  constexpr std::string_view kDoneRec = "Carpetas de juego y shaders excluidas";
  if (!state) {
    return windows_row(
        "defender_excl", kName, CheckStatus::gray, "No se pudo leer (¿otro antivirus activo?)", kDoneRec,
        "Windows Defender no respondió (puede estar desactivado o administrado por otro antivirus).");
  }
  if (state->wanted.empty()) {
    return windows_row("defender_excl", kName, CheckStatus::gray, "Sin carpetas detectadas", kDoneRec,
                       "No se encontraron carpetas del juego ni cachés de shaders todavía.");
  }
  if (!state->missing.empty()) {
    std::vector<std::string> shown;
    for (const std::string& folder : state->missing) {
      const std::size_t slash = folder.rfind('\\');
      shown.push_back(slash == std::string::npos ? folder : folder.substr(slash + 1));
    }
    return windows_row(
        "defender_excl", kName, CheckStatus::yellow,
        base::counted_text(state->missing.size(), "Falta 1 carpeta", "Faltan {} carpetas"),
        "Excluir juego y caché de shaders",
        fmt::format(
            "MW4 escribe y lee gigabytes de caché de shaders; si Windows Defender las escanea en vivo mete "
            "tirones de 30–100 ms. Por excluir: {}. Solo se excluyen esas carpetas concretas y se puede "
            "deshacer desde el historial.",
            fmt::join(shown, ", ")),
        common::make_fix_action(
            "Excluir carpetas",
            "¿Agregar exclusiones en Windows Defender solo para la carpeta del juego y las cachés "
            "de shaders (NVIDIA/AMD/DirectX)? Se puede deshacer desde el historial.",
            false));
  }
  return windows_row(
      "defender_excl", kName, CheckStatus::green,
      base::counted_text(state->wanted.size(), "Excluida (1 carpeta)", "Excluidas ({} carpetas)"), kDoneRec,
      "Windows Defender no escanea en tiempo real las carpetas del juego ni las cachés de shaders "
      "(evita tirones al compilar o cargar texturas).");
}

base::Json msi_row(const std::optional<std::vector<MsiDevice>>& read) {
  constexpr std::string_view kName = "Modo MSI (interrupciones de GPU y red)";
  constexpr std::string_view kRec = "Activado en GPU y red";
  if (!read) {
    return common::make_check_row(
        "msi_mode", kCatGraphics, kName, CheckStatus::gray, "No se pudo leer", kRec,
        "Windows no respondió a la consulta de dispositivos PCI (PowerShell); vuelve a analizar para "
        "comprobarlo.");
  }
  const std::vector<MsiDevice>& devices = *read;
  if (devices.empty()) {
    return common::make_check_row(
        "msi_mode", kCatGraphics, kName, CheckStatus::gray, "No disponible", kRec,
        "No se encontraron dispositivos PCI de video o red con soporte MSI expuesto.");
  }
  std::vector<std::string> legacy;
  for (const MsiDevice& device : devices) {
    if (!device.enabled) legacy.push_back(device.label);
  }
  if (!legacy.empty()) {
    const std::string names = fmt::format("{}", fmt::join(legacy, ", "));
    return common::make_check_row(
        "msi_mode", kCatGraphics, kName, CheckStatus::yellow, fmt::format("Apagado en {}", names), kRec,
        fmt::format(
            "Estos dispositivos soportan MSI Mode pero están en interrupciones heredadas: {}. Activar MSI "
            "Mode reduce la latencia de interrupciones y no afecta tu velocidad de internet. Requiere "
            "reiniciar la PC.",
            names),
        common::make_fix_action(
            "Activar MSI Mode",
            "¿Activar MSI Mode en GPU/red? Se guarda respaldo para deshacer. Requiere reiniciar "
            "la PC.",
            true));
  }
  return common::make_check_row(
      "msi_mode", kCatGraphics, kName, CheckStatus::green,
      fmt::format("Activado ({})", base::counted_text(devices.size(), "1 dispositivo", "{} dispositivos")),
      kRec,
      "Tu GPU y adaptador de red ya usan interrupciones modernas MSI (menor latencia de "
      "entrada y mejor 1 % low).");
}

base::Json steam_row() {
  return windows_row(
      "hwacc_steam", "Aceleración por hardware de Steam", CheckStatus::manual, "Revisa en Steam",
      "Desactivada",
      "Steam no guarda este ajuste en un lugar que VQ Control pueda cambiar con seguridad. Hazlo a "
      "mano: Steam → Steam (arriba a la izquierda) → Configuración → Interfaz → desactiva «Activar la "
      "renderización acelerada por GPU en vistas web» → reinicia Steam.");
}

base::Json core_isolation_row(const RegRead& hvci_enabled, const base::Json& probe) {
  bool on = is_number(hvci_enabled, 1);
  if (!on) {
    const base::Json* running = base::json_member(base::json_member(probe, "devguard"), "Running");
    const auto holds_hvci = [](const base::Json& service) {
      return base::json_int(&service) == static_cast<std::int64_t>(kHvciService);
    };
    if (running != nullptr && running->is_array()) {
      on = std::any_of(running->begin(), running->end(), holds_hvci);
    } else if (running != nullptr && !running->is_null()) {
      on = holds_hvci(*running);
    }
  }
  constexpr std::string_view kName = "Aislamiento del núcleo (Integridad de memoria)";
  constexpr std::string_view kRec = "Desactivado (para máximo rendimiento)";
  if (!on) return windows_row("core_isolation", kName, CheckStatus::green, "Desactivado", kRec, "");
  return windows_row(
      "core_isolation", kName, CheckStatus::yellow, "Activado", kRec,
      "Puede costar FPS en algunos juegos. Es una función de seguridad: desactívala solo si aceptas "
      "ese intercambio. No es requisito de VQ.",
      common::make_open_action("Abrir Seguridad de Windows", "coreisolation"));
}

namespace {

// VBS as the probe reports it: nothing when it gives no status.
std::optional<bool> vbs_running(const base::Json& probe) {
  const base::Json* status =
      base::json_member(base::json_member(probe, "devguard"), "VirtualizationBasedSecurityStatus");
  if (status == nullptr || status->is_null()) return std::nullopt;
  return base::json_int(status) == static_cast<std::int64_t>(kVbsRunning);
}

}  // namespace

std::optional<base::Json> vbs_row(const base::Json& probe) {
  const auto running = vbs_running(probe);
  if (!running) return std::nullopt;
  constexpr std::string_view kName = "Seguridad basada en virtualización (VBS)";
  if (!*running) return windows_row("vbs", kName, CheckStatus::green, "Apagada", "Apagada", "");
  return windows_row("vbs", kName, CheckStatus::green, "En ejecución", "Se recomienda apagarla", kVbsDetail,
                     common::make_open_action("Abrir Características de Windows", "features"));
}

std::optional<base::Json> hypervisor_row(const base::Json& probe) {
  const bool present =
      base::json_bool(base::json_member(base::json_member(probe, "cs"), "HypervisorPresent")) == true;
  if (!present || vbs_running(probe) == true) return std::nullopt;
  return windows_row("hypervisor", "Hipervisor de Windows (Hyper-V / WSL 2)", CheckStatus::yellow, "Activo",
                     "Apagado si no lo usas", kHypervisorDetail,
                     common::make_open_action("Abrir Características de Windows", "features"));
}

}  // namespace vq::checks
