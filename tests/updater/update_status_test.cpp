/*
 * Checks how the updater's stored fields turn into the status JSON, along with the helpers for
 * replies, the startup check and downloads. offer builds a stored offer and facts describes a
 * running version 2.3.107; update_status_json combines the two, and can also write converted notes
 * back into the fields it receives. The fields are built in memory, so these tests need no program
 * folder.
 */
#include "updater/update_status.h"

#include <gtest/gtest.h>

#include "updater/update_check.h"
#include "updater/update_install.h"
#include "updater_fixture.h"

namespace vq::updater {
namespace {

using base::Json;

// The 7 among the changes is deliberately not an object: code that walks the list has to step over
// such an entry without failing or dropping it.
Json offer(std::string_view version, bool is_signed = true) {
  return Json{{"version", version},
              {"url", "http://127.0.0.1:1/p.zip"},
              {"page", ""},
              {"changes", Json::array({Json{{"version", version}, {"md", "**nuevo**"}}, 7})},
              {"signed", is_signed}};
}

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

StatusFacts facts(bool program_present = true) {
  StatusFacts facts;
  facts.running_version = "2.3.107";
  facts.program_present = program_present;
  facts.site_page = "https://example.invalid/";
  return facts;
}

TEST(UpdateStatusJson, FirstStartReportsNothingOffered) {
  UpdaterFields fields;
  const Json status = update_status_json(fields, facts());
  // Compares the keys in order, so a new or moved key in the status fails here.
  EXPECT_EQ(keys_of(status), (std::vector<std::string>{"current", "phase", "pct", "msg", "auto", "last_check",
                                                       "available", "latest", "dismissed", "can_install",
                                                       "blocked", "game_open", "result", "page"}));
  EXPECT_EQ(status["phase"], "idle");
  EXPECT_EQ(status["last_check"], 0);
  EXPECT_EQ(status["available"], false);
  EXPECT_EQ(status["can_install"], false);
  EXPECT_TRUE(status["latest"].is_null());
  EXPECT_EQ(status["page"], "https://example.invalid/");
}

TEST(UpdateStatusJson, OfferNoLongerNewerShowsAsUpToDate) {
  UpdaterFields fields;
  fields.phase = "available";
  // The same version, an older one, and text that is no version at all. None is newer than
  // 2.3.107, so the stored "available" phase is reported as "uptodate" and the offer is hidden.
  for (const char* version : {"2.3.107", "2.3.1", "basura"}) {
    fields.latest = offer(version);
    const Json status = update_status_json(fields, facts());
    EXPECT_EQ(status["phase"], "uptodate") << version;
    EXPECT_EQ(status["available"], false) << version;
    EXPECT_TRUE(status["latest"].is_null()) << version;
  }
}

TEST(UpdateStatusJson, InstallNeedsSignatureAndProgramFile) {
  struct Case {
    bool is_signed, program_present, can_install;
  };
  // An offer that cannot be installed is still announced: available stays true in all three cases,
  // and only can_install depends on the signature and the program file.
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    UpdaterFields fields;
    fields.latest = offer("2.3.108", c.is_signed);
    const Json status = update_status_json(fields, facts(c.program_present));
    EXPECT_EQ(status["available"], true);
    EXPECT_EQ(status["can_install"], c.can_install) << c.is_signed << c.program_present;
  }
}

TEST(UpdateStatusJson, NotesAreConvertedOnceIntoTheStoredOffer) {
  UpdaterFields fields;
  fields.latest = offer("2.3.108");
  // This entry already has its HTML, which differs from what "x" would give. Keeping "<p>ya</p>"
  // shows that converted notes are not converted again on the next status request.
  fields.latest["changes"].push_back(Json{{"md", "x"}, {"notes_html", "<p>ya</p>"}});
  const Json status = update_status_json(fields, facts());
  EXPECT_EQ(fields.latest["changes"][0]["notes_html"], "<p><b>nuevo</b></p>");
  EXPECT_EQ(fields.latest["changes"][1], 7);
  EXPECT_EQ(fields.latest["changes"][2]["notes_html"], "<p>ya</p>");
  EXPECT_EQ(status["latest"], fields.latest);
}

TEST(MergeReply, ReplacesInPlaceAndAppendsNewKeys) {
  // msg keeps its place between a and b and only its value changes, while ok, which the first
  // object lacks, goes to the end.
  const Json merged = merge_reply(Json{{"a", 1}, {"msg", "x"}, {"b", 2}}, Json{{"ok", false}, {"msg", "y"}});
  EXPECT_EQ(base::json_compact(merged), R"({"a":1,"msg":"y","b":2,"ok":false})");
  // A first argument that is not an object has nowhere to put the keys and comes back unchanged.
  EXPECT_EQ(merge_reply(Json(3), Json{{"ok", true}}), 3);
}

TEST(StartupCheck, DueOnlyFromIdleAfterADay) {
  constexpr double now = 1'800'000'000;
  struct Case {
    Json last_check;
    const char* phase;
    bool due;
  };
  // Ten hours is too soon and twenty-five is enough. A saved time that is not a number, such as
  // "ayer" or null, counts as never checked. The 0 is long overdue, yet a check already running
  // still prevents another.
  for (const Case& c :
       {Case{now - 10 * 3600, "idle", false}, Case{now - 25 * 3600, "idle", true}, Case{"ayer", "idle", true},
        Case{0, "checking", false}, Case{nullptr, "idle", true}}) {
    UpdaterFields fields;
    fields.last_check = c.last_check;
    fields.phase = c.phase;
    EXPECT_EQ(startup_check_due(fields, now), c.due) << base::json_compact(c.last_check) << c.phase;
  }
}

TEST(Download, ProgressDigestAndPackageName) {
  EXPECT_EQ(download_pct(50, 200), 25u);
  // A full download would give 100, but the figure stops at 99, also when more bytes arrive than
  // announced. An unknown total of 0 gives 0 and avoids a division by zero.
  EXPECT_EQ(download_pct(200, 200), 99u);
  EXPECT_EQ(download_pct(500, 200), 99u);
  EXPECT_EQ(download_pct(10, 0), 0u);
  const std::string digest(64, 'a');
  // Hex digits match in either case; a value that is not a string, or is one digit short, does not
  // match.
  EXPECT_TRUE(digest_matches(digest, std::string(64, 'A')));
  EXPECT_FALSE(digest_matches(digest, Json(12)));
  EXPECT_FALSE(digest_matches(digest, Json(std::string(63, 'a'))));
  EXPECT_EQ(package_file_name("2.3.108"), "VQControl_v2.3.108.zip");
}

}  // namespace
}  // namespace vq::updater
