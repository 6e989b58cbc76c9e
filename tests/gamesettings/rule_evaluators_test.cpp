/*
 * Judges single settings by looking up an evaluator by name and comparing the status and Spanish
 * note it returns. judge parses the facts about the PC, finds the function and calls it;
 * expect_all runs it over tables of cases. Green is good, yellow can be improved, red is bad and
 * gray makes no judgement. Many values appear twice, with and without a fact, to show what the
 * verdict rests on. The two shared helpers for low levels and render scales are tested first.
 */
#include "gamesettings/rule_evaluators.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

using base::Json;

// An empty note means that the evaluator must give none; it is compared like any other text.
struct Case {
  const char* evaluator;
  const char* value;
  const char* facts;  // JSON text of the evaluation context
  const char* status;
  const char* note;
};

// The evaluator gets a pointer to the local context, which lives until this function returns,
// while the verdict goes back by value.
RuleVerdict judge(const char* evaluator, const char* value, const char* facts,
                  std::optional<std::string> advice = std::nullopt) {
  const Json context = *base::parse_json(facts);
  const RuleEvaluator found = find_rule_evaluator(evaluator);
  // EXPECT is used because ASSERT returns without a value and so does not compile in a function
  // that has a result. The next line therefore has to avoid calling a null pointer itself.
  EXPECT_NE(found, nullptr) << evaluator;
  return found == nullptr ? RuleVerdict{} : found(value, EvalContext{&context, std::move(advice)});
}

void expect_all(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // The case is printed on failure because all cases share this line, and the loop goes on to
    // the next one.
    EXPECT_EQ(judge(c.evaluator, c.value, c.facts), (RuleVerdict{c.status, c.note}))
        << c.evaluator << " " << c.value << " " << c.facts;
  }
}

TEST(RuleEvaluators, TellTheLowestQualityLevels) {
  // A level counts as lowest with a number before it, a prefix, underscores or a space, and in any
  // letter case.
  for (const char* value : {"0_Off", "QUALITY_LOW", "Very_Low", "Low Quality", "0", "Minimum", "none"}) {
    EXPECT_EQ(low_level_status(value), "green") << value;
  }
  // An empty value is not taken for the lowest level.
  for (const char* value : {"Medium", "2", "", "High"}) EXPECT_EQ(low_level_status(value), "yellow") << value;
  EXPECT_EQ(quality_render_scale("balanced"), 58);
  // The lookup distinguishes case, so a mode must be in lower case before its scale is asked for.
  EXPECT_EQ(quality_render_scale("Balanced"), std::nullopt);
}

TEST(RuleEvaluators, SimpleTests) {
  // These evaluators look at the value alone, hence the empty facts. For corpse_culling the border
  // lies between 0.55 and 0.6, and a value that is no number is yellow there rather than gray.
  expect_all({
      {"on_good", "Enabled", "{}", "green", ""},
      {"on_good", "0", "{}", "yellow", ""},
      {"off_good", "Off", "{}", "green", ""},
      {"off_good", "On", "{}", "yellow", ""},
      {"low_good", "Low", "{}", "green", ""},
      {"low_good", "Ultra", "{}", "yellow", ""},
      {"info", "anything", "{}", "gray", ""},
      {"corpse_culling", "0.55", "{}", "green", ""},
      {"corpse_culling", "0.6", "{}", "yellow", ""},
      {"corpse_culling", "x", "{}", "yellow", ""},
      {"tree_lod_skip", "1", "{}", "green", ""},
      {"sun_clipmap", "1024", "{}", "yellow", ""},
      {"shader_preload_speed", "MAXIMUM", "{}", "green", ""},
      {"probe_relighting", "Low", "{}", "green", ""},
      {"probe_relighting", "2", "{}", "yellow", ""},
  });
}

TEST(RuleEvaluators, ReflexFrameGenerationAndDisplay) {
  // Plain Reflex is yellow with this note, Boost under either spelling is green, and only
  // switching it off is red.
  const char* boost =
      "Agrega Boost: mantiene la GPU a reloj alto y baja la latencia cuando el CPU es el límite.";
  const char* composed =
      "En ventana / sin bordes sin Optimizaciones de Windows el escritorio compone la imagen y suma "
      "latencia.";
  // win_flip helps the borderless mode alone: "Windowed Fullscreen" stays yellow with the same
  // fact set. The exclusive mode needs no facts at all.
  expect_all({
      {"reflex", "Enabled + Boost", "{}", "green", ""},
      {"reflex", "Boost", "{}", "green", ""},
      {"reflex", "Enabled", "{}", "yellow", boost},
      {"reflex", "On", "{}", "yellow", boost},
      {"reflex", "Off", "{}", "red", ""},
      {"reflex", "0", "{}", "red", ""},
      {"frame_generation", "Off", "{}", "green", ""},
      {"frame_generation", "On", "{}", "yellow", "Activa: más FPS en pantalla pero más latencia de entrada."},
      {"display_mode", "Fullscreen Exclusive", "{}", "green", ""},
      {"display_mode", "Windowed Fullscreen", "{\"win_flip\":true}", "yellow", composed},
      {"display_mode", "Fullscreen Borderless", "{}", "yellow", composed},
      {"display_mode", "Fullscreen Borderless", "{\"win_flip\":true}", "green",
       "Ventana sin bordes con Optimizaciones de Windows activas (Independent Flip, sin latencia extra e "
       "ideal con 2 "
       "monitores)."},
  });
}

TEST(RuleEvaluators, RefreshRateAndFrameLimitAgainstTheMonitor) {
  const char* hz = "{\"max_hz\":144}";
  // The game's refresh rate may fall 1 Hz short of the monitor's, so 143 passes for 144 and 142
  // does not. A frame limit is ideal from 8 below the rate, so 136 is green and 135 yellow, and 0
  // or a limit above the rate is green too. Without max_hz both are gray. The last case would be
  // wasteful at 60, but capfps is off, so the number has no effect.
  expect_all({
      {"refresh_rate", "143", hz, "green", ""},
      {"refresh_rate", "142", hz, "red", "El juego está a 142 Hz y tu monitor da 144 Hz."},
      {"refresh_rate", "Auto", hz, "green", "Automático."},
      {"refresh_rate", "60", "{}", "gray", ""},
      {"fps_limit", "0", hz, "green", "Sin límite."},
      {"fps_limit", "140", hz, "green",
       "Justo bajo tus 144 Hz: ideal con G-SYNC/FreeSync (sin tearing ni latencia de V-Sync)."},
      {"fps_limit", "136", hz, "green",
       "Justo bajo tus 144 Hz: ideal con G-SYNC/FreeSync (sin tearing ni latencia de V-Sync)."},
      {"fps_limit", "135", hz, "yellow", "Limita a 135 FPS en un monitor de 144 Hz: desperdicias refresco."},
      {"fps_limit", "200", hz, "green", "Por encima de tus 144 Hz."},
      {"fps_limit", "60", "{}", "gray", ""},
      {"fps_limit", "60", "{\"max_hz\":144,\"cfg\":{\"capfps\":false}}", "green",
       "CapFps está apagado: sin límite de FPS."},
  });
}

TEST(RuleEvaluators, UpscalerTechniquesAndModes) {
  // Without this fact the card counts as another brand, so the same technique turns from green to
  // yellow or back.
  const char* nv = "{\"vendor\":\"nvidia\"}";
  // A mode's note gives its share of the resolution, and from 50% down it adds the sentence on top
  // FPS. xess_mode only informs and stays gray, while upscaler_mode without advice is green for
  // the fastest mode. "Custom" has no known share, so xess_mode has nothing to say about it.
  expect_all({
      {"aa_technique", "DLSS", nv, "green",
       "Calidad de imagen y FPS superiores al anti-aliasing tradicional."},
      {"aa_technique", "DLSS", "{}", "yellow", "DLSS requiere NVIDIA RTX."},
      {"aa_technique", "FSR", nv, "yellow", "Con una RTX, DLSS se ve más nítido que FSR."},
      {"aa_technique", "FSR", "{}", "green", ""},
      {"aa_technique", "SMAA", "{}", "gray",
       "SMAA a resolución nativa: imagen nítida pero más carga de GPU."},
      {"xess_mode", "Balanced", "{}", "gray",
       "Modo Equilibrado: renderiza al 58% de la resolución y la reconstruye."},
      {"xess_mode", "Performance", "{}", "gray",
       "Modo Performance: renderiza al 50% de la resolución y la reconstruye. Máximos FPS; con el modelo "
       "Transformer "
       "se ve bien, aunque a distancia pierde detalle."},
      {"xess_mode", "Native_Resolution", "{}", "gray",
       "Modo Nativo: renderiza al 100% de la resolución y la reconstruye."},
      {"xess_mode", "Custom", "{}", "gray", ""},
      {"upscaler_mode", "Ultra Performance", "{}", "green",
       "Modo Ultra rendimiento: renderiza al 33.3% de la resolución y la reconstruye. Máximos FPS; con el "
       "modelo "
       "Transformer se ve bien, aunque a distancia pierde detalle."},
      {"upscaler_mode", "Custom", "{}", "yellow",
       "Ultra rendimiento da el máximo de FPS y la menor latencia, con la imagen menos nítida."},
      {"fidelityfx", "FSR 3.1", "{}", "green", ""},
      {"fidelityfx", "FSR 3", "{}", "yellow", "FSR 3.1 da mejor imagen con el mismo costo."},
      {"fidelityfx", "Off", "{}", "gray", "Sin FSR: resolución nativa."},
      {"dlss_model", "CNN", "{}", "green",
       "CNN cuesta menos a la tarjeta que Transformer: más FPS y menos latencia."},
  });
  // Advice from a measurement replaces the general preference for the fastest mode: the advised
  // mode is green, and any note about it follows the usual sentence on its scale.
  EXPECT_EQ(judge("upscaler_mode", "Balanced", "{}", "Balanced"),
            (RuleVerdict{"green",
                         "Modo Equilibrado: renderiza al 58% de la resolución y la reconstruye. Es el "
                         "recomendado para tu PC según la última medición de tu juego."}));
  // A mode other than the advised one is yellow, and its note names the advised one in Spanish.
  // Only that part is checked, since the reasons follow it.
  const RuleVerdict other = judge("upscaler_mode", "Quality", "{}", "Balanced");
  EXPECT_EQ(other.status, "yellow");
  EXPECT_NE(other.note.find("Para tu PC conviene Equilibrado:"), std::string::npos) << other.note;
  // The leading space is the separator to the scale sentence, which is empty for an unknown mode.
  EXPECT_TRUE(judge("upscaler_mode", "Custom", "{}", "Balanced").note.starts_with(" Para tu PC"));
}

TEST(RuleEvaluators, RenderScaleAndGraphicsMemory) {
  // Shares and percentages are both accepted: "0.8" and "80" mean the same, while "2" is read as
  // 200% and therefore not blurry.
  const char* blurry = "Por debajo de 100 la imagen se ve borrosa: mejor usa DLSS/FSR.";
  // Memory notes multiply the share by the card's size, 0.85 × 12 = 10.2 GB, and drop that part
  // when the size is unknown or the facts are no object. A peak of 95% makes 85% yellow but leaves
  // 75% green; without a peak, 95% is too much and 55% too little. An active upscaler makes the
  // render scale gray because its mode sets that number. Numeric texture levels run backwards,
  // with 3 the lowest and 0 the highest, and high textures are yellow only on the 8 GB card.
  expect_all({
      {"render_scale", "0.8", "{}", "yellow", blurry},
      {"render_scale", "80", "{}", "yellow", blurry},
      {"render_scale", "2", "{}", "green", ""},
      {"render_scale", "0.55", "{\"upscaler\":\"DLSS\"}", "gray",
       "Con DLSS activo este valor lo fija el modo de escalado (55%)."},
      {"render_scale", "x", "{}", "gray", ""},
      {"vram_target", "0.85", "{\"vram_gb\":12}", "green", "Usa 85% de la VRAM (≈ 10.2 de tus 12 GB)."},
      {"vram_target", "0.85", "{\"vram_gb\":12,\"vram_peak_pct\":95}", "yellow",
       "85% (≈ 10.2 de tus 12 GB): en tu última captura la VRAM llegó al 95%. Bajarlo a 75% (0.75) deja "
       "margen y "
       "evita tirones al cambiar de zona."},
      {"vram_target", "0.75", "{\"vram_gb\":12,\"vram_peak_pct\":95}", "green",
       "Usa 75% de la VRAM (≈ 9.0 de tus 12 GB)."},
      {"vram_target", "0.95", "{}", "yellow", "95%: puede llenar la VRAM y dar tirones al cambiar de zona."},
      {"vram_target", "55", "{}", "yellow",
       "Solo 55%: el juego descarta y recarga texturas más seguido, lo que puede causar texturas borrosas y "
       "tirones. "
       "Con VRAM de sobra conviene 70–90 %."},
      {"vram_target", "0.85", "[1]", "green", "Usa 85% de la VRAM."},
      {"texture_quality", "3", "{\"vram_gb\":16}", "green",
       "Texturas en lo más bajo: casi no aporta FPS con VRAM de sobra, pero no estorba."},
      {"texture_quality", "0", "{\"vram_gb\":16}", "green",
       "Con tu VRAM las texturas altas casi no cuestan FPS."},
      {"texture_quality", "High", "{\"vram_gb\":8}", "yellow", "Con poca VRAM conviene bajarlas."},
      {"texture_quality", "Low", "{\"vram_gb\":8}", "green", ""},
  });
}

TEST(RuleEvaluators, TheOtherSingleSettings) {
  // A texture filter of 4 is too low, but 0 and words such as High pass. Motion blur limited to
  // cinematics is as good as none. A driver is compared with the version the game's own file
  // recommends, found under cfg with its key in lower case: 576.88 is older than 581.57, an equal
  // version is green, and without a recommendation the result is gray.
  expect_all({
      {"texture_filter", "4", "{}", "yellow",
       "4x hace borrosos los suelos y techos a distancia; 8x cuesta casi 0 FPS en GPUs actuales y mejora la "
       "visibilidad."},
      {"texture_filter", "16", "{}", "green", ""},
      {"texture_filter", "0", "{}", "green", ""},
      {"texture_filter", "High", "{}", "green", ""},
      {"motion_blur", "Cinematic only", "{}", "green", "Solo en cinemáticas: en partida no hay desenfoque."},
      {"motion_blur", "Off", "{}", "green", ""},
      {"motion_blur", "On", "{}", "yellow", ""},
      {"corpse_limit", "Small", "{}", "green", "En mínimo: ahorra trabajo al procesador en peleas grandes."},
      {"audio_channels", "0", "{}", "gray", "0 = los canales que tenga Windows."},
      {"audio_channels", "2", "{}", "gray",
       "2 canales. Si usas VQ Tessane con audio 3D (VQ Quenra), ponlo en 8 (7.1) o en 0 con tu salida de "
       "Windows en "
       "7.1."},
      {"driver_version", "576.88", "{\"cfg\":{\"displaydriverversionrecommended\":\"581.57\"}}", "yellow",
       "Más viejo que el recomendado por el juego (581.57): actualiza."},
      {"driver_version", "581.57", "{\"cfg\":{\"displaydriverversionrecommended\":\"581.57\"}}", "green",
       "Igual o más nuevo que el recomendado por el juego (581.57)."},
      {"driver_version", "576.88", "{}", "gray", ""},
      {"drive_type", "HDD", "{}", "red", "Disco mecánico: texturas tardías y tirones."},
      {"drive_type", "SSD", "{}", "green", ""},
  });
  // An unknown name gives null rather than a neutral evaluator, so a caller has to test the result
  // before calling it, as judge does.
  EXPECT_EQ(find_rule_evaluator("unknown"), nullptr);
}

}  // namespace
}  // namespace vq::gamesettings
