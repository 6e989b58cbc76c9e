/*
 * Exercises the power limit code with function pointers to a scripted card in place of the NVML
 * library. card_library resets the static Card state and returns a filled library, so a test calls
 * it first and then changes readings, limits or status. The waiting step is passed in as a
 * callback, which lets the restore tests count pauses without sleeping. The state and action tests
 * need no card: they turn JSON into JSON, with the restore and forget steps replaced by counters.
 */
#include "driver/gpu_power.h"

#include <gtest/gtest.h>

#include <vector>

namespace vq::driver {
namespace {

using base::Json;
namespace api = sys::nvml_api;

Json json(std::string_view text) { return base::parse_json(text).value(); }

// A pretend card whose enforced limit reads from a script, one value per call.
struct Card {
  // The members are static because the library entries are plain function pointers and carry no
  // object with them. That makes the state shared between tests.
  static inline std::uint32_t least = 100000;
  static inline std::uint32_t most = 300000;
  static inline api::Status set_status = 0;
  static inline std::vector<std::uint32_t> readings;
  static inline std::size_t reads = 0;

  static api::Status constraints(api::Device, std::uint32_t* low, std::uint32_t* high) {
    *low = least;
    *high = most;
    return 0;
  }
  static api::Status set(api::Device, std::uint32_t) { return set_status; }
  // Hands out the readings in order and then repeats the last one. It needs at least one reading,
  // since size() - 1 wraps around on an empty vector, and reads goes on counting past the end.
  static api::Status enforced(api::Device, std::uint32_t* value) {
    *value = readings[std::min(reads++, readings.size() - 1)];
    return 0;
  }
};

// Sets every Card member back, so overrides made before this call are lost. The default range is
// 100000 to 300000 and setting a limit succeeds.
sys::Nvml card_library() {
  Card::least = 100000;
  Card::most = 300000;
  Card::set_status = 0;
  Card::readings = {};
  Card::reads = 0;
  sys::Nvml nvml;
  nvml.loaded = true;
  // A made-up handle that is merely not null; the Card functions ignore it.
  nvml.device = reinterpret_cast<api::Device>(1);
  nvml.entry.power_limit_constraints = &Card::constraints;
  nvml.entry.set_power_limit = &Card::set;
  nvml.entry.enforced_power_limit = &Card::enforced;
  return nvml;
}

TEST(GpuPowerRestoreTest, WaitsUntilTheCardReachesTheDefault) {
  const sys::Nvml nvml = card_library();
  // In milliwatts. The first two readings are too far from 250000, each followed by one pause; the
  // third is 500 away and is accepted as reached.
  Card::readings = {280000, 270000, 250500};
  std::vector<std::chrono::milliseconds> waits;
  const PowerRestore restored =
      restore_power_limit_on(nvml, json(R"({"power_default": 250000})"),
                             [&waits](std::chrono::milliseconds pause) { waits.push_back(pause); });
  ASSERT_TRUE(std::holds_alternative<std::uint32_t>(restored));
  // The result is the default that was asked for, not the 250500 last read.
  EXPECT_EQ(std::get<std::uint32_t>(restored), 250000u);
  EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(200))));
}

TEST(GpuPowerRestoreTest, CardThatStaysAwayFails) {
  const sys::Nvml nvml = card_library();
  // 1001 milliwatts above the default, so it never counts as reached, and the message cuts it to
  // 251 W.
  Card::readings = {251001};
  int waits = 0;
  const PowerRestore restored =
      restore_power_limit_on(nvml, json(R"({"power_default": 250000})"), [&waits](auto) { ++waits; });
  EXPECT_EQ(std::get<std::string>(restored), "El driver aceptó el cambio pero la tarjeta sigue en 251 W");
  EXPECT_EQ(waits, 10);
  // One reading comes before the first pause and one after each of the ten pauses, which makes
  // eleven.
  EXPECT_EQ(Card::reads, 11u);
}

TEST(GpuPowerRestoreTest, RefusalsBeforeTheChange) {
  struct Case {
    const char* info;
    std::uint32_t most;
    api::Status set_status;
    bool loaded;
    const char* message;
  };
  // The cases follow the order of the checks: no library, no usable default (a fraction counts as
  // none), no range, a default outside the range, then the status returned when the limit is set.
  // Status 999 has no text of its own, so its number is shown.
  for (const Case& c :
       {Case{R"({"power_default": 250000})", 300000, 0, false, "No hay tarjeta NVIDIA"},
        Case{R"({"power_default": 250000.5})", 300000, 0, true, "El driver no informa el límite de potencia"},
        Case{R"({})", 300000, 0, true, "El driver no informa el límite de potencia"},
        Case{R"({"power_default": 250000})", 0, 0, true, "El driver no informa el rango de potencia"},
        Case{R"({"power_default": 250000})", 200000, 0, true, "Fuera del rango permitido (100–200 W)"},
        Case{R"({"power_default": 250000})", 300000, 4, true, "Se necesita permiso de administrador"},
        Case{R"({"power_default": 250000})", 300000, 3, true,
             "El driver no permite cambiar el límite de potencia desde fuera en esta tarjeta"},
        Case{R"({"power_default": 250000})", 300000, 999, true, "NVML respondió con el código 999"}}) {
    sys::Nvml nvml = card_library();
    nvml.loaded = c.loaded;
    // These come after card_library, which would otherwise put the defaults back.
    Card::most = c.most;
    Card::set_status = c.set_status;
    Card::readings = {250000};
    // The pause callback does nothing, as these cases end before any waiting.
    const PowerRestore restored = restore_power_limit_on(nvml, json(c.info), [](auto) {});
    ASSERT_TRUE(std::holds_alternative<std::string>(restored)) << c.message;
    EXPECT_EQ(std::get<std::string>(restored), c.message);
  }
}

TEST(GpuPowerStateTest, WattsAndVerdict) {
  // Limits become watts, with 99500 rounded up to 100.0. The extra is (255000 - 250000) / 250000,
  // or 2 %. The current limit equals the default, so applied is false.
  const Json state = gpu_power_state(
      json(R"({"power_limit": 250000, "power_default": 250000, "power_max": 255000, "power_min": 99500,
               "max_clock": 2800})"),
      json(R"({"balance": {"current": {"limiter": "gpu", "render": "2560×1440"}}})"), true);
  EXPECT_EQ(state, json(R"({"vendor": "nvidia", "level": "high",
      "text": "Con tu procesador, tu tarjeta y tu resolución (2560×1440), la tarjeta gráfica es la que limita tus FPS: un overclock automático suele dar alrededor de 3–8 % más FPS.",
      "warn": null,
      "power": {"current": 250.0, "default": 250.0, "max": 255.0, "min": 100.0, "extra_pct": 2.0,
                "can_raise": true, "on": true, "applied": false},
      "max_clock": 2800, "max_mem_clock": null})"));
  // 254000 leaves only 1.6 % above the default, too little to offer raising it, while the 2 %
  // above was enough.
  EXPECT_FALSE(gpu_power_state(json(R"({"power_default": 250000, "power_max": 254000})"), Json::object(),
                               false)["power"]["can_raise"]);
  // Without a verdict for the current resolution the native one is used. The missing power figures
  // come out as null instead of zero.
  const Json bare = gpu_power_state(
      Json::object(), json(R"({"gpu_vendor": "amd", "balance": {"native": {"limiter": "cpu"}}})"), false);
  EXPECT_EQ(bare["vendor"], "amd");
  EXPECT_EQ(bare["level"], "low");
  EXPECT_EQ(bare["power"]["current"], nullptr);
  EXPECT_EQ(bare["power"]["applied"], false);
  // Without a verdict the text names the button the page shows in that state, or none at all when
  // another check would not give one either.
  for (const auto& [info, text] : std::vector<std::pair<const char*, const char*>>{
           {R"({})",
            "Pulsa «Revisar mi PC» en Optimizar: con tu procesador y tu tarjeta sabremos si la "
            "tarjeta gráfica es la que limita tus FPS."},
           {R"({"gpu_vendor": "nvidia"})",
            "Pulsa «Revisar de nuevo» en Optimizar: con tu procesador y tu tarjeta sabremos si la tarjeta "
            "gráfica es la que limita tus FPS."},
           {R"({"balance": {"native": null, "current": null, "note": "No reconocí: GPU."}})",
            "No se sabe si la tarjeta gráfica es la que limita tus FPS: la revisión no reconoció tu "
            "procesador, tu tarjeta o tu resolución."}}) {
    const Json none = gpu_power_state(Json::object(), json(info), false);
    // Even without a verdict there is a level, the string "none", and a text to show.
    EXPECT_EQ(none["level"], "none") << info;
    EXPECT_EQ(none["text"], text) << info;
  }
  EXPECT_EQ(gpu_power_state(Json::object(), json(R"({"balance": {"current": {"limiter": "balanced"}}})"),
                            false)["level"],
            "medium");
}

TEST(GpuPowerActionTest, Replies) {
  int restores = 0;
  auto restore = [&restores]() -> PowerRestore {
    ++restores;
    // One milliwatt under 250 W, to show that the reply cuts the figure to 249 W instead of
    // rounding it.
    return std::uint32_t{249999};
  };
  int forgotten = 0;
  auto forget = [&forgotten] { ++forgotten; };
  EXPECT_EQ(gpu_power_action_reply(json(R"({})"), forget, restore)["msg"], "Acción desconocida");
  // An action that is not a string is answered like a missing one.
  EXPECT_EQ(gpu_power_action_reply(json(R"({"action": 5})"), forget, restore)["msg"], "Acción desconocida");
  EXPECT_EQ(gpu_power_action_reply(json(R"({"action": "power_max"})"), forget, restore)["ok"], false);
  // Requests that are not understood must neither touch the card nor forget anything; the counters
  // prove it.
  EXPECT_EQ(restores, 0);
  EXPECT_EQ(forgotten, 0);
  // The card back at its factory limit is the whole answer: no promise about a later start.
  EXPECT_EQ(gpu_power_action_reply(json(R"({"action": "power_default"})"), forget, restore),
            json(R"({"ok": true, "msg": "Límite de potencia de vuelta al de fábrica (249 W)."})"));
  // The successful restore called forget exactly once.
  EXPECT_EQ(forgotten, 1);
  // When the restore fails, its reason goes in brackets into a message that tells the user what a
  // restart will do.
  EXPECT_EQ(
      gpu_power_action_reply(json(R"({"action": "power_default"})"), forget,
                             []() -> PowerRestore { return std::string("No hay tarjeta NVIDIA"); })["msg"],
      "No se pudo cambiar ahora (No hay tarjeta NVIDIA); al reiniciar el PC vuelve solo al de fábrica.");
}

}  // namespace
}  // namespace vq::driver
