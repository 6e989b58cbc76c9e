/*
 * Checks how Battlefield 6 settings become rows of the analysis. Most tests fill a Bf6Facts by
 * hand and pass it to bf6_settings_rows, which needs no disk; the last two go through
 * add_bf6_rows, which gathers the facts with the functions in Bf6Sources and edits the analysis in
 * place. A row carries an id, a status colour, a value or detail text and, where something can be
 * changed, an action. Ids use the option's own spelling, whatever the spelling in the file.
 */
#include "analysis/bf6_settings_rows.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "gamesettings/bf6_files.h"

namespace vq::analysis {
namespace {

using base::Json;

// The date text is fixed, so results do not depend on the time zone. No user.cfg path is set here,
// and tests that want that row must add one. The 16 processors are what thread limits are compared
// with.
Bf6Facts facts_with(std::string profile, std::string vendor = "nvidia") {
  Bf6Facts facts;
  facts.profile_path = "C:\\Users\\p\\Documents\\Battlefield 6\\settings\\PROFSAVE_profile";
  facts.profile_text = std::move(profile);
  facts.profile_mtime = 1.7e9;
  facts.gpu_vendor = std::move(vendor);
  facts.format_time = [](double) { return std::string("2023-11-14 22:13"); };
  facts.processor_count = 16;
  return facts;
}

// The pointer refers into the given rows, so they must outlive it. A missing id gives nullptr,
// which callers check before they dereference.
const Json* find_row(const Json& rows, std::string_view id) {
  for (const Json& row : rows) {
    if (row["id"] == id) return &row;
  }
  return nullptr;
}

TEST(Bf6Rows, OptionsAreJudgedByTheirFirstLine) {
  const Json rows =
      bf6_settings_rows(facts_with("GstRender.NvidiaLowLatency 2\n"
                                   "gstrender.vsyncmode 1\n"
                                   "GstRender.FilmGrain abc\n"
                                   "GstRender.FilmGrain 0\n"
                                   "GstRender.MotionBlurWorld 0.0000001\n"));
  ASSERT_GE(rows.size(), 1U);
  EXPECT_EQ(rows[0]["id"], "bf6_file");
  EXPECT_EQ(rows[0]["status"], "green");
  EXPECT_EQ(rows[0]["rec"], "settings");
  EXPECT_NE(rows[0]["detail"].get<std::string>().find("Modificado 2023-11-14 22:13."), std::string::npos);

  const Json* reflex = find_row(rows, "bf6:GstRender.NvidiaLowLatency");
  ASSERT_NE(reflex, nullptr);
  EXPECT_EQ((*reflex)["status"], "green");
  // An option that is already right offers nothing to do: its action is null and its list of
  // drawbacks is empty.
  EXPECT_EQ((*reflex)["action"], nullptr);
  EXPECT_EQ((*reflex)["cons"], Json::array());

  // The profile spells this key in lower case; the row's id and the key named in its detail still
  // have the capitals.
  const Json* vsync = find_row(rows, "bf6:GstRender.VSyncMode");
  ASSERT_NE(vsync, nullptr);
  EXPECT_EQ((*vsync)["status"], "yellow");
  EXPECT_EQ((*vsync)["action"]["type"], "fix");
  EXPECT_EQ((*vsync)["action"]["confirm"], "¿Cambiar «V-Sync» en el archivo de Battlefield 6?");
  EXPECT_NE((*vsync)["detail"].get<std::string>().find("[clave: GstRender.VSyncMode]"), std::string::npos);

  // The first FilmGrain line holds abc, which is no number. The later line with 0 is not used in
  // its place, so the option gets no row at all.
  EXPECT_EQ(find_row(rows, "bf6:GstRender.FilmGrain"), nullptr);
  // A value of 0.0000001 is still judged green.
  EXPECT_EQ((*find_row(rows, "bf6:GstRender.MotionBlurWorld"))["status"], "green");
  // No user.cfg folder known: no user.cfg row.
  EXPECT_EQ(find_row(rows, "bf6_usercfg"), nullptr);
}

TEST(Bf6Rows, VendorOptionsApplyOnlyToTheirCards) {
  // The vendor is given in capitals here and in lower case by default. With an AMD card the Nvidia
  // line produces no row, while the AMD option at 0 is yellow.
  const Json amd =
      bf6_settings_rows(facts_with("GstRender.NvidiaLowLatency 0\nGstRender.AMDLowLatency 0\n", "AMD"));
  EXPECT_EQ(find_row(amd, "bf6:GstRender.NvidiaLowLatency"), nullptr);
  ASSERT_NE(find_row(amd, "bf6:GstRender.AMDLowLatency"), nullptr);
  EXPECT_EQ((*find_row(amd, "bf6:GstRender.AMDLowLatency"))["status"], "yellow");
}

TEST(Bf6Rows, UserCfgThreadLimits) {
  struct Case {
    bool exists;
    std::string text;
    const char* status;
    const char* value;
  };
  // With 16 processors a count of 32 limits nothing, so the row stays green, as it does without a
  // file. A count of 8 does limit: it is listed with the thread priority, joined by a dot, while
  // the Render line is left out and the \r does not reach the value. In the last case the key is
  // shown as the file spells it, and the setting whose value is "many" is skipped.
  const Case cases[] = {
      {false, "", "green", "No tienes user.cfg"},
      {true, "Thread.ProcessorCount 32\n", "green", "Sin límite de hilos"},
      {true, "Thread.ProcessorCount 8\r\nRender.DrawScreenInfo 1\nThread.JobThreadPriority 0\n", "yellow",
       "Thread.ProcessorCount 8 · Thread.JobThreadPriority 0"},
      {true, "thread.minfreeprocessorcount 99\nThread.MaxProcessorCount many\n", "yellow",
       "thread.minfreeprocessorcount 99"},
  };
  for (const Case& c : cases) {
    // An empty profile still counts as read, unlike a failed one, so the user.cfg row is reached.
    Bf6Facts facts = facts_with("");
    facts.usercfg_path = "D:\\Games\\Battlefield 6\\user.cfg";
    facts.usercfg_exists = c.exists;
    facts.usercfg_text = c.text;
    const Json rows = bf6_settings_rows(facts);
    const Json* usercfg = find_row(rows, "bf6_usercfg");
    ASSERT_NE(usercfg, nullptr) << c.text;
    EXPECT_EQ((*usercfg)["status"], c.status) << c.text;
    EXPECT_EQ((*usercfg)["value"], c.value) << c.text;
    if (std::string_view(c.status) == "yellow") EXPECT_EQ((*usercfg)["action"]["label"], "Quitar límite");
  }
}

TEST(Bf6Rows, AnUnreadableProfileGivesOneGrayRow) {
  Bf6Facts facts = facts_with("");
  // The read error replaces the text. Although a user.cfg path is set, the result stops at one
  // row, whose detail joins the profile's path and the error.
  facts.profile_text = base::failure("acceso denegado");
  facts.usercfg_path = "D:\\user.cfg";
  const Json rows = bf6_settings_rows(facts);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0]["status"], "gray");
  EXPECT_EQ(rows[0]["value"], "No se pudo leer");
  EXPECT_EQ(rows[0]["detail"], facts.profile_path + ": acceso denegado");
}

// The folder named in bf6_ruta.json comes first but has no user.cfg; the Steam folder's limits the
// threads. The row judges that one, as the fix edits it. A profile whose time is unknown says nothing
// of when it was changed.
TEST(Bf6Rows, TheUserCfgJudgedIsTheOneTheFixEdits) {
  const std::string profile = "C:\\Users\\p\\Documents\\Battlefield 6\\settings\\PROFSAVE_profile";
  const std::string steam_cfg = "C:\\Steam\\steamapps\\common\\Battlefield 6\\user.cfg";
  Bf6Sources sources;
  sources.find_profile = [&] { return profile; };
  sources.find_install = [] {
    return std::vector<std::string>{"D:\\Juegos\\Battlefield 6",
                                    "C:\\Steam\\steamapps\\common\\Battlefield 6"};
  };
  // Any path other than the Steam user.cfg yields profile text, so reading the wrong file would
  // not show the limit of 4.
  sources.read_text = [&](const std::string& path) -> base::Result<std::string> {
    if (path == steam_cfg) return std::string("Thread.ProcessorCount 4\n");
    return std::string("GstRender.FutureFrameRendering 1\n");
  };
  sources.file_exists = [&](const std::string& path) { return path == steam_cfg; };
  sources.processor_count = [] { return std::uint64_t{16}; };
  Json analysis{{"checks", Json::array()}, {"info", Json::object()}};
  add_bf6_rows(analysis, sources);
  const Json* usercfg = find_row(analysis["checks"], "bf6_usercfg");
  ASSERT_NE(usercfg, nullptr);
  EXPECT_EQ((*usercfg)["status"], "yellow");
  EXPECT_EQ((*usercfg)["value"], "Thread.ProcessorCount 4");
  EXPECT_NE((*usercfg)["detail"].get<std::string>().find(steam_cfg), std::string::npos);
  EXPECT_EQ((*usercfg)["action"]["type"], "fix");
  // When neither folder has the file, the choice falls on the first folder, giving the path where
  // a new user.cfg would be.
  EXPECT_EQ(gamesettings::choose_bf6_user_cfg({"D:\\A", "C:\\B"}, sources.file_exists), "D:\\A\\user.cfg");

  const Json* file = find_row(analysis["checks"], "bf6_file");
  ASSERT_NE(file, nullptr);
  // rfind with position 0 tests for a prefix: the detail opens with this sentence, with no
  // "Modificado" date before it, because these sources supply no file time.
  EXPECT_EQ((*file)["detail"].get<std::string>().rfind("Es lo mismo que el menú de gráficos del juego", 0),
            0u)
      << (*file)["detail"];
}

TEST(Bf6Rows, TheMainGameRowsGiveWayEvenWithoutAProfile) {
  Json analysis{
      {"checks", Json::array({Json{{"id", "a"}, {"cat", "Red"}},
                              Json{{"id", "b"}, {"cat", "Configuración gráfica de VQ (archivo)"}},
                              Json{{"id", "c"}, {"cat", "VQ: hilos de render y archivo de configuración"}}})},
      {"info", Json::object()},
      {"categories", Json::array({"Red"})}};
  // Empty sources find no profile, yet the two rows in the main game's categories are removed, the
  // unrelated one stays and the Battlefield category is added to the list.
  add_bf6_rows(analysis, Bf6Sources{});
  EXPECT_EQ(analysis["checks"], Json::array({Json{{"id", "a"}, {"cat", "Red"}}}));
  EXPECT_EQ(analysis["categories"], Json::array({"Red", "Battlefield 6 / REDSEC: archivo de configuración"}));
}

}  // namespace
}  // namespace vq::analysis
