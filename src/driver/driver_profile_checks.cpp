/*
 * Reads the driver's global profile setting by setting and turns the readings into check rows with
 * a colour, a shown value, advice and a fix key. Settings that a list of known values can judge
 * are TableRow constants run through RowBuilder::table; the rest have a function of their own that
 * reads one or more settings and calls RowBuilder::item. The rows gather in one shared context, in
 * call order. The facts object goes both ways: monitor rate, Reflex state and GPU score are read
 * from it, and the frame cap and forced V-Sync are written back before the NVIDIA App rows receive
 * it.
 */
#include "driver/driver_profile_checks.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "base/json_tree.h"
#include "base/py_json.h"
#include "driver/dlss_preset_row.h"
#include "driver/driver_check_item.h"
#include "driver/nvidia_app_rows.h"

namespace vq::driver {
namespace {

using base::Json;
using common::CheckStatus;

constexpr CheckStatus G = CheckStatus::green;
constexpr CheckStatus Y = CheckStatus::yellow;
constexpr CheckStatus R = CheckStatus::red;

// The limit itself counts as high end: a score of 55.0 does, 54.9 does not.
constexpr double kHighEndScore = 55.0;
// Share of the monitor's rate below which a cap is reported as a loss: at 240 Hz the line is 216,
// so a cap of 200 is reported and one of 220 is not.
constexpr double kFrameLimitMargin = 0.9;
constexpr std::uint32_t kShaderUnlimited = 0xFFFFFFFF;
constexpr std::uint32_t kMegabytesPerGigabyte = 1024;
constexpr std::uint32_t kVsyncOff = 0x08416747;
// Used twice: as the value assumed when the driver reports none, and as one of the two values that
// do not count as forced V-Sync.
constexpr std::uint32_t kVsyncApplication = 0x60925292;

constexpr std::string_view kScopeNote =
    "Se revisa y se corrige solo la configuración global del driver (NVIDIA App → Gráficos → Configuración "
    "global); "
    "la configuración de programa de Call of Duty no se revisa ni se modifica.";

// How a value the table does not list is shown.
enum class OtherForm { decimal, hex, fixed };

// One known value of a setting with the word and colour it gets. Lists need not cover every value;
// the row's other_ fields take the rest.
struct ValueWord {
  std::uint32_t value;
  std::string_view text;
  CheckStatus status;
};

// A row judged by a list of known values.
struct TableRow {
  // Doubles as the fix key, so it has to match an entry of the driver fix table.
  std::string_view id;
  std::uint32_t setting;
  std::string_view name;
  std::span<const ValueWord> words;
  // Decimal and hex print the unlisted number itself, fixed prints other_text instead.
  OtherForm other;
  std::string_view other_text;  // for OtherForm::fixed
  CheckStatus other_status;
  // Judged like a real reading, through the same word list. The power row uses 5, so an unset
  // value shows "Normal" in yellow.
  std::uint32_t missing;  // the value judged when the driver reports none
  std::string_view rec;
  std::string_view detail;
};

constexpr ValueWord kSmooth[] = {{0, "Desactivado", G}};
// Only leaving the choice to the game is green; a forced mode is yellow even when it favours
// quality.
constexpr ValueWord kSrMode[] = {{0, "Rendimiento", Y},  {1, "Equilibrado", Y},
                                 {2, "Calidad", Y},      {3, "Usar la configuración de la aplicación 3D", G},
                                 {4, "DLAA", Y},         {5, "Ultra rendimiento", Y},
                                 {6, "Personalizado", Y}};
constexpr ValueWord kVrr[] = {{0, "G-SYNC / G-SYNC Compatible", G},
                              {1, "G-SYNC desactivado", Y},
                              {2, "No permitir G-SYNC", Y},
                              {3, "ULMB", Y},
                              {4, "Frecuencia de actualización fija", Y}};
constexpr ValueWord kPower[] = {{0, "Adaptativo", Y},
                                {1, "Preferir rendimiento máximo", G},
                                {2, "Controlado por el driver", Y},
                                {3, "Rendimiento constante preferido", Y},
                                {4, "Preferir consumo mínimo", R},
                                {5, "Normal", Y}};
// Leaving V-Sync to the application is yellow too, because a game could then turn it on.
constexpr ValueWord kVsync[] = {{kVsyncOff, "Desactivado", G},
                                {0x47814940, "Activado", Y},
                                {0x18888888, "Rápida", Y},
                                {0x32610244, "Mitad de la frecuencia", Y},
                                {0x71271021, "Un tercio de la frecuencia", Y},
                                {0x13245256, "Un cuarto de la frecuencia", Y},
                                {kVsyncApplication, "Usar la configuración de la aplicación 3D", Y}};
constexpr ValueWord kRefresh[] = {{1, "La más alta disponible", G}};
constexpr ValueWord kThreaded[] = {{0, "Automático", Y}, {1, "Activado", G}, {2, "Desactivado", R}};
constexpr ValueWord kAa[] = {{0, "Controlado por la aplicación", G},
                             {1, "Anular la configuración de la app", Y},
                             {2, "Mejorar la configuración de la app", Y}};
// Lists only the off state, so any other number falls to the row's fixed text. The feminine copy
// below exists for Spanish agreement with "Oclusión" and "Corrección".
constexpr ValueWord kOffOn[] = {{0, "Desactivado", G}};
constexpr ValueWord kOffOnFeminine[] = {{0, "Desactivada", G}};
// Settings are unsigned 32-bit numbers, so the first entry is how -10 appears.
constexpr ValueWord kTexq[] = {
    {0xFFFFFFF6, "Alta calidad", Y}, {0, "Calidad", Y}, {10, "Rendimiento", Y}, {20, "Alto rendimiento", G}};
constexpr ValueWord kNegLod[] = {{0, "Permitir", G}};
// This list names the bad state, the reverse of the other one-entry lists: 1 is off, and whatever
// is not listed counts as on.
constexpr ValueWord kTrilinear[] = {{1, "Desactivado", Y}};
constexpr ValueWord kAnisoOpt[] = {{1, "Activado", G}};
constexpr ValueWord kVrPre[] = {{0, "Controlado por la aplicación", Y}, {1, "1", G}};
constexpr ValueWord kCuda[] = {{0, "Predeterminado del driver", G}, {1, "Preferir sin respaldo", Y}};
constexpr ValueWord kVkPresent[] = {
    {2, "Automático", G}, {0, "Preferir nativo", Y}, {1, "Preferir en capas sobre DXGI", Y}};
constexpr ValueWord kOglGdi[] = {
    {2, "Automático", G}, {0, "Preferir desactivada", Y}, {1, "Preferir activada", Y}};

// A missing value counts as 0, which is listed as off and green; every other number shows
// "Activado" in yellow.
constexpr TableRow kSmoothRow{
    "nv_smooth",
    0xB0D384C0,
    "Smooth Motion (generación de cuadros del driver)",
    kSmooth,
    OtherForm::fixed,
    "Activado",
    Y,
    0,
    "Desactivado",
    "Smooth Motion inventa cuadros intermedios desde el driver: el contador de FPS sube, "
    "pero cada cuadro real se retiene para generar el de en medio y la respuesta al "
    "control empeora."};
// The Super Resolution quality mode.
constexpr TableRow kSrModeRow{
    "nv_dlss_srmode",
    0x10AFB768,
    "DLSS Override - Super Resolution",
    kSrMode,
    OtherForm::hex,
    "",
    Y,
    3,
    "Usar la configuración de la aplicación 3D",
    "Deja que cada juego use el modo de DLSS configurado en su menú (en vez de forzar "
    "Ultra rendimiento en todos tus juegos y perder nitidez a larga distancia)."};
constexpr TableRow kVrrRow{
    "nv_vrr",
    0x10A879CF,
    "Tecnología del monitor",
    kVrr,
    OtherForm::hex,
    "",
    Y,
    0,
    "G-SYNC Compatible",
    "Con G-SYNC / G-SYNC Compatible el monitor sigue los FPS del juego: sin tearing y sin "
    "latencia extra. Actívalo también en «Configurar G-SYNC» si tu monitor lo soporta."};
constexpr TableRow kPowerRow{
    "nv_power",
    0x1057EB71,
    "Modo de control de energía",
    kPower,
    OtherForm::decimal,
    "",
    Y,
    5,
    "Preferir rendimiento máximo",
    "Mantiene la GPU a su reloj máximo durante el juego: evita bajadas de frecuencia en "
    "escenas ligeras que se notan como tirones y más latencia."};
// An unlisted value is printed in hexadecimal, the form in which these constants are written.
constexpr TableRow kVsyncRow{
    "nv_vsync",
    0x00A879CF,
    "Sincronización vertical",
    kVsync,
    OtherForm::hex,
    "",
    Y,
    kVsyncApplication,
    "Desactivado",
    "Apagada en el driver: ningún juego la puede activar y no añade latencia. Con G-SYNC "
    "Compatible y un tope de FPS debajo de tus Hz no hay tearing."};
// Only 1 is listed, so a missing value, taken as 0, shows "Controlada por la aplicación" in
// yellow.
constexpr TableRow kRefreshRow{
    "nv_refresh",
    0x0064B541,
    "Frecuencia de actualización preferida",
    kRefresh,
    OtherForm::fixed,
    "Controlada por la aplicación",
    Y,
    0,
    "La más alta disponible",
    "Garantiza que el juego use los Hz máximos de tu monitor en pantalla completa."};
// Unset becomes 0 and shows "Automático" in yellow; an unlisted 3 would show as the plain text
// "3".
constexpr TableRow kThreadedRow{
    "nv_threaded",
    0x20C1221E,
    "Optimización de subprocesos",
    kThreaded,
    OtherForm::decimal,
    "",
    Y,
    0,
    "Activado",
    "Deja que el driver reparta su trabajo en varios hilos. Solo cambia algo en juegos "
    "DirectX 11 y OpenGL (VQ es DirectX 12)."};
constexpr TableRow kAaRow{"nv_aa",
                          0x107EFC5B,
                          "Antialiasing - Modo",
                          kAa,
                          OtherForm::decimal,
                          "",
                          Y,
                          0,
                          "Controlado por la aplicación",
                          "Forzar antialiasing desde el driver cuesta FPS y no aplica bien en DirectX 12."};
constexpr TableRow kFxaaRow{
    "nv_fxaa",
    0x1074C972,
    "Antialiasing - FXAA",
    kOffOn,
    OtherForm::fixed,
    "Activado",
    Y,
    0,
    "Desactivado",
    "Suaviza toda la imagen (también el HUD y la mira) y cuesta algo de FPS; DLSS ya hace el "
    "antialiasing."};
constexpr TableRow kTraaRow{"nv_traa",
                            0x10D48A85,
                            "Antialiasing - Transparencia",
                            kOffOn,
                            OtherForm::fixed,
                            "Activado",
                            Y,
                            0,
                            "Desactivado",
                            "Supermuestreo de texturas transparentes: cuesta FPS y en DirectX 12 no aporta."};
constexpr TableRow kMfaaRow{"nv_mfaa",
                            0x0098C1AC,
                            "Multi-Frame Sampled AA (MFAA)",
                            kOffOn,
                            OtherForm::fixed,
                            "Activado",
                            Y,
                            0,
                            "Desactivado",
                            "Solo funciona con MSAA, que VQ no usa: se deja apagado."};
constexpr TableRow kTexqRow{
    "nv_texq",
    0x00CE2691,
    "Filtrado de textura - Calidad",
    kTexq,
    OtherForm::decimal,
    "",
    Y,
    0,
    "Alto rendimiento",
    "Activa automáticamente la optimización trilineal y la de muestras anisotrópicas: algo "
    "más de FPS con una diferencia visual mínima."};
constexpr TableRow kNegLodRow{
    "nv_neglod",
    0x0019BB68,
    "Filtrado de textura - Sesgo LOD negativo",
    kNegLod,
    OtherForm::fixed,
    "Limitar",
    Y,
    0,
    "Permitir",
    "DLSS necesita poder usar sesgo LOD negativo para que las texturas se vean nítidas."};
// The one table row whose unlisted values are green, since its list holds only the off state. A
// missing value becomes 0 and so shows "Activado" in green.
constexpr TableRow kTrilinearRow{
    "nv_trilin",
    0x002ECAF2,
    "Filtrado de textura - Optimización trilineal",
    kTrilinear,
    OtherForm::fixed,
    "Activado",
    G,
    0,
    "Activado",
    "Filtra las texturas con menos trabajo: algo más de FPS con una diferencia visual "
    "mínima."};
// The sense is the reverse of the trilinear row: 1 is on, and a missing value becomes 0 and shows
// "Desactivado" in yellow.
constexpr TableRow kAnisoOptRow{
    "nv_anisoopt",
    0x00E73211,
    "Filtrado de textura - Optimización de muestras anisotrópicas",
    kAnisoOpt,
    OtherForm::fixed,
    "Desactivado",
    Y,
    0,
    "Activado",
    "Usa menos muestras en el filtrado anisotrópico: algo más de FPS con una diferencia "
    "visual mínima (en el juego deja el filtrado de texturas al mínimo)."};
constexpr TableRow kAoRow{
    "nv_ao",
    0x00667329,
    "Oclusión ambiental",
    kOffOnFeminine,
    OtherForm::fixed,
    "Activada",
    Y,
    0,
    "Desactivada",
    "Forzada desde el driver cuesta FPS y en DirectX 12 no aplica; el juego tiene la suya."};
// Missing counts as on.
constexpr TableRow kGammaRow{
    "nv_gamma",
    0x107D639D,
    "Antialiasing - Corrección gamma",
    kOffOnFeminine,
    OtherForm::fixed,
    "Activada",
    Y,
    1,
    "Desactivada",
    "Solo actúa con el antialiasing del driver, que se deja controlado por el juego."};
constexpr TableRow kTripleRow{
    "nv_triple",
    0x20FDD1F9,
    "Búfer triple",
    kOffOn,
    OtherForm::fixed,
    "Activado",
    Y,
    0,
    "Desactivado",
    "Solo afecta a juegos OpenGL con V-Sync; activado añade un cuadro de latencia."};
// A missing value counts as 1 and is green, while an explicit 0 hands the choice to the
// application and is yellow.
constexpr TableRow kVrPreRow{
    "nv_vrpre", 0x10111133, "Cuadros pre-renderizados de realidad virtual", kVrPre, OtherForm::decimal, "", Y,
    1,          "1",        "Solo afecta a juegos de realidad virtual."};
constexpr TableRow kCudaRow{"nv_cuda_sysmem",
                            0x10ECECC9,
                            "CUDA - Política de respaldo de memoria del sistema",
                            kCuda,
                            OtherForm::fixed,
                            "Preferir respaldo",
                            Y,
                            0,
                            "Predeterminado del driver",
                            "No afecta a los juegos; se deja como viene."};
// Automatic is stored as 2, not 0, so the default for a missing value has to be 2 for an untouched
// driver to come out green.
constexpr TableRow kVkPresentRow{"nv_vkpresent",
                                 0x20D690F8,
                                 "Método de presentación Vulkan/OpenGL",
                                 kVkPresent,
                                 OtherForm::fixed,
                                 "Automático",
                                 Y,
                                 2,
                                 "Automático",
                                 "No afecta a VQ (DirectX 12); se deja en automático."};
constexpr TableRow kOglGdiRow{"nv_oglgdi",
                              0x2072C5A3,
                              "Compatibilidad GDI de OpenGL",
                              kOglGdi,
                              OtherForm::fixed,
                              "Automático",
                              Y,
                              2,
                              "Automático",
                              "No afecta a VQ; se deja en automático."};

// Chosen over the next text when facts say Reflex is on. The choice changes the explanation, not
// the colour or the shown value.
constexpr std::string_view kLowLatencyReflexDetail =
    "Con NVIDIA Reflex activo en el juego manda Reflex. En «Activado» (cola de 1 cuadro) queda estable para "
    "otros "
    "juegos DX11 sin provocar los micro-tirones al 99 % de GPU que a veces causa «Ultra».";
constexpr std::string_view kLowLatencyDetail =
    "Deja la cola de pre-renderizado en 1 cuadro sin causar micro-tirones cuando la GPU llega al 99 %. "
    "Dentro de VQ "
    "activa además NVIDIA Reflex en «Activado + Boost».";
constexpr std::string_view kOtherDetail =
    "Image Scaling: Off (DLSS lo hace mejor) · DSR - Factors: Off · Antialiasing - Setting: controlado por "
    "la "
    "aplicación (queda en gris) · CUDA - GPUs: All · OpenGL rendering GPU: tu tarjeta NVIDIA · Virtual "
    "Reality - "
    "Variable Rate Super Sampling: Off. Estos ajustes no se pueden cambiar con seguridad desde fuera de la "
    "NVIDIA "
    "App: compáralos en NVIDIA App → Gráficos → Configuración global (o en el Panel de control de NVIDIA).";

// One read of a setting: the value judged (the row's default when the driver reports none) and its
// source word.
struct Read {
  // Empty when the driver reports nothing, which lets a row tell an unset value from a stored 0;
  // value alone cannot show the difference.
  std::optional<std::uint32_t> found;
  std::uint32_t value;
  std::string source;
};

// Ties reading a setting to adding its row. It keeps references to the driver and the context, so
// both have to outlive it.
class RowBuilder {
 public:
  RowBuilder(DriverSettingsSource& driver, DriverItemContext& context) : driver_(driver), context_(context) {}

  Read read(std::uint32_t setting, std::uint32_t missing) {
    std::optional<sys::DriverReading> reading = driver_.global_setting(setting);
    if (!reading) return Read{std::nullopt, missing, "predeterminado"};
    // Location 0 is shown as the global profile; a value found at any other location is labelled
    // as a default although it was read from the driver.
    return Read{reading->value, reading->value, reading->location == 0 ? "global" : "predeterminado"};
  }

  // The id is passed twice, as row id and as fix key. The source word comes from the given read,
  // so a row built from several settings has to choose which one it reports.
  void item(std::string_view id, std::string_view name, CheckStatus status, std::string value,
            const Read& first, std::string_view rec, std::string detail) {
    nvdrs_check_item(context_, DriverCheckItem{id, name, status, std::move(value), first.source,
                                               std::string(rec), std::move(detail), id});
  }

  // A row of the table kind; returns its read.
  Read table(const TableRow& row) {
    const Read first = read(row.setting, row.missing);
    std::pair<std::string, CheckStatus> shown = judge(row, first.value);
    item(row.id, row.name, shown.second, std::move(shown.first), first, row.rec, std::string(row.detail));
    // The read is returned so that a caller can draw further facts from it without asking the
    // driver again, as the V-Sync row does.
    return first;
  }

 private:
  // The first listed match wins. With the texture quality row, 20 gives "Alto rendimiento" in
  // green, while an unlisted 5 gives "5" with the row's other_status.
  static std::pair<std::string, CheckStatus> judge(const TableRow& row, std::uint32_t value) {
    for (const ValueWord& word : row.words) {
      if (word.value == value) return {std::string(word.text), word.status};
    }
    switch (row.other) {
      case OtherForm::decimal:
        return {std::to_string(value), row.other_status};
      case OtherForm::hex:
        return {hex_text(value), row.other_status};
      case OtherForm::fixed:
        // Leaves the switch for the return below, which uses the fixed text.
        break;
    }
    return {std::string(row.other_text), row.other_status};
  }

  DriverSettingsSource& driver_;
  DriverItemContext& context_;
};

// Any value but 0 is yellow and shown by its preset name.
void frame_generation_row(RowBuilder& rows) {
  const Read read = rows.read(0x10E41E03, 0);
  const bool off = read.value == 0;
  rows.item(
      "nv_dlss_fg", "DLSS Override - Model Presets › Frame Generation", off ? G : Y,
      off ? "Use 3D app setting (Default)" : dlss_preset_value_text(read.value), read,
      "Use 3D app setting (Default)",
      "Frame Generation se deja como lo decide el juego (en VQ competitivo va apagado: añade latencia).");
}

// The Ray Reconstruction preset and its override switch.
void ray_reconstruction_row(RowBuilder& rows) {
  const Read preset = rows.read(0x10E41DF7, 0);
  const Read override_switch = rows.read(0x10E41E02, 0);
  // Either zero means no override is in force: a stored preset 5 with the switch at 0 is still
  // green. The row's source is that of the preset, not of the switch.
  const bool off = preset.value == 0 || override_switch.value == 0;
  rows.item(
      "nv_dlss_rr", "DLSS Override - Model Presets › Ray Reconstruction", off ? G : Y,
      off ? "Use 3D app setting (Default)" : dlss_preset_value_text(preset.value), preset,
      "Use 3D app setting (Default)",
      "Ray Reconstruction solo actúa con trazado de rayos, que en VQ competitivo va apagado: se deja como lo "
      "decide el juego.");
}

void frame_generation_mode_row(RowBuilder& rows) {
  const Read read = rows.read(0x104D6667, 0);
  const bool off = read.value == 0;
  // The stored number is one less than the factor shown, so 1 reads "2x" and 3 reads "4x".
  // Widening to 64 bits before adding keeps 0xFFFFFFFF from wrapping round to 0.
  rows.item("nv_dlss_fgmode", "DLSS Override - Frame Generation Mode", off ? G : Y,
            off ? std::string("Usar la configuración de la aplicación 3D")
                : "Forzado a " + std::to_string(std::uint64_t{read.value} + 1) + "x",
            read, "Usar la configuración de la aplicación 3D",
            "Forzar Frame Generation desde el driver añade latencia; en VQ competitivo se deja apagado en el "
            "juego.");
}

// Combines three settings into one word. The first decides between off, on and a number of frames,
// and the other two only refine the word when it is 1; the source shown is that of the first.
void low_latency_row(RowBuilder& rows, bool reflex_on) {
  const Read mode = rows.read(0x007BA09E, 0);
  const Read a = rows.read(0x10835000, 0);
  const Read b = rows.read(0x0005F543, 0);
  std::string shown;
  CheckStatus status = G;
  if (mode.value == 1) {
    // The comparison is with the optional itself, so an absent reading does not match and cannot
    // be taken for "Ultra".
    if (a.found == 1u || b.found == 2u) {
      shown = "Ultra";
    } else if (!a.found && !b.found) {
      // Neither refining setting is stored, so the two modes cannot be told apart and both are
      // named. The status stays green, as in every case where the mode is 1.
      shown = "Activado / Ultra";
    } else {
      shown = "Activado";
    }
  } else if (mode.value == 0) {
    shown = "Desactivado";
    status = Y;
  } else {
    // Other numbers are shown as a queue length, so 3 gives "3 cuadros".
    shown = std::to_string(mode.value) + " cuadros";
    status = Y;
  }
  rows.item("nv_lowlat", "Modo de baja latencia", status, std::move(shown), mode, "Activado",
            std::string(reflex_on ? kLowLatencyReflexDetail : kLowLatencyDetail));
}

std::string frame_limit_detail(std::uint32_t limit, const Json& max_hz) {
  // No cap has to be handled first: a limit of 0 would otherwise fall below the monitor's
  // threshold and be reported as lost fluidity.
  if (limit == 0) return "Sin tope en el driver: Reflex y el límite del juego controlan los FPS.";
  // The rate may be null when it is unknown, so its type is tested before the number is taken. An
  // unknown or zero rate falls through to the general advice.
  if (max_hz.is_number() && max_hz.get<double>() != 0 && kFrameLimitMargin * max_hz.get<double>() > limit) {
    return "Limita por debajo de los " + base::py_str(max_hz) + " Hz de tu monitor: pierdes fluidez.";
  }
  return "El tope del driver se suma al del juego y a Reflex; se recomienda dejarlo apagado y limitar en el "
         "juego si "
         "hace falta.";
}

void frame_limit_row(RowBuilder& rows, DriverItemContext& context, Json& facts, const Json& max_hz) {
  const Read read = rows.read(0x10835002, 0);
  const bool capped = read.value != 0;
  // Null stands for no cap, so a reader of this fact need not treat 0 specially.
  facts["frl"] = capped ? Json(read.value) : Json(nullptr);
  rows.item("nv_frl", "Velocidad máxima de fotogramas", capped ? Y : G,
            capped ? std::to_string(read.value) + " FPS" : "Desactivada", read, "Desactivada",
            frame_limit_detail(read.value, max_hz));
  // Has to follow the item call directly, while the last row is still the one just added. The
  // reference must not be kept past the next added row, which may move the vector's storage.
  Json& row = context.rows.back();
  row["capped"] = capped;
  row["cap_fps"] = capped ? Json(read.value) : Json(nullptr);
}

void shader_cache_row(RowBuilder& rows) {
  // An unset size is judged as 0x1000, that is 4096 MB, and shows "4 GB" in yellow.
  const Read read = rows.read(0x00AC8497, 0x1000);
  std::string shown;
  CheckStatus status = Y;
  // Tested before the sizes, because as a number of megabytes the unlimited value would come out
  // as 4194304 GB.
  if (read.value == kShaderUnlimited) {
    shown = "Ilimitado";
    status = G;
  } else if (read.value == 0) {
    shown = "Desactivada";
    status = R;
  } else if (read.value < kMegabytesPerGigabyte) {
    // Below 1024 the megabytes are shown as they are; dividing would round 512 down to 0 GB.
    shown = std::to_string(read.value) + " MB";
  } else {
    // Halves go to the even neighbour.
    const double gigabytes = std::nearbyint(static_cast<double>(read.value) / kMegabytesPerGigabyte);
    // 10240 gives "10 GB", 2560 is 2.5 and gives "2 GB", and 3584 is 3.5 and gives "4 GB".
    shown = std::to_string(static_cast<std::uint64_t>(gigabytes)) + " GB";
  }
  rows.item(
      "nv_shader", "Tamaño de la caché del sombreador", status, std::move(shown), read, "Ilimitado",
      "VQ compila muchos shaders: con una caché pequeña se borran y se recompilan en partida, lo que causa "
      "tirones tras cada actualización o cambio de mapa.");
}

void anisotropic_row(RowBuilder& rows) {
  const Read mode = rows.read(0x10D2BB16, 0);
  const Read level = rows.read(0x101E61A9, 0);
  std::string shown = "Controlado por la aplicación";
  CheckStatus status = G;
  // The level matters only when the mode is not 0: a mode of 1 with level 16 reads "Forzado 16x",
  // and without a level just "Forzado". A level left over under mode 0 keeps the row green.
  if (mode.value != 0) {
    shown = level.value != 0 ? "Forzado " + std::to_string(level.value) + "x" : "Forzado";
    status = Y;
  }
  rows.item("nv_aniso", "Filtrado anisotrópico", status, std::move(shown), mode,
            "Controlado por la aplicación",
            "El juego ya lo ajusta («Filtrado de texturas»); forzarlo en el driver no ayuda al rendimiento.");
}

// Reads nothing from the driver. With no source and no fix key, the row can only ask the user to
// compare the listed settings by hand.
void other_settings_row(DriverItemContext& context) {
  nvdrs_check_item(context, DriverCheckItem{"nv_other", "Otros ajustes de la configuración global",
                                            CheckStatus::manual, "Revisa en la NVIDIA App", std::nullopt,
                                            "Ver la lista", std::string(kOtherDetail), std::nullopt});
}

// Puts the note in front of the first row's own detail, whichever row that is, so it has to run
// after the rows are in place.
void add_scope_note(std::vector<Json>& rows) {
  if (rows.empty()) return;
  Json& detail = rows.front()["detail"];
  // The old text is copied out before the assignment below replaces it; a detail that is not a
  // string counts as empty.
  const std::string former = detail.is_string() ? detail.get<std::string>() : std::string();
  detail = std::string(kScopeNote) + " " + former;
}

}  // namespace

// Returns the rows in the order they are added here and updates facts in place with frl and
// vsync_forced.
std::vector<Json> driver_profile_checks(DriverSettingsSource& driver, Json& facts,
                                        const std::set<std::string>& refused,
                                        const DriverCheckInputs& inputs) {
  // Anything but an object is replaced by an empty one, so that the lookups and the writes by key
  // below work.
  if (!facts.is_object()) facts = Json::object();
  // A copy, not a reference, so later writes to facts cannot disturb it.
  const Json max_hz = facts.contains("max_hz") ? facts["max_hz"] : Json(nullptr);
  const bool reflex_on = facts.contains("reflex_on") && base::json_truthy(facts["reflex_on"]);
  // Kept apart from high_end, since a false there can mean either a low score or none at all; the
  // NVIDIA App rows get both flags.
  const bool score_known = facts.contains("gpu_score") && facts["gpu_score"].is_number();
  const bool high_end = score_known && facts["gpu_score"].get<double>() >= kHighEndScore;

  // The refused set is held by reference and has to stay alive until the rows are built.
  DriverItemContext context{{}, refused};
  RowBuilder rows(driver, context);
  frame_generation_row(rows);
  append_dlss_preset_row(context, driver, inputs);
  ray_reconstruction_row(rows);
  frame_generation_mode_row(rows);
  rows.table(kSmoothRow);
  rows.table(kSrModeRow);
  low_latency_row(rows, reflex_on);
  frame_limit_row(rows, context, facts, max_hz);
  rows.table(kVrrRow);
  rows.table(kPowerRow);
  shader_cache_row(rows);
  const Read vsync = rows.table(kVsyncRow);
  // True for a stored "Activado" or an unlisted number, false for off and for the application's
  // choice. A missing value was read as the application's choice, so it does not count as forced.
  facts["vsync_forced"] = vsync.value != kVsyncOff && vsync.value != kVsyncApplication;
  rows.table(kRefreshRow);
  rows.table(kThreadedRow);
  anisotropic_row(rows);
  // These rows need nothing beyond their table entry, so their reads are dropped.
  for (const TableRow* row :
       {&kAaRow, &kFxaaRow, &kTraaRow, &kMfaaRow, &kTexqRow, &kNegLodRow, &kTrilinearRow, &kAnisoOptRow,
        &kAoRow, &kGammaRow, &kTripleRow, &kVrPreRow, &kCudaRow, &kVkPresentRow, &kOglGdiRow}) {
    rows.table(*row);
  }
  other_settings_row(context);
  // Comes after the frame cap and V-Sync rows because it is given facts, which by now hold what
  // they found.
  append_nvidia_app_rows(context, driver, facts, NvidiaAppFacts{score_known, high_end},
                         inputs.overlay_process_running);
  add_scope_note(context.rows);
  // The move is needed because a member of a local object is not moved on return by itself;
  // without it every row would be copied.
  return std::move(context.rows);
}

}  // namespace vq::driver
