/*
 * Holds the table of recommended option values and turns a raw option value into the Spanish text
 * shown for it. bf6_option_label first asks shown_as_level whether the value names a quality step;
 * if so level_text picks the name, otherwise the value reads as a percentage or an on/off switch.
 * These choices rest on parts of the key, matched with case, so a key has to be spelled as in the
 * table to get its wording. bf6_config_check_row does not consult the table: it wraps what the
 * caller passes in the common row and adds the pros and cons.
 */
#include "gamesettings/bf6_options.h"

#include <fmt/format.h>

#include <cmath>

#include "base/float_text.h"
#include "common/cfg_values.h"

namespace vq::gamesettings {
namespace {

// Values this close to 0 or 1 count as equal to them, so 0.0000004 still reads as off and
// 1.0000004 as plainly on.
constexpr double kZero = 0.000001;
// Wording that several options share is kept once, so that the same effect reads the same in their
// rows.
constexpr std::string_view kLessLag = "↓ input lag";
constexpr std::string_view kMoreFps = "↑ FPS";
constexpr std::string_view kLowerFpsCounter = "baja el contador de FPS (normal)";
constexpr std::string_view kCleanerImage = "imagen más limpia";
constexpr std::string_view kLessDetailedShadows = "sombras menos detalladas";

// The fields follow the order of Bf6Option: key, label, explanation, pros, cons, recommended
// value, level flag, vendor. The value is 0 except for the three low-latency options, which are
// recommended at 1. Where the level flag is set, 0 reads as the lowest step or as off, depending
// on the key. The texts are views of literals, which live as long as the program; a text built at
// run time would need an owner elsewhere.
const std::vector<Bf6Option> kOptions{
    {"GstRender.FutureFrameRendering",
     "Renderizado de cuadros futuros",
     "Prepara cuadros por adelantado: sube los FPS pero agrega latencia de entrada. Para competir, apagado.",
     {kLessLag},
     {"menos FPS promedio"},
     0,
     false,
     ""},
    {"GstRender.NvidiaLowLatency",
     "NVIDIA Reflex (baja latencia)",
     "Sincroniza CPU y GPU para que el cuadro salga en cuanto está listo. Si lo prefieres, en el menú del "
     "juego "
     "elige «Activado + Boost».",
     {kLessLag},
     {},
     1,
     false,
     "nvidia"},
    {"GstRender.AMDLowLatency",
     "AMD Anti-Lag (baja latencia)",
     "Baja la latencia de entrada en tarjetas AMD.",
     {kLessLag},
     {},
     1,
     false,
     "amd"},
    {"GstRender.IntelLowLatency",
     "Intel XeLL (baja latencia)",
     "Baja la latencia de entrada en tarjetas Intel.",
     {kLessLag},
     {},
     1,
     false,
     "intel"},
    {"GstRender.VSyncMode",
     "V-Sync",
     "Añade latencia. Con G-SYNC/FreeSync usa un límite de FPS un poco abajo de tus Hz en su lugar.",
     {kLessLag},
     {"puede verse tearing sin G-SYNC/FreeSync"},
     0,
     false,
     ""},
    {"GstRender.FrameGeneration",
     "Generación de cuadros",
     "Inventa cuadros intermedios: sube los FPS en pantalla pero añade latencia. En competitivo se apaga.",
     {kLessLag},
     {kLowerFpsCounter},
     0,
     false,
     ""},
    {"GstRender.NVIDIAFrameGenerationEnabled",
     "DLSS Frame Generation",
     "Cuadros generados por la tarjeta: más FPS en pantalla, más latencia.",
     {kLessLag},
     {kLowerFpsCounter},
     0,
     false,
     "nvidia"},
    {"GstRender.AMDFrameGenerationEnabled",
     "FSR Frame Generation",
     "Cuadros generados: más FPS en pantalla, más latencia.",
     {kLessLag},
     {kLowerFpsCounter},
     0,
     false,
     "amd"},
    {"GstRender.IntelFrameGenerationEnabled",
     "XeSS Frame Generation",
     "Cuadros generados: más FPS en pantalla, más latencia.",
     {kLessLag},
     {kLowerFpsCounter},
     0,
     false,
     "intel"},
    {"GstRender.DRSEnabled",
     "Resolución dinámica",
     "Baja la resolución sola cuando caen los FPS: la imagen cambia de nitidez a media pelea.",
     {"imagen siempre igual de nítida"},
     {"en escenas pesadas no baja la resolución para sostener FPS"},
     0,
     false,
     ""},
    {"GstRender.MotionBlurWorld",
     "Desenfoque de movimiento (mundo)",
     "Emborrona la imagen al girar.",
     {"imagen más nítida al girar", kMoreFps},
     {},
     0,
     false,
     ""},
    {"GstRender.MotionBlurWeapon",
     "Desenfoque de movimiento (arma)",
     "Emborrona el arma al moverte.",
     {"arma nítida al moverte"},
     {},
     0,
     false,
     ""},
    {"GstRender.WeaponDOF",
     "Profundidad de campo del arma",
     "Desenfoca lo que no está al centro al apuntar.",
     {"ves más claro alrededor al apuntar"},
     {},
     0,
     false,
     ""},
    {"GstRender.ChromaticAberration",
     "Aberración cromática",
     "Bordes de colores falsos.",
     {kCleanerImage},
     {},
     0,
     false,
     ""},
    {"GstRender.FilmGrain",
     "Grano de película",
     "Ruido encima de la imagen.",
     {kCleanerImage},
     {},
     0,
     false,
     ""},
    {"GstRender.Vignette",
     "Viñeta",
     "Oscurece las orillas de la pantalla.",
     {"ves mejor en las orillas"},
     {},
     0,
     false,
     ""},
    {"GstRender.LensDistortion",
     "Distorsión de lente",
     "Deforma la imagen en las orillas.",
     {"imagen sin deformar"},
     {},
     0,
     false,
     ""},
    {"GstRender.ShadowQuality",
     "Calidad de sombras",
     "De lo que más cuesta en GPU; en bajo se distinguen mejor los enemigos.",
     {kMoreFps},
     {kLessDetailedShadows},
     0,
     true,
     ""},
    {"GstRender.SunShadowQuality",
     "Sombras del sol",
     "Sombras de largo alcance.",
     {kMoreFps},
     {kLessDetailedShadows},
     0,
     true,
     ""},
    {"GstRender.LocalLightShadowQuality",
     "Sombras de luces locales",
     "Sombras de lámparas y luces cercanas.",
     {kMoreFps},
     {kLessDetailedShadows},
     0,
     true,
     ""},
    {"GstRender.ShadowFiltering",
     "Filtrado de sombras",
     "Suaviza el borde de las sombras.",
     {kMoreFps},
     {},
     0,
     true,
     ""},
    {"GstRender.TransparentShadows",
     "Sombras transparentes",
     "Sombras de humo, vidrio y follaje.",
     {kMoreFps},
     {},
     0,
     true,
     ""},
    {"GstRender.EffectsQuality",
     "Calidad de efectos",
     "Explosiones, chispas y partículas: en bajo tapan menos.",
     {"↑ FPS en peleas", "menos humo y partículas tapando"},
     {"explosiones menos vistosas"},
     0,
     true,
     ""},
    {"GstRender.VolumetricQuality",
     "Calidad volumétrica",
     "Niebla y rayos de luz.",
     {kMoreFps, "menos niebla"},
     {},
     0,
     true,
     ""},
    {"GstRender.LightingQuality",
     "Calidad de iluminación",
     "Iluminación detallada del escenario.",
     {kMoreFps},
     {"iluminación más plana"},
     0,
     true,
     ""},
    {"GstRender.PostProcessQuality",
     "Calidad de posprocesado",
     "Efectos de cámara sobre la imagen final.",
     {kMoreFps, kCleanerImage},
     {},
     0,
     true,
     ""},
    {"GstRender.ReflectionQuality",
     "Calidad de reflejos",
     "Reflejos en agua y superficies.",
     {kMoreFps},
     {"reflejos más simples"},
     0,
     true,
     ""},
    {"GstRender.ScreenSpaceReflections",
     "Reflejos en pantalla (SSR)",
     "Reflejos calculados sobre la imagen.",
     {kMoreFps},
     {},
     0,
     true,
     ""},
    {"GstRender.AmbientOcclusion",
     "Oclusión ambiental",
     "Sombreado en esquinas: oscurece rincones donde se esconden.",
     {kMoreFps, "rincones menos oscuros"},
     {},
     0,
     true,
     ""},
    {"GstRender.RaytracingAmbientOcclusion",
     "Oclusión ambiental con trazado de rayos",
     "La versión con trazado de rayos: muy pesada.",
     {kMoreFps},
     {},
     0,
     true,
     ""},
    {"GstRender.UndergrowthQuality",
     "Calidad de vegetación",
     "Pasto y arbustos: en bajo hay menos donde esconderse.",
     {kMoreFps, "menos pasto tapando enemigos"},
     {},
     0,
     true,
     ""},
    {"GstRender.TerrainQuality",
     "Calidad del terreno",
     "Detalle del suelo.",
     {kMoreFps},
     {"suelo menos detallado"},
     0,
     true,
     ""},
    {"GstRender.MeshQuality",
     "Calidad de modelos",
     "Detalle de edificios y objetos a distancia.",
     {kMoreFps, "↓ uso de CPU"},
     {"objetos lejanos con menos detalle"},
     0,
     true,
     ""},
    {"GstAudio.Volume_Tinnitus",
     "Zumbido tras explosiones (tinnitus)",
     "El pitido que tapa el sonido después de una explosión cercana. Apagado sigues oyendo pasos y disparos.",
     {"oyes pasos y disparos después de una explosión"},
     {},
     0,
     false,
     ""},
};

// The position is the level value: 0 is Bajo, 2 is Alto, 4 is Overkill. Reordering would relabel
// values, and a name added at the end also widens the range that level_text accepts, since it
// compares with size().
constexpr std::array<std::string_view, 5> kLevelNames{"Bajo", "Medio", "Alto", "Ultra", "Overkill"};

bool ends_with(std::string_view text, std::string_view tail) {
  // The length test comes first: with a tail longer than the text the unsigned subtraction would
  // wrap and substr would throw.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}
bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
bool is_zero(double value) { return std::abs(value) < kZero; }

std::string plain_number(double value) {
  std::string out;
  base::append_float_positional(value, out);
  return out;
}

// Shadow toggles that are levels only above 1, and ray-traced options that are switches up to 1.
bool shown_as_level(std::string_view key, bool level, double value) {
  // Without the level flag an option is a switch or a percentage, whatever its key says.
  if (!level) return false;
  // TransparentShadows and ShadowFiltering at 0 or 1 read Apagado or Activado; at 2 they become a
  // level, Alto. ShadowQuality ends in neither suffix, so its 0 is the level Bajo.
  if (ends_with(key, "Shadows") || ends_with(key, "Filtering")) return value > 1;
  // For RaytracingAmbientOcclusion, 1 gives false and reads Activado, while 2 gives true and reads
  // Alto. Keys without "Raytracing" are levels at any value here, so plain AmbientOcclusion at 1
  // reads Medio.
  return !(value <= 1 && contains(key, "Raytracing"));
}

std::string level_text(std::string_view key, double value) {
  // Zero switches these effects off instead of meaning their lowest step: ScreenSpaceReflections
  // at 0 reads Apagado, while ReflectionQuality at 0 reads Bajo.
  if (is_zero(value) && (ends_with(key, "Reflections") || ends_with(key, "AmbientOcclusion")))
    return "Apagado";
  // Fractions are cut and negatives raised to 0: 2.9 becomes 2, Alto, and -3 becomes 0, Bajo.
  const double index = std::max(std::trunc(value), 0.0);
  // The bound is tested as a double before the cast, because casting a value too large for size_t
  // is undefined. A 5, an infinity or a NaN fails the test and is shown as a number instead.
  if (index < static_cast<double>(kLevelNames.size()))
    return std::string(kLevelNames[static_cast<std::size_t>(index)]);
  return plain_number(value);
}

}  // namespace

// The span points into the table, which stays unchanged until the program ends. The table is
// filled during start-up, so initialisers of globals in other source files cannot count on it
// being ready.
std::span<const Bf6Option> bf6_options() { return kOptions; }

std::string bf6_option_label(std::string_view key, bool level, double value) {
  // Levels have to be tested first: VolumetricQuality also contains "Volume" and would otherwise
  // be shown as a percentage.
  if (shown_as_level(key, level, value)) return level_text(key, value);
  // These values are read as fractions of one, so 0.5 is multiplied to 50 before the percent sign
  // is added. Volume_Tinnitus takes this path too.
  if (contains(key, "MotionBlur") || contains(key, "Volume")) {
    if (is_zero(value)) return "Apagado (0 %)";
    return fmt::format("{} %", common::format_cfg_number(value * 100));
  }
  if (is_zero(value)) return "Apagado";
  if (std::abs(value - 1) < kZero) return "Activado";
  // A switch holding some other value keeps its number in view: VSyncMode at 2 reads Activado with
  // the 2 in brackets.
  return fmt::format("Activado ({})", plain_number(value));
}

base::Json bf6_config_check_row(std::string_view id, std::string_view name, common::CheckStatus status,
                                base::Json value, base::Json rec, std::string_view detail, base::Json action,
                                std::span<const std::string_view> pros,
                                std::span<const std::string_view> cons) {
  base::Json row = common::make_check_row(id, kBf6Category, name, status, std::move(value), std::move(rec),
                                          detail, std::move(action));
  // With no pros and no cons the row carries neither field. With just one kind both fields are
  // present and the other is an empty array, so a reader that finds one can rely on the other.
  if (pros.empty() && cons.empty()) return row;
  base::Json pros_list = base::Json::array();
  // The JSON gets its own copy of each text, so the row does not depend on how long the caller's
  // views last.
  for (std::string_view text : pros) pros_list.push_back(std::string(text));
  base::Json cons_list = base::Json::array();
  for (std::string_view text : cons) cons_list.push_back(std::string(text));
  row["pros"] = std::move(pros_list);
  row["cons"] = std::move(cons_list);
  return row;
}

}  // namespace vq::gamesettings
