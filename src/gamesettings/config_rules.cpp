/*
 * Holds the table of setting rules and answers the questions asked of it: which key a rule takes,
 * whether it applies to the graphics card in use, and which function judges the value. The
 * patterns are compiled once, on first use, into a list that runs parallel to the table, so one
 * index serves both. Separate patterns pick out the frame-rate keys for play, menus and
 * background. A comparison by status puts the judged rows in order of severity.
 */
#include "gamesettings/config_rules.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "common/cfg_values.h"

namespace vq::gamesettings {
namespace {

// Patterns are searched within lower-cased keys, so they must be in lower case, and a part without
// '^' or '$' also matches inside longer keys. Order matters where patterns overlap: "^dlssmode"
// also finds "dlssmodel", so the "dlssmodel" row stands first to claim that key. An empty vendor
// applies to every card, and a null evaluator is replaced by eval_info in rule_evaluator. Adding
// or removing a row means changing kConfigRuleCount too: too many rows do not compile, but too few
// do, and leave default rules without a pattern at the end.
constexpr std::array<ConfigRule, kConfigRuleCount> kRules = {{
    {"worker", "^render(er)?workercount$", "Hilos de render (RendererWorkerCount)", "", "", {}, nullptr},
    {"reflex", "^nvidiareflex$|reflex", "NVIDIA Reflex", "Enabled + boost",
     "Elimina la cola de cuadros entre CPU y GPU: menor latencia de entrada.", "nvidia", eval_reflex},
    {"antilag", "antilag", "AMD Anti-Lag 2", "Activado", "Equivalente de Reflex en Radeon: menor latencia.",
     "amd", eval_on_good},
    {"xell", "^intelxell$", "Intel XeLL (baja latencia)", "Activado",
     "Equivalente de Reflex en Intel Arc: menor latencia.", "intel", eval_on_good},
    {"framegen",
     "^dlssframegeneration$|^fsrframeinterpolation$|framegeneration$|frameinterpolation$|^intelxefg$",
     "Generación de cuadros",
     "Apagada",
     "Inventa cuadros intermedios: sube FPS pero añade latencia; en competitivo se apaga.",
     {},
     eval_frame_generation},
    {"vsync",
     "^vsync$|^vsyncinmenu$",
     "V-Sync",
     "disabled",
     "Añade latencia. Con G-SYNC/FreeSync usa un límite de FPS bajo tus Hz en su lugar.",
     {},
     eval_off_good},
    {"display",
     "^displaymode$|^preferreddisplaymode$",
     "Modo de pantalla",
     "Fullscreen",
     "Pantalla completa exclusiva: menor latencia y modo 'Independent Flip'.",
     {},
     eval_display_mode},
    {"refresh",
     "^refreshrate$",
     "Frecuencia de refresco del juego",
     "La máxima del monitor",
     "",
     {},
     eval_refresh_rate},
    {"fps",
     "^maxfpsingame$|^maxfps$|frameratelimit|^customframerate",
     "Límite de FPS en partida",
     "Sin límite, o 2–3 FPS bajo tus Hz con G-SYNC",
     "",
     {},
     eval_fps_limit},
    {"aatech",
     "^aatechniquepreferred",
     "Técnica de escalado / AA",
     "DLSS (NVIDIA) · FSR (AMD)",
     "",
     {},
     eval_aa_technique},
    {"upmode", "^dlssperfmode", "Modo de DLSS", "Ultra Performance", "", "nvidia", eval_upscaler_mode},
    {"dlssmodel", "^dlssmodel", "Modelo de DLSS", "CNN", "", "nvidia", eval_dlss_model},
    {"dlssmode", "^dlssmode", "Tipo de DLSS", "DLSS", "DLAA = nativo con IA (más calidad, menos FPS).",
     "nvidia", eval_info},
    {"nis", "^nvidiaimagescaling(mp)?$", "NVIDIA Image Scaling", "Apagado", "Redundante si usas DLSS.",
     "nvidia", eval_off_good},
    {"fidelityfx", "^amdfidelityfx$", "AMD FidelityFX", "FSR 3.1", "", "amd", eval_fidelityfx},
    {"fsrmode", "^amdsuperresolution2quality$", "Modo de FSR", "Ultra Performance", "", "amd",
     eval_upscaler_mode},
    {"xess", "^xessquality$", "Modo de XeSS", "Equilibrado–Calidad", "", "intel", eval_xess_mode},
    {"scale",
     "^resolutionmultiplier$|renderresolution|renderscale",
     "Resolución de render",
     "100 %",
     "",
     {},
     eval_render_scale},
    {"dynres",
     "^dynamicsceneresolution$|^dynamicresolution$",
     "Resolución dinámica",
     "Apagada",
     "Cambia la nitidez en plena pelea.",
     {},
     eval_off_good},
    {"vram",
     "^videomemoryscale|^vramscale|videomemoryusage",
     "Objetivo de uso de VRAM",
     "0.70–0.90",
     "",
     {},
     eval_vram_target},
    {"textures",
     "^texturequality$|^textureresolution$",
     "Calidad de texturas",
     "Libre (con ≥ 12 GB de VRAM)",
     "",
     {},
     eval_texture_quality},
    {"texfilter",
     "^texturefilter$|anisotropic",
     "Filtrado de texturas",
     "aniso 8x–16x",
     "",
     {},
     eval_texture_filter},
    {"streaming",
     "ondemandtexturestreaming|^texturestreaming$",
     "Streaming de texturas bajo demanda",
     "Apagado",
     "Descarga texturas durante la partida: consume red y puede causar tirones.",
     {},
     eval_off_good},
    {"worldstream",
     "^worldstreamingquality$",
     "Calidad de streaming del mundo",
     "Low",
     "",
     {},
     eval_low_good},
    {"shaderpre",
     "shaderpreload|^enableofflinegameupdater$|^offlinegameupdater$",
     "Precarga de sombreadores",
     "Activada",
     "Evita tirones por compilar shaders en partida.",
     {},
     eval_on_good},
    {"cacheshadow",
     "^cache.*shadow",
     "Caché de sombras",
     "Activado",
     "Más FPS a cambio de algo de VRAM.",
     {},
     eval_on_good},
    {"shadow",
     "^shadowquality$|^screenspaceshadowquality$|^spotshadowquality$|^sunshadowquality$",
     "Sombras",
     "Very_Low / Off",
     "De lo que más cuesta en GPU; en bajo se distinguen mejor los enemigos.",
     {},
     eval_low_good},
    {"shadowfilt",
     "^shadowfilteringquality$",
     "Filtrado de sombras",
     "Low",
     "Suaviza los bordes de las sombras: cuesta GPU sin ventaja competitiva.",
     {},
     eval_low_good},
    {"ao",
     "ambientocclusion|^ssao|^gtao",
     "Oclusión ambiental",
     "Off",
     "Cuesta GPU y oscurece rincones.",
     {},
     eval_low_good},
    {"ambient", "^ambientlightingquality$", "Iluminación ambiental", "Off", "", {}, eval_low_good},
    {"ssr",
     "^ssrquality$|screenspacereflection",
     "Reflejos en pantalla (SSR)",
     "Off",
     "Cuestan GPU sin ventaja competitiva.",
     {},
     eval_low_good},
    {"probehalf",
     "^reflectionprobehalfresolution$",
     "Sondas de reflejo a media resolución",
     "true",
     "",
     {},
     eval_on_good},
    {"proberelight",
     "^reflectionproberelighting$",
     "Reiluminación de sondas de reflejo",
     "1",
     "Nivel de reiluminación en interiores (1 a 4): en 1 ahorra carga de CPU y GPU sin afectar la "
     "visibilidad.",
     {},
     eval_probe_relighting},
    {"vol",
     "^volumetricquality$|volumetric",
     "Efectos volumétricos",
     "QUALITY_LOW",
     "Niebla/luz volumétrica: costosos y reducen visibilidad.",
     {},
     eval_low_good},
    {"particle",
     "^particlequality$|^particle",
     "Partículas",
     "very low",
     "Humo y explosiones: picos de frametime en peleas.",
     {},
     eval_low_good},
    {"tess", "^tessellation", "Teselación", "0_Off", "", {}, eval_low_good},
    {"caustics", "caustic", "Cáusticas del agua", "Off", "", {}, eval_off_good},
    {"wetness", "wetness", "Mojado por olas", "false", "", {}, eval_off_good},
    {"weather", "^weathergrid", "Volúmenes de clima", "Off", "", {}, eval_off_good},
    {"impacts", "^bulletimpacts$", "Impactos de bala", "false", "", {}, eval_off_good},
    {"physics", "^deferredphysics$", "Física diferida", "Low Quality", "", {}, eval_low_good},
    {"shaderq", "^shaderquality$|^shadingquality$", "Calidad de sombreado", "Low", "", {}, eval_low_good},
    {"subdiv",
     "^subdivisionlevel$",
     "Subdivisión de superficies",
     "0",
     "Agrega polígonos a superficies curvas: cuesta GPU sin ventaja competitiva.",
     {},
     eval_low_good},
    {"models",
     "^modelquality$|^terrainquality$",
     "Calidad de modelos / terreno",
     "Low / Very Low",
     "",
     {},
     eval_low_good},
    {"dxr",
     "^dxrmode$",
     "Trazado de rayos (DXR)",
     "Off",
     "Gran costo de GPU sin ventaja competitiva.",
     {},
     eval_off_good},
    {"motionblur",
     "motionblur|velocitybasedblur",
     "Desenfoque de movimiento",
     "Off / Cinematic Only",
     "Emborrona al moverte y girar: dificulta seguir objetivos.",
     {},
     eval_motion_blur},
    {"dof",
     "^depthoffield$|^dofenable$",
     "Profundidad de campo",
     "Off",
     "Desenfoca el entorno al apuntar.",
     {},
     eval_off_good},
    {"dofdis",
     "^dof(weapon|world)disable$",
     "Quitar profundidad de campo (arma / mundo)",
     "true",
     "Con «true» el arma y el entorno no se desenfocan al apuntar.",
     {},
     eval_on_good},
    {"dofq", "^depthoffieldquality$", "Calidad de la profundidad de campo", "Low", "", {}, eval_low_good},
    {"intro",
     "^skipintro$|^skipseasonintrovideo$|^skipseasonvideo$|^viewedsplashscreen$",
     "Saltar videos de inicio",
     "true",
     "Quita los videos al abrir el juego (intro, bienvenida y video de temporada): llegas antes al menú.",
     {},
     eval_on_good},
    {"grain",
     "^filmgrain",
     "Grano de película",
     "0",
     "Ruido visual que reduce la nitidez.",
     {},
     eval_off_good},
    {"heaps", "^gpuuploadheaps$", "GPU Upload Heaps", "true (con ReBAR)", "", {}, eval_upload_heaps},
    {"vrs",
     "^vrs$|variableratesh",
     "Variable Rate Shading",
     "true",
     "Más FPS con pérdida de detalle casi invisible.",
     {},
     eval_on_good},
    {"hdr", "^hdr$", "HDR", "Al gusto", "", {}, eval_info},
    {"corpses",
     "^corpselimit$",
     "Límite de cadáveres",
     "0–1 (mínimo)",
     "Menos cuerpos en pantalla = menos carga de CPU en peleas grandes y suelo más despejado.",
     {},
     eval_corpse_limit},
    {"corpsecull",
     "^corpsescullingthreshold$",
     "Desaparición rápida de cadáveres",
     "0.5",
     "Retira antes los cuerpos abatidos para ahorrar procesador en cierres de zona.",
     {},
     eval_corpse_culling},
    {"brass",
     "^showbrass$",
     "Casquillos de bala expulsados",
     "false",
     "Evita generar decenas de casquillos con física al disparar y limpia la vista alrededor del arma.",
     {},
     eval_off_good},
    {"bloodlim",
     "^bloodlimit$",
     "Limitar exceso de sangre apilada",
     "true",
     "Evita bajones de FPS cuando se apilan partículas de sangre a quemarropa sin quitar el indicador de "
     "daño.",
     {},
     eval_on_good},
    {"marksown",
     "^marksentsplayeronly$",
     "Marcas de bala solo tuyas",
     "true",
     "Deja de dibujar impactos de otros jugadores sobre objetos/entidades y conserva los tuyos: ahorra CPU y "
     "GPU.",
     {},
     eval_on_good},
    {"persdmg",
     "^persistentdamagelayer$",
     "Capa de daño persistente en el mapa",
     "false",
     "Evita acumular quemaduras y marcas de explosión durante toda la partida: ahorra VRAM y GPU.",
     {},
     eval_off_good},
    {"stlod",
     "^stlodskip$",
     "Simplificar geometría de árboles (STLodSkip)",
     "1",
     "Salta el nivel más pesado de polígonos de árboles y arbustos: da más FPS en exteriores y follaje menos "
     "denso.",
     {},
     eval_tree_lod_skip},
    {"sunclip",
     "^staticsunshadowclipmapresolution$",
     "Resolución de sombras solares lejanas",
     "512",
     "Reduce la resolución del clipmap solar lejano: ahorra VRAM y ancho de banda sin perder visibilidad.",
     {},
     eval_sun_clipmap},
    {"eco",
     "^userecolowbatterymodeui$|^sustainability(menusceneresolution|reducequalityidle|pauserendering)$",
     "Modos de ahorro / Eco internos del juego",
     "off / false",
     "Impide que el juego baje resolución o congele cuadros al abrir el mapa, el menú o pasar al segundo "
     "monitor.",
     {},
     eval_off_good},
    {"shaderusage",
     "^offlinegameupdaterusage$",
     "Velocidad de precarga de sombreadores",
     "maximum",
     "Usa todos los hilos disponibles en el menú para terminar la precarga de shaders mucho más rápido.",
     {},
     eval_shader_preload_speed},
    {"audioch",
     "^audiowantedchannelsnumber$",
     "Canales de audio del juego",
     "8 (7.1) con audio 3D · 2 en estéreo",
     "",
     {},
     eval_audio_channels},
    {"winsonic",
     "^windowssonicenable$",
     "Windows Sonic dentro del juego",
     "false con VQ Tessane",
     "Si usas VQ Tessane, déjalo en false: el 3D lo hace VQ Quenra y no se procesa dos veces.",
     {},
     eval_info},
    {"fov",
     "^fov$|fieldofview",
     "Campo de visión",
     "100–120",
     "Preferencia personal: más FOV ve más pero los objetivos se ven más chicos.",
     {},
     eval_info},
    {"preset",
     "^graphicsquality$",
     "Preset gráfico",
     "Personalizado",
     "Referencia del preset base; los ajustes individuales de arriba mandan.",
     {},
     eval_info},
    {"driver",
     "^displaydriverversion$",
     "Driver de video (según el juego)",
     "≥ el recomendado",
     "",
     {},
     eval_driver_version},
    {"drive",
     "^lastsaveddrivetype$",
     "Tipo de disco (según el juego)",
     "ssdorbetter",
     "",
     {},
     eval_drive_type},
}};

// The same expression as in the "fps" row of the table, written out a second time. A change to one
// does not reach the other, and the two would then disagree on which keys are frame-rate limits.
constexpr std::string_view kFpsLimitKeys = "^maxfpsingame$|^maxfps$|frameratelimit|^customframerate";
// Narrower than kFpsLimitKeys: it lacks the loose "frameratelimit", which would match that word
// anywhere in a key. The anchors also keep "maxfpsinmenu" out, since neither "^maxfpsingame$" nor
// "^maxfps$" fits it.
constexpr std::string_view kInGameFpsKeys = "^maxfpsingame$|^maxfps$|^customframerate";
// Accepts both word orders: "maxfpsinmenu" through the first part, "menufps" or "menuframerate"
// through the second. Nothing is anchored, so text before, between and after the words does not
// matter.
constexpr std::string_view kMenuFpsKeys = "maxfps.*menu|menu.*(fps|framerate)";
// Again both orders: "maxfpsoutoffocus" is found by the first part and "backgroundfps" by the
// second. A plain "maxfps" is not found, because each part also asks for a word about focus or
// background.
constexpr std::string_view kBackgroundFpsKeys =
    "maxfps.*(outoffocus|unfocus|background)|(outoffocus|background).*fps";

// The patterns are fixed; one that does not compile is a fault of this table.
base::Pattern compile_or_stop(std::string_view what, std::string_view expression) {
  // The callers run this while initialising a function-local static. An exception that got out
  // would leave that static uninitialised, and the next call would compile the same bad pattern
  // and throw again; stopping here makes the fault show once, with the name of the rule.
  try {
    return base::Pattern(expression);
  } catch (const std::exception& error) {
    // The finished message is passed through "%s", so a percent sign in the error text is printed
    // and not read as a format. It goes to stderr before the abort, which runs no destructors or
    // exit handlers.
    std::fprintf(stderr, "%s\n", fmt::format("regex de regla {}: {}", what, error.what()).c_str());
    std::abort();
  }
}

// Lies above the ranks 0 to 3 of the known statuses, so rows without a usable status sort last.
constexpr int kUnknownSeverity = 9;

// Gives a rank for any value and does not throw: a row that is no object, a missing or non-string
// status and an unknown word all get the same last rank. The string check has to come before
// get_ref, which throws on another type.
int severity_rank(const base::Json& row) {
  if (!row.is_object()) return kUnknownSeverity;
  const auto status = row.find("status");
  if (status == row.end() || !status->is_string()) return kUnknownSeverity;
  // The position in this list is the rank, so "red" is 0 and "gray" is 3. The comparison is exact,
  // and "Red" would count as unknown.
  static constexpr std::string_view kOrder[] = {"red", "yellow", "green", "gray"};
  const std::string& text = status->get_ref<const std::string&>();
  // The bound repeats the length of kOrder; a status added to the list is not reached until the
  // bound grows with it.
  for (int rank = 0; rank < 4; ++rank) {
    if (text == kOrder[rank]) return rank;
  }
  return kUnknownSeverity;
}

}  // namespace

// The reference points to a constant with static storage, so it stays valid for the whole run and
// may be kept.
const std::array<ConfigRule, kConfigRuleCount>& config_rules() { return kRules; }

// Compiled at the first call and shared from then on; the language makes this initialisation
// happen once even if several threads arrive together. A bad pattern therefore stops the program
// at the first call and not at start-up.
const std::vector<base::Pattern>& compiled_rule_patterns() {
  static const std::vector<base::Pattern> patterns = [] {
    std::vector<base::Pattern> compiled;
    compiled.reserve(kRules.size());
    // Adds one pattern per rule in table order, with none skipped, so that the pattern at index i
    // belongs to the rule at index i. Filtering rules here would shift every later pair.
    for (const ConfigRule& rule : kRules) compiled.push_back(compile_or_stop(rule.id, rule.key_pattern));
    return compiled;
  }();
  return patterns;
}

// Only a known and different vendor rules a row out. With "amd" in the context, "antilag" counts,
// "reflex" does not, and "vsync" counts because it names no vendor.
bool rule_counts_for_vendor(const ConfigRule& rule, const base::Json& context) {
  if (rule.vendor.empty() || !context.is_object()) return true;
  const auto vendor = context.find("vendor");
  // An absent or falsy vendor means that the card is unknown, and then the rows of every vendor
  // count, so no setting is dropped for lack of information.
  if (vendor == context.end() || !common::cfg_value_truthy(&*vendor)) return true;
  // A vendor that is truthy but no string matches no rule that names one. The comparison minds
  // letter case, so the context must use the table's spelling: "nvidia", "amd" or "intel".
  return vendor->is_string() && vendor->get_ref<const std::string&>() == rule.vendor;
}

// The result is never null, so a caller can use it without a test. In the table only the "worker"
// row has no evaluator of its own and falls back to eval_info.
RuleEvaluator rule_evaluator(const ConfigRule& rule) {
  return rule.evaluator != nullptr ? rule.evaluator : eval_info;
}

// This getter and the three after it each keep their own static, compiled at its first use, so a
// fault in one shows only when that one is asked for. The first argument merely names the pattern
// in the error message.
const base::Pattern& fps_limit_key_pattern() {
  static const base::Pattern pattern = compile_or_stop("fps", kFpsLimitKeys);
  return pattern;
}
// A key found by this pattern is also found by fps_limit_key_pattern, but not the other way round:
// "frameratelimit" belongs to the wider one alone.
const base::Pattern& in_game_fps_key_pattern() {
  static const base::Pattern pattern = compile_or_stop("fps en partida", kInGameFpsKeys);
  return pattern;
}
const base::Pattern& menu_fps_key_pattern() {
  static const base::Pattern pattern = compile_or_stop("fps en menú", kMenuFpsKeys);
  return pattern;
}
const base::Pattern& background_fps_key_pattern() {
  static const base::Pattern pattern = compile_or_stop("fps en segundo plano", kBackgroundFpsKeys);
  return pattern;
}

// Rows of equal rank compare false both ways, which gives sorting the strict order it requires. It
// also means that only a stable sort keeps rows of the same status in their former order. Rows
// with green, red, no status and yellow come out as red, yellow, green, no status.
bool severity_before(const base::Json& a, const base::Json& b) { return severity_rank(a) < severity_rank(b); }

}  // namespace vq::gamesettings
