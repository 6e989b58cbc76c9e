/*
 * Collects a whole PC profile for several named cases and checks the JSON that comes back.
 * collect_on puts the case name in an environment variable and then calls collect_sysinfo, so the
 * variable is in place when collection starts. Two tests read healthy PCs; the last covers scripts
 * that fail or give values of the wrong type, where the profile must still be usable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "base/json.h"
#include "hardware/machine_profile.h"

namespace vq::hardware {
namespace {

using base::Json;

CollectedProfile collect_on(const char* pc) {
  // The variable stays set in the process after the call, so each test has to name its own PC
  // through here before it collects.
  _putenv_s("VQ_POWERSHELL_STANDIN", pc);
  return collect_sysinfo(Json::object(), Json::object(), Json::object());
}

TEST(ProfileCollection, AnIntelAndNvidiaPc) {
  const CollectedProfile collected = collect_on("intel-nvidia");
  ASSERT_TRUE(collected.script_answered);
  const Json& profile = collected.profile;
  EXPECT_EQ(profile["cpu"]["name"], "13th Gen Intel(R) Core(TM) i7-13700K");
  EXPECT_EQ(profile["cpu"]["platform"], "LGA1700");
  EXPECT_TRUE(profile["cpu"]["score"].is_number());
  EXPECT_EQ(profile["gpu"]["name"], "NVIDIA GeForce RTX 4070");
  // The discrete card is reported as the main one, and the integrated one goes to the others.
  EXPECT_EQ(profile["gpu"]["others"], Json::array({"Intel(R) UHD Graphics 770"}));
  EXPECT_EQ(profile["gpu"]["vram_gb"], 12.0);
  EXPECT_EQ(profile["ram"]["gb"], 32);
  EXPECT_EQ(profile["ram"]["type"], "DDR5");
  EXPECT_EQ(profile["board"]["tpm"], Json({{"spec", "2.0"}, {"on", true}}));
  EXPECT_EQ(profile["board"]["virt"], true);
  // The size is asserted first because indexing a const array past its end is undefined.
  ASSERT_EQ(profile["disks"].size(), 2u);
  EXPECT_EQ(profile["disks"][0]["note"], "NVMe");
  EXPECT_EQ(profile["disks"][1]["vols"][0]["Label"], "Juegos");
  ASSERT_EQ(profile["net"].size(), 2u);
  EXPECT_EQ(profile["net"][1]["note"], "Wi-Fi: para jugar es mejor cable (menos jitter y pérdida)");
  // The test PC's own display, read through Windows.
  EXPECT_TRUE(profile["monitors"].is_array());
  // The clock differs from run to run, so the time gets a lower bound instead of an exact value.
  EXPECT_GT(profile["time"].get<double>(), 1.7e9);
}

TEST(ProfileCollection, AnAmdAndRadeonPc) {
  const Json profile = collect_on("amd-radeon").profile;
  EXPECT_EQ(profile["cpu"]["name"], "AMD Ryzen 7 7800X3D 8-Core Processor");
  EXPECT_EQ(profile["cpu"]["platform"], "AM5");
  EXPECT_EQ(profile["gpu"]["name"], "AMD Radeon RX 7800 XT");
  EXPECT_EQ(profile["gpu"]["vram_gb"], 16.0);
  EXPECT_TRUE(profile["gpu"]["score"].is_number());
  // virt is not always a boolean: here it is the text hv, where the other PC gives true.
  EXPECT_EQ(profile["board"]["virt"], "hv");
  EXPECT_EQ(profile["disks"][0]["vols"].size(), 2u);
}

// A script that gave nothing still yields every key, and the profile says why in Windows' words.
TEST(ProfileCollection, SilenceGarbageAndMistypedValuesStillGiveAWholeProfile) {
  // The cases are no output, output that is not data and is quoted in the message, and queries
  // that found no processor, memory or graphics card.
  const std::pair<const char*, const char*> failures[] = {
      {"silent", "Windows no dio los datos de tu equipo: PowerShell terminó sin dar datos."},
      {"garbage", "Windows no dio los datos de tu equipo: WARNING: Get-CimInstance : Acceso denegado."},
      {"queries-failed",
       "Windows no dio los datos de tu equipo: sus consultas no encontraron procesador, memoria ni tarjeta "
       "gráfica."},
  };
  for (const auto& [pc, why] : failures) {
    const CollectedProfile collected = collect_on(pc);
    EXPECT_FALSE(collected.script_answered) << pc;
    EXPECT_EQ(collected.failure, why) << pc;
    EXPECT_EQ(collected.profile["error"], why) << pc;
    EXPECT_EQ(collected.profile["cpu"]["name"], "") << pc;
    EXPECT_EQ(collected.profile["ram"]["type"], "RAM") << pc;
    EXPECT_EQ(collected.profile["disks"], Json::array()) << pc;
    // The twelve keys include error, which is absent when the script answered, as the mistyped
    // case below shows.
    EXPECT_EQ(collected.profile.size(), 12u) << pc;
  }
  // Values of the wrong type do not make the answer a failure: the bad fields checked here fall
  // back to empty text, null or the default RAM, while the readable card name is kept.
  const CollectedProfile mistyped = collect_on("mistyped");
  EXPECT_TRUE(mistyped.script_answered);
  EXPECT_FALSE(mistyped.profile.contains("error"));
  const Json& profile = mistyped.profile;
  EXPECT_EQ(profile["cpu"]["name"], "");
  EXPECT_EQ(profile["gpu"]["name"], "NVIDIA GeForce RTX 3060");
  EXPECT_EQ(profile["gpu"]["vram_gb"], nullptr);
  EXPECT_EQ(profile["ram"]["type"], "RAM");
  EXPECT_EQ(profile["board"]["maker"], nullptr);
  EXPECT_EQ(profile["board"]["tpm"], nullptr);
  EXPECT_EQ(profile["disks"].size(), 1u);
  EXPECT_EQ(profile["net"][0]["score"], nullptr);
}

}  // namespace
}  // namespace vq::hardware
