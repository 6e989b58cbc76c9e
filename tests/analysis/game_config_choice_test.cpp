/*
 * Checks which game's configuration file the analysis looks at. config_choice weighs the
 * modification times of the files found, an optional Battlefield 6 profile and an optional pick by
 * the user, and returns the options with a default and a selection. api_cfg_game validates a pick
 * from a request and writes the matching file preferences into the back end's configuration, so
 * the order of requests in the last test matters.
 */
#include "analysis/game_config_choice.h"

#include <gtest/gtest.h>

#include "analysis_fixture.h"
#include "base/json.h"

namespace vq::analysis {
namespace {

using base::Json;

// Only the name and time vary between cases; the folder part is cut off again when an option shows
// its file.
Json file(std::string_view name, double mtime) {
  return Json{{"path", std::string("C:\\Users\\p\\Documents\\Call of Duty\\players\\") + std::string(name)},
              {"mtime", mtime}};
}

std::string stamp(double t) { return "t" + std::to_string(static_cast<long long>(t)); }

TEST(ConfigChoice, TheNewestVersionIsTheDefault) {
  struct Case {
    std::vector<Json> files;
    std::optional<Bf6ProfileFound> bf6;
    const char* want_default;
  };
  // Newest wins: times 5 and 6 give mw4. The _bu file and the options file are passed over despite
  // their time of 99. Battlefield 6 wins with 9 against 5; with an unknown time it loses to a
  // dated file, but it still beats having no files at all.
  const Case cases[] = {
      {{}, std::nullopt, "bo7"},
      {{file("s.1.0.cod26.txt", 10)}, std::nullopt, "mw4"},
      {{file("s.1.0.cod26.txt", 10), file("s.1.0.cod25.txt", 10)},
       std::nullopt,
       "bo7"},  // a tie: the earlier
      {{file("s.1.0.cod25_bu.txt", 99), file("s.1.0.cod25.txt", 5), file("s.1.0.cod26.txt", 6)},
       std::nullopt,
       "mw4"},
      {{file("options.cod26.txt0", 99), file("s.1.0.cod25.txt", 5)}, std::nullopt, "bo7"},
      {{file("s.1.0.cod25.txt", 5)}, Bf6ProfileFound{9.0}, "bf6"},
      {{file("s.1.0.cod25.txt", 5)}, Bf6ProfileFound{std::nullopt}, "bo7"},
      {{}, Bf6ProfileFound{std::nullopt}, "bf6"},
  };
  for (const Case& c : cases) {
    const Json choice = config_choice(c.files, c.bf6, std::nullopt, stamp);
    EXPECT_EQ(choice["default"], c.want_default) << base::json_compact(Json(c.files));
    EXPECT_EQ(choice["sel"], c.want_default);
    EXPECT_EQ(choice["manual"], false);
    // Battlefield 6 is listed only when its profile was found; the other two games are listed even
    // without files.
    EXPECT_EQ(choice["options"].size(), c.bf6 ? 3U : 2U);
  }
  const Json none = config_choice({}, std::nullopt, std::nullopt, stamp);
  // A game without a file keeps all its keys, with null in those about the file.
  EXPECT_EQ(none["options"][0], Json({{"id", "bo7"},
                                      {"name", "Black Ops 7"},
                                      {"tag", "cod25"},
                                      {"file", nullptr},
                                      {"mt", nullptr},
                                      {"mtime", nullptr}}));
  const Json one = config_choice({file("s.1.0.cod25.txt", 5)}, std::nullopt, std::nullopt, stamp);
  EXPECT_EQ(one["options"][0]["file"], "s.1.0.cod25.txt");
  EXPECT_EQ(one["options"][0]["mtime"], "t5");
}

TEST(ConfigChoice, APickCountsOnlyAmongTheOptions) {
  EXPECT_EQ(config_choice({}, std::nullopt, "mw4", stamp)["sel"], "mw4");
  EXPECT_EQ(config_choice({}, std::nullopt, "mw4", stamp)["manual"], true);
  // A pick that is not on offer falls back to the default and is not reported as manual.
  const Json no_bf6 = config_choice({}, std::nullopt, "bf6", stamp);
  EXPECT_EQ(no_bf6["sel"], "bo7");
  EXPECT_EQ(no_bf6["manual"], false);
}

TEST(CfgGameRoute, ThePickIsStoredAndWrittenIntoTheConfiguration) {
  testing::AnalysisFixture fixture;
  ConfigFileSources sources;
  sources.format_time = stamp;
  // Ids must match exactly: capitals, a number and a missing key all get the same refusal.
  for (const Json& body : {Json{{"game", "BO7"}}, Json{{"game", 7}}, Json::object()}) {
    EXPECT_EQ(api_cfg_game(*fixture.backend, sources, body),
              Json({{"ok", false}, {"msg", "Juego no válido."}}));
  }
  const Json reply = api_cfg_game(*fixture.backend, sources, Json{{"game", "mw4"}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["msg"], "Revisando el archivo de Modern Warfare 4…");
  EXPECT_EQ(reply["cfg_game"]["sel"], "mw4");
  const Json config = fixture.backend->config.snapshot();
  // The pick is stored as the file tag, cod26, and not as the id mw4.
  EXPECT_EQ(config["_cfg_prefer"], "cod26");
  EXPECT_EQ(config["_cfg_avoid"], Json::array());
  EXPECT_EQ(config["_cfg_strict"], true);
  EXPECT_EQ(config["_cfg_game_name"], "Modern Warfare 4");

  // Battlefield 6 without its file: accepted, but the choice and the configuration stay.
  const Json bf6 = api_cfg_game(*fixture.backend, sources, Json{{"game", "bf6"}});
  EXPECT_EQ(bf6["ok"], true);
  EXPECT_EQ(bf6["msg"], "Revisando el archivo de …");
  // The pick before was mw4, but the reply selects bo7, the default when no files are found.
  EXPECT_EQ(bf6["cfg_game"]["sel"], "bo7");
  // Finding the profile's path is enough to make bf6 selectable; no time for it is needed.
  sources.find_bf6_profile = [] { return std::optional<std::string>("C:\\PROFSAVE_profile"); };
  EXPECT_EQ(api_cfg_game(*fixture.backend, sources, Json{{"game", "bf6"}})["cfg_game"]["sel"], "bf6");
  EXPECT_EQ(fixture.backend->config.snapshot()["_cfg_prefer"], "cod25");  // from the bo7 choice before
}

}  // namespace
}  // namespace vq::analysis
