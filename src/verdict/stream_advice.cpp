/*
 * Builds streaming advice from the names of the card and the processor, the upload speed and the
 * current load. stream_encoder_advice drives it: encoder_caps turns the card's name into a JSON
 * record of codecs and encoder names, and every later step reads that record instead of the name.
 * Each platform then gets a codec, a resolution and a bitrate fitted to the upload budget. A
 * separate lookup maps executables to the names of streaming apps.
 */
#include "verdict/stream_advice.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "base/json_lookup.h"
#include "base/number_text.h"
#include "base/pattern.h"
#include "base/unicode.h"

namespace vq::verdict {
namespace {

using base::Json;

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

using Groups = std::vector<std::optional<std::string>>;

// A regular-expression group as a 32-bit number; 0 when missing or unreadable.
int group_number(const Groups& match, std::size_t group) {
  if (group >= match.size() || !match[group]) return 0;
  const std::string& text = *match[group];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole group has to be consumed; a number too large for an int is an error and gives 0 as
  // well.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Expects the card's name in lower case, as encoder_caps passes it. H.264 and HEVC are set for
// every NVIDIA card; AV1 and the number of engines depend on the RTX model number.
void nvidia_caps(Json& caps, const std::string& card) {
  caps["vendor"] = "nvidia";
  caps["h264"] = true;
  caps["hevc"] = true;
  caps["encoder"] = "NVENC";
  caps["obs"] =
      Json{{"h264", "NVIDIA NVENC H.264"}, {"hevc", "NVIDIA NVENC HEVC"}, {"av1", "NVIDIA NVENC AV1"}};
  // Splits the model number in two: "rtx 4070 ti super" gives 40, 70 and "ti super". The longest
  // suffix is listed first, since alternatives are tried in order and "ti" would otherwise win and
  // lose the "super".
  static const base::Pattern rtx(R"(rtx\s*(\d{2})(\d{2})\s*(ti\s*super|ti|super)?)");
  if (const std::optional<Groups> match = rtx.search(card)) {
    const int generation = group_number(*match, 1);
    const int tier = group_number(*match, 2);
    std::string suffix = (*match)[3].value_or("");
    // "ti super" and "tisuper" become the same suffix.
    std::erase(suffix, ' ');
    if (generation >= 40) caps["av1"] = true;
    if (generation == 50 && tier >= 90) {
      caps["engines"] = 3;
    } else if (generation == 40 || generation == 50) {
      // Two engines for a tier of 80 or more, and for 70 when the suffix contains "ti": a 4080 and
      // a 4070 Ti get 2, a 4070 Super gets 1. A 5090 is already handled above with 3.
      caps["engines"] = tier >= 80 || (tier == 70 && has(suffix, "ti")) ? 2 : 1;
    } else if (generation <= 20 && tier < 60) {
      caps["note"] = "NVENC de esta generación es de calidad media.";
    }
    // An RTX card is settled here, so the GTX notes below cannot overwrite its note.
    return;
  }
  // Matches by the start of the number: "gtx 10" covers a 1060 and "gtx 9" a 970, while a 1650
  // goes on to its own test. Other cards keep the empty note.
  if (has(card, "gtx 10") || has(card, "gtx 9")) {
    caps["note"] = "NVENC antiguo (Pascal o anterior): calidad menor que en RTX.";
  } else if (has(card, "gtx 1650") && !has(card, "super")) {
    caps["note"] = "La GTX 1650 normal usa el NVENC antiguo (calidad menor).";
  }
}

// Sets the codecs from the four-digit number after "rx". A name without one, such as "rx 580", has
// series 0 and is treated as an older card.
void amd_caps(Json& caps, const std::string& card) {
  caps["vendor"] = "amd";
  caps["encoder"] = "AMF";
  caps["obs"] = Json{{"h264", "AMD HW H.264 (AVC)"}, {"hevc", "AMD HW H.265 (HEVC)"}, {"av1", "AMD HW AV1"}};
  static const base::Pattern rx(R"(rx\s*(\d{4}))");
  const std::optional<Groups> match = rx.search(card);
  const int series = match ? group_number(*match, 1) : 0;
  // The text test covers every number that begins with 65; 6400 has to be named on its own.
  // Returning here leaves all codec flags false, so platform_advice falls back to x264.
  if (series == 6500 || series == 6400 || std::to_string(series).starts_with("65")) {
    caps["note"] = "Esta Radeon no tiene codificador de video: usa la iGPU o el CPU.";
    return;
  }
  caps["h264"] = true;
  caps["hevc"] = true;
  if (series >= 7000) {
    caps["av1"] = true;
  } else {
    caps["note"] = "El H.264 de Radeon anteriores a la serie 7000 pierde calidad a bitrates bajos.";
  }
}

void intel_caps(Json& caps, const std::string& card) {
  caps["vendor"] = "intel";
  caps["encoder"] = "QuickSync";
  caps["h264"] = true;
  caps["hevc"] = true;
  // AV1 is granted only when the name contains "arc"; other Intel graphics keep H.264 and HEVC.
  caps["av1"] = has(card, "arc");
  caps["obs"] = Json{{"h264", "QuickSync H.264"}, {"hevc", "QuickSync HEVC"}, {"av1", "QuickSync AV1"}};
}

Json igpu(std::string_view name, std::string_view codecs, std::string_view obs) {
  return Json{{"name", name}, {"codecs", codecs}, {"obs", obs}};
}

// Any other codec is labelled H.264, the codec that platform_advice starts from.
std::string_view codec_label(std::string_view codec) {
  if (codec == "av1") return "AV1";
  if (codec == "hevc") return "HEVC (H.265)";
  return "H.264";
}

struct Platform {
  std::string_view id;
  std::string_view name;
  // In order of preference: platform_advice takes the first one the card can encode, so reordering
  // the list changes the advice.
  std::vector<std::string_view> codecs;
};

// Built once on the first call and shared afterwards. Its order is also the order of the platforms
// in the reply.
const std::array<Platform, 5>& platforms() {
  static const std::array<Platform, 5> table{{{"youtube", "YouTube", {"av1", "hevc", "h264"}},
                                              {"twitch", "Twitch", {"h264"}},
                                              {"kick", "Kick", {"h264"}},
                                              {"tiktok", "TikTok LIVE", {"h264"}},
                                              {"facebook", "Facebook Live", {"h264"}}}};
  return table;
}

// What the user's upload allows, with a quarter kept free.
struct UploadBudget {
  std::optional<double> mbps;
  // True only for a positive speed. Without it the limits below are not applied, and platforms
  // keep their full bitrate.
  bool ok = false;
  // In kbps, like the platforms' bitrates, while mbps is in megabits.
  double budget = 0;
  bool low = false;
  bool high = false;
  // The bitrate to use when the budget is under a platform's minimum.
  double floor_rate = 0;
};

// 10 Mbps gives a budget of 7500 kbps, which is low; 40 Mbps gives 30000, which is high. An
// unknown speed is neither low nor high.
UploadBudget upload_budget(std::optional<double> mbps) {
  UploadBudget up;
  up.mbps = mbps;
  up.ok = mbps && *mbps > 0;
  if (mbps) up.budget = 0.75 * *mbps * 1000;
  up.low = up.ok && up.budget < 9000;
  up.high = up.ok && up.budget >= 24000;
  // Rounded down to a step of 500 and never under 2500: a budget of 3200 gives 3000, and one of
  // 1500 gives 2500.
  up.floor_rate = std::floor(std::max(up.budget, 2500.0) / 500) * 500;
  return up;
}

struct PlatformBase {
  std::string res;
  std::vector<std::string> notes;
  // The range recommended for the platform, in kbps; platform_advice starts from max and uses min
  // to decide when to lower the resolution.
  double min = 0;
  double max = 0;
};

constexpr std::string_view kRtmpsNote = "Usa la clave con protocolo RTMPS.";

// Gives the starting point for one platform, before the upload speed limits the bitrate. Only
// YouTube's values depend on the codec. The last return serves every id not tested above, which in
// the table is Facebook.
PlatformBase platform_base(std::string_view id, std::string_view codec, const UploadBudget& up,
                           const Json& caps) {
  if (id == "youtube") {
    if (codec == "h264") return {"1920×1080 a 60 FPS", {std::string(kRtmpsNote)}, 6000, 17000};
    // 1440p is offered only with a codec newer than H.264 and a budget of 24000 kbps, which takes
    // an upload of 32 Mbps.
    if (up.high) {
      return {"2560×1440 a 60 FPS",
              {"Subir a 1440p hace que YouTube procese tu video con su códec de mayor calidad, incluso para "
               "quien "
               "lo ve en 1080p.",
               std::string(kRtmpsNote)},
              6000,
              24000};
    }
    return {"1920×1080 a 60 FPS", {std::string(kRtmpsNote)}, 4000, 12000};
  }
  if (id == "twitch") {
    PlatformBase base{"1920×1080 a 60 FPS", {}, 3500, 6000};
    if (caps["vendor"] == "nvidia") {
      base.notes.emplace_back(
          "Con GPU NVIDIA puedes activar «Enhanced Broadcasting» en OBS (Ajustes → Emisión): manda varias "
          "calidades a la vez y Twitch elige los valores automáticamente.");
    }
    base.notes.emplace_back("Si te falta subida, 1664×936 a 60 FPS con 6 Mbps se ve más nítido que 1080p.");
    return base;
  }
  if (id == "kick") return {"1920×1080 a 60 FPS", {}, 4500, 8000};
  if (id == "tiktok") {
    PlatformBase base{
        "1080×1920 vertical a 30 FPS",
        {"TikTok solo acepta H.264.",
         "VQ es horizontal: arma una escena vertical (lienzo 1080×1920), por ejemplo con el plugin "
         "«Aitum Vertical» de OBS, o usa TikTok LIVE Studio con su modo vertical."},
        2500,
        6000};
    // An unknown upload speed is not low, so the note is shown in that case too.
    if (!up.low) base.notes.emplace_back("Con buena subida puedes probar 60 FPS a 6 Mbps.");
    return base;
  }
  return {
      "1920×1080 a 60 FPS", {"Si se ve con cortes, baja a 30 FPS: Facebook recomienda 1080p30."}, 3000, 6000};
}

std::int64_t whole_kbps(double value) {
  // The constant is 2^63, the first double beyond the 64-bit range; converting it or anything
  // larger would be undefined, so the result is held at the maximum.
  if (value >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(value);
}

// Picks the codec first, because the platform's range depends on it, and then fits the bitrate to
// the upload.
Json platform_advice(const Platform& platform, const Json& caps, const UploadBudget& up) {
  std::string_view codec = "h264";
  std::string encoder = "x264 (CPU)";
  bool hw = false;
  // With a card that has HEVC but not AV1, YouTube gets HEVC and Twitch H.264. When no accepted
  // codec is available the defaults above stand: H.264 on the processor.
  for (const std::string_view accepted : platform.codecs) {
    if (caps[std::string(accepted)] == true) {
      codec = accepted;
      // The OBS names may include codecs the card lacks, so the flag tested above decides and this
      // is only a lookup.
      const Json* obs = base::json_member(caps["obs"], accepted);
      encoder = std::string(base::json_text(obs).value_or(""));
      hw = true;
      break;
    }
  }
  PlatformBase base = platform_base(platform.id, codec, up, caps);
  Json warn = nullptr;
  double bitrate = base.max;
  // For Twitch (3500 to 6000 kbps), 7 Mbps leaves a budget of 5250 and gives 5000 with a remark.
  // With 4 Mbps the budget is 3000, under the minimum, so the resolution drops to 720p and the
  // bitrate is 3000. An unknown speed, or a budget of at least the maximum, keeps 6000 without a
  // warning.
  if (up.ok && up.budget < base.max) {
    if (up.budget < base.min) {
      warn = fmt::format("Tu subida ({} Mbps) no alcanza el mínimo recomendado ({} Mbps): baja a 720p60.",
                         base::fmt_number(*up.mbps), base::fmt_number(base.min / 1000));
      // Portrait or landscape is read from the resolution's text, so the word "vertical" in
      // platform_base has to stay.
      base.res = has(base.res, "vertical") ? "720×1280 vertical a 30 FPS" : "1280×720 a 60 FPS";
      bitrate = up.floor_rate;
    } else {
      warn =
          fmt::format("Ajustado a tu subida ({} Mbps, dejando 25 % de margen).", base::fmt_number(*up.mbps));
      bitrate = std::floor(up.budget / 500) * 500;
    }
  }
  std::string accepted;
  for (const std::string_view c : platform.codecs)
    accepted += (accepted.empty() ? "" : ", ") + std::string(codec_label(c));
  Json notes = Json::array();
  for (std::string& note : base.notes) notes.push_back(std::move(note));
  return Json{{"id", platform.id},
              {"name", platform.name},
              {"codec", codec_label(codec)},
              {"encoder", encoder},
              {"res", base.res},
              {"bitrate", whole_kbps(bitrate)},
              {"keyframe", 2},
              {"rate", "CBR"},
              {"notes", std::move(notes)},
              {"warn", std::move(warn)},
              {"hw", hw},
              {"accepted", accepted}};
}

// Chooses the settings by the encoder's name. A null encoder reads as an empty name and gets the
// x264 advice, the only one that uses the number of cores.
Json general_settings(const Json& caps, std::optional<std::uint64_t> cpu_cores) {
  Json general = Json::array();
  const std::string encoder(base::json_text(&caps["encoder"]).value_or(""));
  if (encoder == "NVENC") {
    general =
        Json::array({"Control de frecuencia: CBR · Fotograma clave: 2 s · Perfil: high (H.264) / main (AV1)",
                     "Preset: P5 (lento) — si la GPU va al 99 % en VQ, P4.",
                     "Ajuste: Alta calidad · Multipase: dos pasadas (resolución a un cuarto)",
                     "Look-ahead: desactivado (carga la GPU) · Ajuste psicovisual: activado · B-frames: 2"});
  } else if (encoder == "AMF") {
    general = Json::array({"Control de frecuencia: CBR · Fotograma clave: 2 s",
                           "Preset: Calidad · B-frames: 2 (si tu versión de OBS lo ofrece)",
                           "Si la GPU va al 99 % en VQ, usa el preset Equilibrado."});
  } else if (encoder == "QuickSync") {
    // Kept as an array even with a single sentence, because the audio line is appended to it
    // below.
    general = Json::array({"Control de frecuencia: CBR · Fotograma clave: 2 s · Preset: Calidad"});
  } else {
    general.push_back(
        fmt::format("Tu GPU no tiene codificador por hardware: x264 en «veryfast» con {} núcleos le "
                    "quitará CPU a VQ. Considera la iGPU si tu procesador la tiene.",
                    cpu_cores ? std::to_string(*cpu_cores) : "?"));
  }
  general.push_back("Audio: AAC, 160 kbps, 48 kHz.");
  return general;
}

// The first tip depends on the current load, the last two on the hardware; those between are given
// to everyone.
Json tips(const StreamInputs& in, const Json& caps, const Json& igpu_value) {
  Json tips = Json::array();
  if (in.gpu_util && in.fps_avg && *in.gpu_util >= 95 && *in.fps_avg > 0) {
    // Takes 90% of the average and rounds down to a multiple of 5: 143 FPS gives 128.7 and so 125.
    // A display of 120 Hz then lowers it to 120.
    auto cap = static_cast<std::int64_t>(std::floor(*in.fps_avg * 0.9 / 5) * 5);
    if (in.max_hz) cap = std::min(cap, static_cast<std::int64_t>(*in.max_hz));
    tips.push_back(
        fmt::format("Ahora mismo tu GPU está al {:.0f}% con {:.0f} FPS: para transmitir sin perder cuadros "
                    "limita VQ a ~{} FPS y así le dejas margen al codificador.",
                    *in.gpu_util, *in.fps_avg, cap));
  }
  tips.push_back(
      "Captura el juego con «Captura de juego», no con captura de pantalla (consume menos y no tiene "
      "retraso).");
  tips.push_back(
      "Abre OBS como administrador: Windows le da prioridad de GPU para codificar aunque VQ esté al 99 %.");
  tips.push_back("Pon VQ en pantalla completa; si ves «rendering lag» en OBS, limita los FPS del juego.");
  // encoder_caps starts every card at one engine and only nvidia_caps raises it, which is why the
  // text can name NVENC.
  if (const std::optional<std::int64_t> engines = base::json_int(&caps["engines"]);
      engines && *engines >= 2) {
    tips.push_back(
        fmt::format("Tu GPU tiene {} codificadores NVENC: puedes transmitir y grabar en local al mismo "
                    "tiempo sin que uno frene al otro.",
                    *engines));
  }
  // integrated_gpu returns null when there are no integrated graphics; otherwise the object has
  // all three texts read here.
  if (igpu_value.is_object()) {
    tips.push_back(
        fmt::format("Tu procesador tiene {} ({}). Si están activados en la BIOS, puedes usarlos ({}) para "
                    "la grabación local y dejar la tarjeta solo para el stream.",
                    igpu_value["name"].get<std::string>(), igpu_value["codecs"].get<std::string>(),
                    igpu_value["obs"].get<std::string>()));
  }
  return tips;
}

// A null encoder selects the sentence for cards without hardware encoding. An empty card name is
// replaced by a general word in both sentences, and the card's note, if there is one, closes the
// text.
std::string summary(const Json& caps) {
  const std::string label(base::json_text(&caps["name"]).value_or(""));
  std::string text;
  if (const auto encoder = base::json_text(&caps["encoder"])) {
    std::string codecs;
    for (const std::string_view codec : {"h264", "hevc", "av1"}) {
      if (caps[std::string(codec)] == true)
        codecs += (codecs.empty() ? "" : ", ") + std::string(codec_label(codec));
    }
    text = fmt::format("{}: codifica {} por hardware ({}).", label.empty() ? "GPU" : label, codecs, *encoder);
  } else {
    text = fmt::format("{} no tiene codificador por hardware.", label.empty() ? "Tu GPU" : label);
  }
  const std::string note(base::json_text(&caps["note"]).value_or(""));
  if (!note.empty()) text += " " + note;
  return text;
}

}  // namespace

Json encoder_caps(std::string_view gpu_name, std::string_view gpu_vendor) {
  // Every member gets a default here because later steps read the record through const lookups,
  // which need the key to exist. A card matched by no branch keeps these values: no codecs, no
  // encoder and the vendor as given.
  Json caps{{"vendor", gpu_vendor}, {"name", gpu_name},      {"h264", false},
            {"hevc", false},        {"av1", false},          {"engines", 1},
            {"encoder", nullptr},   {"obs", Json::object()}, {"note", ""}};
  const std::string card = base::to_lower_utf8(gpu_name);
  // The first match wins, and its branch overwrites the vendor given by the caller. AMD is also
  // accepted by vendor alone, which has to be exactly "amd".
  if (has(card, "nvidia") || has(card, "geforce") || has(card, "rtx") || has(card, "gtx")) {
    nvidia_caps(caps, card);
  } else if (has(card, "radeon") || gpu_vendor == "amd") {
    amd_caps(caps, card);
  } else if (has(card, "arc") || has(card, "intel")) {
    intel_caps(caps, card);
  }
  return caps;
}

// Judges by the processor's model name and returns null when it has no integrated graphics or the
// name is not recognised.
Json integrated_gpu(std::string_view cpu_name) {
  const std::string cpu = base::to_lower_utf8(cpu_name);
  if (has(cpu, "intel")) {
    // Finds models that end in F: "12400f" and "13900kf" match, "12700k" does not.
    static const base::Pattern f_model(R"(\b\d{4,5}[a-z]*f\b)");
    // Covers the Ultra models, whose three-digit numbers escape the pattern above, such as "ultra
    // 7 265kf".
    static const base::Pattern ultra_f(R"(ultra \d+ \d{3}kf\b|\d{3}f\b)");
    if (f_model.found_in(cpu) || ultra_f.found_in(cpu)) return nullptr;
    if (has(cpu, "ultra")) return igpu("gráficos Intel integrados", "H.264, HEVC y AV1", "QuickSync");
    return igpu("gráficos Intel UHD integrados", "H.264 y HEVC", "QuickSync");
  }
  if (has(cpu, "ryzen")) {
    // "x3d" stands before "x" so that the full suffix is captured.
    static const base::Pattern ryzen(R"(ryzen \d+ (\d{4})(x3d|x|g|f)?)");
    const std::optional<Groups> match = ryzen.search(cpu);
    if (!match) return nullptr;
    const int model = group_number(*match, 1);
    const std::string suffix = (*match)[2].value_or("");
    // Below 7000 only the G models count as having graphics: a 5600G does, a 5600X does not. From
    // 7000 on it is the reverse, and only F models go without: a 7800X3D has them, a 7500F does
    // not. Json() is null.
    if (model < 7000) {
      return suffix == "g" ? igpu("gráficos Radeon integrados (APU)", "H.264 y HEVC", "AMD HW") : Json();
    }
    return suffix == "f" ? Json() : igpu("gráficos Radeon integrados", "H.264 y HEVC", "AMD HW");
  }
  return nullptr;
}

// The capabilities, the integrated graphics and the budget are worked out once and shared by all
// platforms, so the parts of the reply agree. An upload speed that is absent or not finite is
// written as null.
Json stream_encoder_advice(const StreamInputs& in) {
  const Json caps = encoder_caps(in.gpu_name, in.gpu_vendor);
  const Json igpu_value = integrated_gpu(in.cpu_name);
  const UploadBudget up = upload_budget(in.upload_mbps);
  Json platform_list = Json::array();
  for (const Platform& platform : platforms()) platform_list.push_back(platform_advice(platform, caps, up));
  return Json{
      {"summary", summary(caps)},
      {"platforms", std::move(platform_list)},
      {"general", general_settings(caps, in.cpu_cores)},
      {"tips", tips(in, caps, igpu_value)},
      {"upload_mbps", in.upload_mbps && std::isfinite(*in.upload_mbps) ? Json(*in.upload_mbps) : Json()},
      {"caps", caps},
      {"igpu", igpu_value}};
}

// Compares the whole file name, ignoring case, so a path or a name without ".exe" finds nothing.
// The returned view points into a static table and stays valid after the call.
std::optional<std::string_view> streaming_app_name(std::string_view exe) {
  struct Named {
    std::string_view exe;
    std::string_view name;
  };
  // The exe names have to be written in lower case, since the argument is lowered before the
  // comparison. The array's size has to grow with each added entry.
  static constexpr std::array<Named, 14> kApps{{{"obs.exe", "OBS Studio"},
                                                {"obs64.exe", "OBS Studio"},
                                                {"obs32.exe", "OBS Studio"},
                                                {"vmix.exe", "vMix"},
                                                {"vmix64.exe", "vMix"},
                                                {"xsplit.core.exe", "XSplit"},
                                                {"xsplit.broadcaster.exe", "XSplit"},
                                                {"meld studio.exe", "Meld Studio"},
                                                {"tiktokstudio.exe", "TikTok LIVE Studio"},
                                                {"tiktok live studio.exe", "TikTok LIVE Studio"},
                                                {"twitch studio.exe", "Twitch Studio"},
                                                {"streamlabs obs.exe", "Streamlabs"},
                                                {"streamlabs desktop.exe", "Streamlabs"},
                                                {"prismlivestudio.exe", "PRISM Live Studio"}}};
  const std::string lower = base::to_lower_utf8(exe);
  for (const Named& app : kApps) {
    if (app.exe == lower) return app.name;
  }
  return std::nullopt;
}

}  // namespace vq::verdict
