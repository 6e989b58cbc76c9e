/*
 * Holds the constant table that maps each fix key to the setting numbers and values to write and
 * to a Spanish label. The arrays at the top are the value lists, the table refers to them by span,
 * and the two functions give out the whole table or a single entry. The keys match the row ids of
 * the driver checks, which pass their id on as the fix key, so a key has to change in both places.
 * Everything is static, so returned spans and pointers stay valid for the whole run.
 */
#include "driver/driver_fixes.h"

#include <array>

namespace vq::driver {
namespace {

using S = DriverSettingValue;

// The check on the same setting has to judge the written value as good, or the row would still ask
// for the fix after it was applied. Here 1 is the green entry of the nv_power row.
constexpr S kPower[] = {{0x1057EB71, 1}};
constexpr S kTexq[] = {{0x00CE2691, 20}};
constexpr S kRefresh[] = {{0x0064B541, 1}};
// The shader cache row shows this value as "Ilimitado" before it tries to read the number as
// megabytes.
constexpr S kShader[] = {{0x00AC8497, 0xFFFFFFFF}};
constexpr S kThreaded[] = {{0x20C1221E, 1}};
constexpr S kFxaa[] = {{0x1074C972, 0}};
constexpr S kAa[] = {{0x107EFC5B, 0}};
// The separate level setting is left alone, because the check ignores the level once the mode is
// 0.
constexpr S kAniso[] = {{0x10D2BB16, 0}};
constexpr S kVsync[] = {{0x00A879CF, 0x08416747}};
// With 1, 0 and 1 stored, the low latency row shows "Activado". A 1 in the second setting or a 2
// in the third would make it show "Ultra".
constexpr S kLowLatency[] = {{0x007BA09E, 1}, {0x10835000, 0}, {0x0005F543, 1}};
constexpr S kFrameLimit[] = {{0x10835002, 0}};
constexpr S kVrr[] = {{0x10A879CF, 0}};
constexpr S kTraa[] = {{0x10D48A85, 0}};
constexpr S kMfaa[] = {{0x0098C1AC, 0}};
constexpr S kNegLod[] = {{0x0019BB68, 0}};
constexpr S kDlssFg[] = {{0x10E41E03, 0}};
// The Super Resolution lists write the override switch first and then the preset. A lettered
// preset is stored as its place in the alphabet, so E is 5, F is 6 and K is 11.
constexpr S kDlssSrE[] = {{0x10E41E01, 1}, {0x10E41DF3, 5}};
constexpr S kDlssSrF[] = {{0x10E41E01, 1}, {0x10E41DF3, 6}};
constexpr S kDlssSrJ[] = {{0x10E41E01, 1}, {0x10E41DF3, 10}};
constexpr S kDlssSrL[] = {{0x10E41E01, 1}, {0x10E41DF3, 12}};
constexpr S kDlssSrK[] = {{0x10E41E01, 1}, {0x10E41DF3, 11}};
constexpr S kDlssSrM[] = {{0x10E41E01, 1}, {0x10E41DF3, 13}};
constexpr S kDlssSrRec[] = {{0x10E41E01, 1}, {0x10E41DF3, 0x00FFFFFF}};
// The override switch and the preset of Ray Reconstruction.
constexpr S kDlssRr[] = {{0x10E41E02, 0}, {0x10E41DF7, 0}};
constexpr S kDlssFgMode[] = {{0x104D6667, 0}};
// The Super Resolution quality mode; 3 leaves it to the application.
constexpr S kDlssSrMode[] = {{0x10AFB768, 3}};
constexpr S kPhoto[] = {{0x1075D972, 0}};
constexpr S kSmooth[] = {{0xB0D384C0, 0}};
constexpr S kBackgroundLimit[] = {{0x10835005, 20}, {0x10835006, 20}};
constexpr S kAo[] = {{0x00667329, 0}};
// An explicit 0 is needed, since the check counts a missing value as on.
constexpr S kGamma[] = {{0x107D639D, 0}};
constexpr S kTriple[] = {{0x20FDD1F9, 0}};
constexpr S kVrPre[] = {{0x10111133, 1}};
// Here 0 means the optimization is on, the opposite sense of the anisotropic sample setting, which
// is on at 1.
constexpr S kTrilinear[] = {{0x002ECAF2, 0}};
constexpr S kAnisoOpt[] = {{0x00E73211, 1}};
constexpr S kCudaSysmem[] = {{0x10ECECC9, 0}};
constexpr S kVkPresent[] = {{0x20D690F8, 2}};
constexpr S kOglGdi[] = {{0x2072C5A3, 2}};

// Shared by the keys nv_dlss_sr and nv_dlss_sr_e, which write the same settings.
constexpr std::string_view kSrE = "DLSS Override - Model Presets › Super Resolution → CNN (preset E)";

// The size is fixed by hand: one more row without raising it does not compile, and a number too
// high leaves blank entries at the end.
constexpr std::array<DriverFix, 39> kFixes = {{
    {"nv_power", kPower, "Modo de control de energía → Preferir rendimiento máximo"},
    {"nv_texq", kTexq, "Filtrado de textura - Calidad → Alto rendimiento"},
    {"nv_refresh", kRefresh, "Frecuencia de actualización preferida → La más alta disponible"},
    {"nv_shader", kShader, "Tamaño de la caché del sombreador → Ilimitado"},
    {"nv_threaded", kThreaded, "Optimización de subprocesos → Activado"},
    {"nv_fxaa", kFxaa, "FXAA → Desactivado"},
    {"nv_aa", kAa, "Antialiasing - Modo → Controlado por la aplicación"},
    {"nv_aniso", kAniso, "Filtrado anisotrópico → Controlado por la aplicación"},
    {"nv_vsync", kVsync, "Sincronización vertical → Desactivado"},
    {"nv_lowlat", kLowLatency, "Modo de baja latencia → Activado"},
    {"nv_frl", kFrameLimit, "Velocidad máxima de fotogramas → Desactivada"},
    {"nv_vrr", kVrr, "Tecnología del monitor → G-SYNC Compatible"},
    {"nv_traa", kTraa, "Antialiasing - Transparencia → Desactivado"},
    {"nv_mfaa", kMfaa, "MFAA → Desactivado"},
    {"nv_neglod", kNegLod, "Sesgo LOD negativo → Permitir"},
    {"nv_dlss_fg", kDlssFg,
     "DLSS Override - Model Presets › Frame Generation → Use 3D app setting (Default)"},
    {"nv_dlss_sr", kDlssSrE, kSrE},
    {"nv_dlss_sr_e", kDlssSrE, kSrE},
    {"nv_dlss_sr_f", kDlssSrF, "DLSS Override - Model Presets › Super Resolution → CNN (preset F)"},
    {"nv_dlss_sr_j", kDlssSrJ, "DLSS Override - Model Presets › Super Resolution → Transformer (preset J)"},
    {"nv_dlss_sr_l", kDlssSrL, "DLSS Override - Model Presets › Super Resolution → Transformer (preset L)"},
    {"nv_dlss_sr_k", kDlssSrK, "DLSS Override - Model Presets › Super Resolution → Transformer (preset K)"},
    {"nv_dlss_sr_m", kDlssSrM, "DLSS Override - Model Presets › Super Resolution → Transformer (preset M)"},
    {"nv_dlss_sr_rec", kDlssSrRec,
     "DLSS Override - Model Presets › Super Resolution → Recommended (lo elige NVIDIA)"},
    {"nv_dlss_rr", kDlssRr,
     "DLSS Override - Model Presets › Ray Reconstruction → Use 3D app setting (Default)"},
    {"nv_dlss_fgmode", kDlssFgMode,
     "DLSS Override - Frame Generation Mode → Usar la configuración de la app 3D"},
    {"nv_dlss_srmode", kDlssSrMode,
     "DLSS Override - Super Resolution → Usar la configuración de la aplicación 3D"},
    {"nv_photo", kPhoto, "Modo foto / filtros de juego → Desactivado"},
    {"nv_smooth", kSmooth, "Smooth Motion → Desactivado"},
    {"nv_bgfrl", kBackgroundLimit,
     "Velocidad máxima de fotogramas de aplicaciones en segundo plano → 20 FPS"},
    {"nv_ao", kAo, "Oclusión ambiental → Desactivada"},
    {"nv_gamma", kGamma, "Antialiasing - Corrección gamma → Desactivada"},
    {"nv_triple", kTriple, "Búfer triple → Desactivado"},
    {"nv_vrpre", kVrPre, "Cuadros pre-renderizados de realidad virtual → 1"},
    {"nv_trilin", kTrilinear, "Filtrado de textura - Optimización trilineal → Activada"},
    {"nv_anisoopt", kAnisoOpt, "Filtrado de textura - Optimización de muestras anisotrópicas → Activada"},
    {"nv_cuda_sysmem", kCudaSysmem,
     "CUDA - Política de respaldo de memoria del sistema → Predeterminado del driver"},
    {"nv_vkpresent", kVkPresent, "Método de presentación Vulkan/OpenGL → Automático"},
    {"nv_oglgdi", kOglGdi, "Compatibilidad GDI de OpenGL → Automático"},
}};

}  // namespace

std::span<const DriverFix> driver_fixes() { return kFixes; }

// Returns null for an unknown key, which callers must test before use; the pointer refers to the
// static table and is not to be freed.
const DriverFix* find_driver_fix(std::string_view key) {
  for (const DriverFix& fix : kFixes) {
    if (fix.key == key) return &fix;
  }
  return nullptr;
}

}  // namespace vq::driver
