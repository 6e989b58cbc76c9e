#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "checks/amd_driver_settings.h"
#include "checks/nvidia_driver_rows.h"

namespace vq::checks {
namespace {

using base::Json;

Json nvidia_info() {
  return {{"gpu_vendor", "nvidia"},
          {"gpu_name", "NVIDIA GeForce RTX 4070"},
          {"vram_gb", 12.0},
          {"game_display", {{"w", 2560}, {"h", 1440}}},
          {"gc_ctx", {{"max_hz", 165}}},
          {"game_snapshot", {{"NVIDIA Reflex · Baja latencia", "0"}, {"Reflex", "1"}}},
          {"fps_caps", {{"game", 0}, {"game_vsync", false}}},
          {"fps_cap_hints", Json::array()},
          {"render", {{"upscaler", "DLSS"}, {"mode", "Balanced"}, {"scale", 0.58}}},
          {"gamecfg",
           {{"entries", Json::array({{{"key", "DLSSPreset"}, {"value", "K"}},
                                     {{"key", "DlssModelSR"}, {"value", 3}}})}}}};
}

TEST(NvidiaSection, DlssContextFromTheGameFacts) {
  const gamesettings::DlssContext context = nvidia_dlss_context(nvidia_info(), 61.5);
  EXPECT_EQ(context.gpu_score, 61.5);
  EXPECT_EQ(context.display_width, 2560.0);
  EXPECT_EQ(context.display_height, 1440.0);
  EXPECT_EQ(context.render_scale, 0.58);
  EXPECT_EQ(context.gpu_name, "NVIDIA GeForce RTX 4070");
  EXPECT_EQ(context.upscaler, "DLSS");
  EXPECT_EQ(context.upscaler_mode, "Balanced");
  EXPECT_EQ(context.dlss_model, "3");

  // Nothing known: the measurement keeps the card's name it holds, and no render means no upscaler.
  const gamesettings::DlssContext empty = nvidia_dlss_context({{"gpu_name", ""}}, std::nullopt);
  EXPECT_FALSE(empty.gpu_name);
  EXPECT_FALSE(empty.upscaler);
  EXPECT_FALSE(empty.display_width);
  EXPECT_FALSE(empty.dlss_model);

  // A game that names no upscaler, or names it in a value of the wrong kind, leaves it unknown.
  for (const Json& upscaler : {Json(nullptr), Json(3)}) {
    Json info = nvidia_info();
    info["render"]["upscaler"] = upscaler;
    EXPECT_FALSE(nvidia_dlss_context(info, 61.5).upscaler) << upscaler.dump();
  }
}

TEST(NvidiaSection, ReflexSettingMatchesTheKeyBeforeItsQualifier) {
  EXPECT_EQ(reflex_setting({{"NVIDIA Reflex · Baja latencia", "0"}}), false);
  EXPECT_EQ(reflex_setting({{"NVIDIA Reflex", 1}}), true);
  EXPECT_EQ(reflex_setting({{"NVIDIA Reflex", "Activado + Boost"}}), true);
  EXPECT_TRUE(reflex_setting({{"Reflex", 1}}).is_null());
  EXPECT_TRUE(reflex_setting(nullptr).is_null());
}

TEST(NvidiaSection, CheckFactsWithNvidiaEncoderProcesses) {
  const std::map<std::uint32_t, std::string> names{
      {10, "NVIDIA Share.exe"}, {11, "obs64.exe"}, {12, "nvcontainer.exe"}, {13, "nvcontainer.exe"}};
  const std::vector<std::uint32_t> sessions{13, 10, 11, 12, 99};
  const std::vector<std::string> found = nvidia_encoder_process_names(sessions, names);
  EXPECT_EQ(found, (std::vector<std::string>{"nvcontainer.exe", "NVIDIA Share.exe", "nvcontainer.exe"}));

  const Json facts = driver_check_facts(nvidia_info(), 61.5, found);
  EXPECT_EQ(facts, (Json{{"max_hz", 165},
                         {"reflex_on", false},
                         {"gpu_score", 61.5},
                         {"enc_procs", Json::array({"NVIDIA Share.exe", "nvcontainer.exe"})}}));
  const Json unknown = driver_check_facts(Json::object(), std::nullopt, std::nullopt);
  EXPECT_TRUE(unknown["max_hz"].is_null());
  EXPECT_TRUE(unknown["gpu_score"].is_null());
  EXPECT_TRUE(unknown["enc_procs"].is_null());
}

TEST(NvidiaSection, RefusedDriverReadAndTheDriverCaps) {
  const Json row = driver_unreadable_row("NvAPI_Initialize devolvió -6");
  EXPECT_EQ(row["id"], "nv_drs");
  EXPECT_EQ(row["cat"], "Panel de control de NVIDIA (configuración 3D)");
  EXPECT_EQ(row["status"], "gray");
  EXPECT_EQ(row["detail"],
            "No se pudo consultar el driver de NVIDIA (NvAPI_Initialize devolvió -6). Revisa los ajustes en "
            "el Panel "
            "de control de NVIDIA → Administrar la configuración 3D.");
  EXPECT_EQ(row["action"],
            (Json{{"type", "open"}, {"label", "Abrir Panel de control de NVIDIA"}, {"target", "nvcp"}}));
  EXPECT_EQ(driver_checks_failed_row()["detail"], "error interno");

  Json info = nvidia_info();
  record_driver_caps(info, {{"frl", 0}, {"vsync_forced", true}});
  EXPECT_EQ(info["fps_caps"], (Json{{"game", 0}, {"game_vsync", false}, {"nvidia", 0}, {"nv_vsync", true}}));
  EXPECT_TRUE(info["fps_cap_hints"].empty());
  record_driver_caps(info, {{"frl", 162}, {"vsync_forced", false}});
  EXPECT_EQ(
      info["fps_cap_hints"],
      Json::array({{{"fps", 162},
                    {"src", "el límite de FPS del driver de NVIDIA (Velocidad máxima de fotogramas)"}}}));
  Json unopened = nvidia_info();
  record_driver_caps(unopened, {{"max_hz", 165}});
  EXPECT_TRUE(unopened["fps_caps"]["nvidia"].is_null());
  EXPECT_TRUE(unopened["fps_caps"]["nv_vsync"].is_null());

  EXPECT_TRUE(runs_nvidia_checks({{"gpu_vendor", "nvidia"}}));
  EXPECT_FALSE(runs_nvidia_checks({{"gpu_vendor", "NVIDIA"}}));
}

std::vector<std::uint8_t> utf16le(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

TEST(AmdSection, SwitchValuesOfEveryRegistryForm) {
  struct Case {
    core::RegValue value;
    std::optional<std::int64_t> number;
  };
  const std::vector<Case> cases{
      {core::RegDword{2}, 2},
      {core::RegQword{0}, 0},
      {core::RegSz{" 0 \t"}, 0},
      {core::RegExpandSz{"1"}, 1},
      {core::RegSz{"on"}, std::nullopt},
      {core::RegBinary{utf16le(u"1")}, 1},
      {core::RegBinary{utf16le(std::u16string(u"\0 1\0\0", 5))}, 1},
      {core::RegBinary{{0x31, 0x00, 0x00}}, std::nullopt},        // odd length
      {core::RegBinary{{0x00, 0xDC, 0x31, 0x00}}, std::nullopt},  // a lone surrogate
      {core::RegMultiSz{{"1"}}, std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(amd_switch_number(cases[i].value), cases[i].number) << i;
}

TEST(AmdSection, SwitchRowsThenTheGuide) {
  const std::array<std::optional<std::int64_t>, 4> readings{1, 2, std::nullopt, 0};
  const std::vector<Json> rows = amd_driver_rows(readings);
  ASSERT_EQ(rows.size(), 31u);
  EXPECT_EQ(rows[0]["status"], "green");
  EXPECT_EQ(rows[0]["value"], "Activado");
  EXPECT_EQ(
      rows[0]["detail"],
      "Se revisa la configuración global de AMD Software: Adrenalin Edition (el equivalente del Panel de "
      "control "
      "y la NVIDIA App para Radeon). Reduce la latencia de entrada. Si activas AMD Anti-Lag 2 en el menú de "
      "VQ, "
      "el juego usa esa versión (mejor) y este interruptor la permite. Se cambia en AMD Software → Gaming → "
      "Gráficos (perfil de gráficos: Personalizado). Al aplicar se guarda en el driver y queda en el "
      "historial; "
      "reinicia el juego (y AMD Software si está abierto).");
  EXPECT_EQ(rows[1]["status"], "yellow");
  EXPECT_EQ(rows[1]["value"], "Activado");
  EXPECT_EQ(rows[1]["action"], (Json{{"type", "fix"},
                                     {"label", "Aplicar"},
                                     {"confirm", "¿Cambiar en el driver de AMD: Radeon Boost → Desactivado?"},
                                     {"reboot", false}}));
  EXPECT_EQ(rows[2]["status"], "manual");
  EXPECT_EQ(rows[2]["value"], "Revisa en AMD Software");
  EXPECT_EQ(rows[2]["action"]["target"], "amd");
  EXPECT_EQ(rows[3]["status"], "green");
  EXPECT_EQ(rows[3]["value"], "Desactivado");
  EXPECT_EQ(rows[4]["id"], "amd_profile");
  EXPECT_EQ(rows[4]["detail"],
            "HYPR-RX y los perfiles «Gaming/eSports» encienden Boost, Super Resolution o Fluid Motion "
            "Frames, que bajan "
            "la nitidez o añaden latencia. Elige Personalizado y ajusta lo de abajo. Dónde: AMD Software → "
            "Gaming → "
            "Gráficos.");
  EXPECT_EQ(rows[30]["id"], "amd_win");
  for (const Json& row : rows) EXPECT_EQ(row["cat"], "AMD Software: Adrenalin (configuración global)");

  // No adapter: four manual switches, the first still introducing the category.
  const std::vector<Json> unread = amd_driver_rows(std::array<std::optional<std::int64_t>, 4>{});
  EXPECT_EQ(unread.size(), 31u);
  EXPECT_EQ(unread[0]["status"], "manual");
  EXPECT_TRUE(unread[0]["detail"].get<std::string>().starts_with("Se revisa la configuración global"));
  EXPECT_EQ(find_amd_switch("amd_chill")->value_name, "KMD_ChillEnabled");
  EXPECT_EQ(find_amd_switch("amd_rsr"), nullptr);
}

}  // namespace
}  // namespace vq::checks
