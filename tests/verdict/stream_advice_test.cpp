/*
 * Pins the streaming advice: the encoder facts reported for a card name, the per-platform settings
 * built from that card and the readings given, the graphics credited to a processor, and the
 * recognition of streaming programs. The functions are called directly with literal names and
 * their JSON is compared field by field, often against exact Spanish text. Platforms and tips are
 * addressed by position, so reordering those arrays breaks the tests even when their content stays
 * the same.
 */
#include "verdict/stream_advice.h"

#include <gtest/gtest.h>

namespace vq::verdict {
namespace {

using base::Json;

// Several names differ by a suffix alone, so matching a short model number first would give the
// wrong row: the 4070 Ti SUPER has two engines and the 4070 SUPER one, and the plain GTX 1650
// carries a note that the 1650 SUPER does not.
TEST(StreamAdvice, CardsGetTheirEncoderCodecsAndEngines) {
  struct Case {
    const char* card;
    bool av1;
    int engines;
    const char* note;
  };
  for (const Case& c :
       {Case{"NVIDIA GeForce RTX 4070 Ti SUPER", true, 2, ""},
        Case{"NVIDIA GeForce RTX 4070 SUPER", true, 1, ""}, Case{"NVIDIA GeForce RTX 5090", true, 3, ""},
        Case{"NVIDIA GeForce RTX 4090", true, 2, ""}, Case{"NVIDIA GeForce RTX 3060", false, 1, ""},
        Case{"NVIDIA GeForce RTX 2050", false, 1, "NVENC de esta generación es de calidad media."},
        Case{"NVIDIA GeForce GTX 1650 SUPER", false, 1, ""},
        Case{"NVIDIA GeForce GTX 1650", false, 1, "La GTX 1650 normal usa el NVENC antiguo (calidad menor)."},
        Case{"NVIDIA GeForce GTX 1080", false, 1,
             "NVENC antiguo (Pascal o anterior): calidad menor que en RTX."}}) {
    const Json caps = encoder_caps(c.card, "");
    EXPECT_EQ(caps["encoder"], "NVENC") << c.card;
    EXPECT_EQ(caps["av1"], c.av1) << c.card;
    EXPECT_EQ(caps["engines"], c.engines) << c.card;
    EXPECT_EQ(caps["note"], c.note) << c.card;
  }
  const Json radeon = encoder_caps("AMD Radeon RX 7800 XT", "amd");
  EXPECT_EQ(radeon["av1"], true);
  EXPECT_EQ(radeon["note"], "");
  // With an empty second argument the card name alone has to lead to the right answer.
  EXPECT_EQ(encoder_caps("AMD Radeon RX 6700 XT", "")["av1"], false);
  const Json arc = encoder_caps("Intel(R) Arc(TM) A770 Graphics", "");
  EXPECT_EQ(arc["encoder"], "QuickSync");
  EXPECT_EQ(arc["av1"], true);
}

TEST(StreamAdvice, ARadeonWithoutAnEncoderFallsBackToTheProcessor) {
  // Nothing but the card name is set, so the fallback to x264 has to follow from the card itself.
  const Json advice = stream_encoder_advice({.gpu_name = "AMD Radeon RX 6500 XT"});
  for (const Json& platform : advice["platforms"]) {
    EXPECT_EQ(platform["encoder"], "x264 (CPU)");
    EXPECT_EQ(platform["hw"], false);
  }
  EXPECT_EQ(advice["general"][0], "Control de frecuencia: CBR · Fotograma clave: 2 s");
  EXPECT_EQ(advice["summary"],
            "AMD Radeon RX 6500 XT: codifica  por hardware (AMF). Esta Radeon no tiene "
            "codificador de video: usa la iGPU o el CPU.");
}

// The expected bitrates at 10 and 4 Mbps are 75 % of the upload: 7500 and 3000. At 40 Mbps that
// share would be 30000, yet 24000 is expected, so a fast line does not raise the figure further.
TEST(StreamAdvice, BitratesFitTheUpload) {
  struct Case {
    double upload;
    const char* res;
    std::int64_t bitrate;
    // Null here means that the reply's warning must be JSON null, not an empty string.
    const char* warn_start;
  };
  for (const Case& c :
       {Case{40, "2560×1440 a 60 FPS", 24000, nullptr},
        Case{10, "1920×1080 a 60 FPS", 7500, "Ajustado a tu subida (10 Mbps"},
        Case{4, "1280×720 a 60 FPS", 3000, "Tu subida (4 Mbps) no alcanza el mínimo recomendado (4 Mbps)"}}) {
    const Json advice =
        stream_encoder_advice({.gpu_name = "NVIDIA GeForce RTX 4080", .upload_mbps = c.upload});
    const Json& youtube = advice["platforms"][0];
    EXPECT_EQ(youtube["codec"], "AV1") << c.upload;
    EXPECT_EQ(youtube["res"], c.res) << c.upload;
    EXPECT_EQ(youtube["bitrate"], c.bitrate) << c.upload;
    if (c.warn_start) {
      EXPECT_TRUE(youtube["warn"].get<std::string>().starts_with(c.warn_start)) << youtube["warn"];
    } else {
      EXPECT_TRUE(youtube["warn"].is_null());
    }
  }
  // 75 % of 3 Mbps would be 2250, but the bitrate stays at 2500.
  const Json slow = stream_encoder_advice({.gpu_name = "NVIDIA GeForce RTX 4080", .upload_mbps = 3});
  const Json& tiktok = slow["platforms"][3];
  EXPECT_EQ(tiktok["res"], "720×1280 vertical a 30 FPS");
  EXPECT_EQ(tiktok["bitrate"], 2500);
  EXPECT_EQ(tiktok["notes"].size(), 2u);
  // With no upload given there is nothing to shrink the bitrate to: the field is null, and the
  // TikTok entry has three notes instead of two.
  const Json none = stream_encoder_advice({.gpu_name = "NVIDIA GeForce RTX 4080"});
  EXPECT_EQ(none["platforms"][3]["notes"].size(), 3u);
  EXPECT_TRUE(none["upload_mbps"].is_null());
  EXPECT_EQ(none["platforms"][1]["bitrate"], 6000);
}

// The model's suffix decides: 12400F, 265KF and 7500F yield null, while 265K and 7950X3D have
// graphics. A G model such as the 5600G is named as an APU, apart from the plainer name given to
// the 7950X3D.
TEST(StreamAdvice, IntegratedGraphicsOfTheProcessor) {
  EXPECT_TRUE(integrated_gpu("12th Gen Intel(R) Core(TM) i5-12400F").is_null());
  EXPECT_EQ(integrated_gpu("Intel(R) Core(TM) Ultra 7 265K")["codecs"], "H.264, HEVC y AV1");
  EXPECT_TRUE(integrated_gpu("Intel(R) Core(TM) Ultra 7 265KF").is_null());
  EXPECT_EQ(integrated_gpu("AMD Ryzen 5 5600G with Radeon Graphics")["name"],
            "gráficos Radeon integrados (APU)");
  EXPECT_TRUE(integrated_gpu("AMD Ryzen 7 5800X 8-Core Processor").is_null());
  EXPECT_EQ(integrated_gpu("AMD Ryzen 9 7950X3D 16-Core Processor")["name"], "gráficos Radeon integrados");
  EXPECT_TRUE(integrated_gpu("AMD Ryzen 5 7500F 6-Core Processor").is_null());
  EXPECT_TRUE(integrated_gpu("AMD Ryzen AI 9 HX 370").is_null());
}

TEST(StreamAdvice, ABusyCardGetsAFrameCapTipAndAppsAreNamed) {
  // The text shows the average of 143.6 rounded, as 144 FPS. The RTX 4090 is used because its two
  // engines also bring the tip about recording while streaming.
  const Json advice = stream_encoder_advice(
      {.gpu_name = "NVIDIA GeForce RTX 4090", .gpu_util = 97, .fps_avg = 143.6, .max_hz = 144});
  EXPECT_EQ(advice["tips"][0],
            "Ahora mismo tu GPU está al 97% con 144 FPS: para transmitir sin perder cuadros "
            "limita VQ a ~125 FPS y así le dejas margen al codificador.");
  EXPECT_EQ(advice["tips"][4],
            "Tu GPU tiene 2 codificadores NVENC: puedes transmitir y grabar en local al mismo "
            "tiempo sin que uno frene al otro.");
  // The lookup ignores case but needs the extension, so "obs64" alone gives no name.
  EXPECT_EQ(streaming_app_name("OBS64.EXE"), "OBS Studio");
  EXPECT_FALSE(streaming_app_name("obs64"));
}

}  // namespace
}  // namespace vq::verdict
