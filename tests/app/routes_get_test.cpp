/*
 * Exercises the GET routes through route_request: the pages, the manual, the version, showing the
 * window, metrics, the autostart state and the image files. Replies are compared with what the
 * context holds or with what its actions left in Recorded. ImageRoutesTest adds a program folder
 * on disk, laid out so that a name escaping the image folder would reach a real file. Showing the
 * window happens on another thread, so that test waits for the effect before it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "app/route_tables.h"
#include "app/router.h"
#include "eventually.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

using namespace vq::app::testing;

class GetRoutesTest : public ::testing::Test {
 protected:
  // Built before context, whose actions hold a copy of this pointer.
  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
  ServerContext context = full_context(recorded);
};

TEST_F(GetRoutesTest, PagesAreTheSameBytesUnderBothNames) {
  const HttpReply root = route_request(get("/"), context);
  // The query must not keep /index.html from matching, nor change a byte of the page.
  const HttpReply index = route_request(get("/index.html?x=1"), context);
  EXPECT_EQ(root.status, 200);
  EXPECT_EQ(root.body, context.index_page);
  EXPECT_EQ(index.body, root.body);
  EXPECT_EQ(header_of(root, "Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(route_request(get("/overlay"), context).body, context.overlay_page);
  EXPECT_EQ(route_request(get("/overlay.html"), context).body, context.overlay_page);
}

TEST_F(GetRoutesTest, AnEmptyPageIsAnEmptyBody) {
  // An empty page still counts as a page: the answer is 200 with no body, not a 404 or the pending
  // reply.
  context.index_page.clear();
  const HttpReply reply = route_request(get("/"), context);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "");
}

// The manual takes the language and the print flag from the query and the maker's addresses from the
// build; its data, written in both languages, never goes through the translation table.
TEST_F(GetRoutesTest, ManualPagesAndData) {
  context.open_addresses.mail = "autor@example.org";
  // Without a donation address the page leaves out that block, which is checked below by the
  // missing class pdon.
  context.open_addresses.donate.clear();
  // print=1 adds a script with the print call at the very end of the page, which is why the end is
  // compared. The page language comes from lang in the query, since no x-lang header is sent.
  const HttpReply page = route_request(get("/manual.html?print=1&lang=en"), context);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(header_of(page, "Content-Type"), "text/html; charset=utf-8");
  EXPECT_TRUE(page.body.starts_with("<!doctype html><html lang=\"en\">"));
  EXPECT_TRUE(page.body.ends_with("print(),400))</script></body></html>"));
  EXPECT_NE(page.body.find("mailto:autor@example.org"), std::string::npos);
  EXPECT_EQ(page.body.find("class=\"pdon\""), std::string::npos);
  // With no lang in the query the page is in English; Spanish has to be asked for.
  EXPECT_NE(route_request(get("/manual"), context).body.find("PDF / Print"), std::string::npos);
  EXPECT_NE(route_request(get("/manual?lang=es"), context).body.find("PDF / Imprimir"), std::string::npos);

  // The header asks for English and the data still says "es", so x-lang has no influence on this
  // route.
  const base::Json data = reply_json(route_request(get("/api/manual", {{"x-lang", "en"}}), context));
  EXPECT_EQ(data["lang"], "es");
  EXPECT_EQ(data["txt"]["title"], "Manual de usuario");
  EXPECT_EQ(data["contact"], "autor@example.org");
}

TEST_F(GetRoutesTest, VersionWhateverTheQuery) {
  for (const char* target : {"/api/version", "/api/version?refresh=1&x"}) {
    const HttpReply reply = route_request(get(target), context);
    EXPECT_EQ(reply.status, 200);
    // Compared as text, so the order of the keys and the lack of blanks count as well.
    EXPECT_EQ(reply.body, "{\"version\":\"2.3.107\",\"engine\":\"asio\"}");
    EXPECT_EQ(header_of(reply, "Content-Type"), "application/json; charset=utf-8");
  }
}

TEST_F(GetRoutesTest, ShowAnswersAtOnceAndShowsOnAThreadOfItsOwn) {
  std::atomic<bool> release{false};
  // Blocks until the test sets release. A route that ran the action on the caller's thread would
  // never return from route_request.
  context.actions.show_window = [&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++recorded->shows;
  };
  const HttpReply reply = route_request(get("/api/show"), context);
  EXPECT_EQ(reply.body, "{\"ok\":true}");
  EXPECT_EQ(recorded->shows, 0);
  release = true;
  // The thread reads release, a local variable, by reference. Waiting for the count keeps the test
  // from ending while the thread still needs it.
  EXPECT_TRUE(test::eventually([&] { return recorded->shows != 0; }));
  EXPECT_EQ(recorded->shows, 1);
}

TEST_F(GetRoutesTest, AShowWhoseThreadCannotStartIsNoSuccess) {
  // Returning false reports that no thread could be started, and the function passed in is
  // dropped. The reply must then admit the failure, since nothing will show the window.
  context.start_thread = [](const std::string&, std::function<void()>) { return false; };
  EXPECT_EQ(route_request(get("/api/show"), context).body, "{\"ok\":false}");
  EXPECT_EQ(recorded->shows, 0);
}

TEST_F(GetRoutesTest, MetricsPassTheRawTab) {
  // Three cases for the action to tell apart: a value passed on undecoded ("live%20x", not "live
  // x"), no tab at all, and a tab that is present but empty.
  route_request(get("/api/metrics?tab=live%20x"), context);
  route_request(get("/api/metrics"), context);
  const HttpReply reply = route_request(get("/api/metrics?tab="), context);
  // ASSERT and not EXPECT, because with fewer entries the indexes below would read past the end.
  ASSERT_EQ(recorded->polled_tabs.size(), 3u);
  EXPECT_EQ(recorded->polled_tabs[0], "live%20x");
  EXPECT_EQ(recorded->polled_tabs[1], std::nullopt);
  EXPECT_EQ(recorded->polled_tabs[2], "");
  EXPECT_EQ(reply_json(reply)["game"]["running"], false);
}

TEST_F(GetRoutesTest, MetricsAreTranslatedForEnglish) {
  const HttpReply reply = route_request(get("/api/metrics?tab=live", {{"x-lang", "en"}}), context);
  EXPECT_EQ(reply_json(reply)["msg"], "EN:Sin juego");
}

// The state is read even while long work holds every place: a refusal would read as "off".
TEST_F(GetRoutesTest, AutostartStatusIsReadWhileLongWorkHoldsEveryPlace) {
  EXPECT_EQ(route_request(get("/api/autostart"), context).body, "{\"enabled\":false}");
  // Each Place holds one of the slots shared by the whole process until the vector goes at the end
  // of the test, which hands them back to later tests.
  std::vector<std::unique_ptr<base::Place>> taken;
  for (int i = 0; i < long_work_places().count(); ++i)
    taken.push_back(std::make_unique<base::Place>(long_work_places()));
  EXPECT_EQ(route_request(get("/api/autostart"), context).body, "{\"enabled\":false}");
}

// Builds program/ui/img in a fresh folder and puts a file wherever an escape could land:
// secret.txt one level above img, and outside.png beside program. Without those files a name that
// got out would still look like a missing one.
class ImageRoutesTest : public GetRoutesTest {
 protected:
  void SetUp() override {
    context.program_dir = folder.path() / "program";
    const auto img = context.program_dir / "ui" / "img";
    std::filesystem::create_directories(img);
    write(img / "logo.PNG", "png-bytes");
    write(img / "README", "readme");
    write(img / "logo.", "dot");
    write(img / "a.svg", "<svg/>");
    write(img / "app.js", "js");
    // A directory exists under this name but has no bytes to send, so it must be answered like a
    // missing file.
    std::filesystem::create_directories(img / "folder");
    write(context.program_dir / "ui" / "secret.txt", "secret");
    write(folder.path() / "outside.png", "outside");
  }

  static void write(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode writes the bytes unchanged on Windows too. The temporary stream closes at the
    // end of the statement, before a request reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Built before SetUp needs its path; its destructor removes the whole tree after each test.
  TempFolder folder{"img"};
};

TEST_F(ImageRoutesTest, FileIsSentWithTheTypeOfItsExtension) {
  // The extension counts in either case, and ?v=3 is cut off before the file is looked up.
  const HttpReply reply = route_request(get("/img/logo.PNG?v=3"), context);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "png-bytes");
  EXPECT_EQ(header_of(reply, "Content-Type"), "image/png");
  EXPECT_EQ(header_of(reply, "Cache-Control"), "no-store");
  EXPECT_EQ(header_of(route_request(get("/img/README"), context), "Content-Type"),
            "application/octet-stream");
  EXPECT_EQ(header_of(route_request(get("/img/a.svg"), context), "Content-Type"), "image/svg+xml");
  EXPECT_EQ(header_of(route_request(get("/img/app.js"), context), "Content-Type"),
            "text/javascript; charset=utf-8");
}

TEST_F(ImageRoutesTest, RefusedOrMissingNamesAreNotFoundWithStatus200) {
  // Besides absent files: steps upward written plainly, percent-encoded or with backslashes, inner
  // separators, a directory, colons for a drive or a stream, and device names. Windows takes names
  // such as NUL or COM1 for devices in whatever folder they are asked for, so they must be refused
  // by name, with or without an extension.
  for (const char* target :
       {"/img/", "/img/nosuch.png", "/img/../secret.txt", "/img/..%2Fsecret.txt", "/img/a..png",
        "/img/x/logo.PNG", "/img/x\\..\\..\\secret.txt", "/img/folder", "/img/D:x", "/img/C:..\\outside.png",
        "/img/logo.PNG:stream", "/img/NUL", "/img/con.png", "/img/COM1", "/img/lpt9.txt", "/img/CONIN$"}) {
    const HttpReply reply = route_request(get(target), context);
    // Unlike an unknown page, which gets 404, a missing image is reported in the body alone.
    EXPECT_EQ(reply.status, 200) << target;
    EXPECT_EQ(reply.body, "{\"error\":\"no encontrado\"}") << target;
  }
}

TEST_F(ImageRoutesTest, NotFoundIsTranslatedForEnglish) {
  const HttpReply reply = route_request(get("/img/nosuch.png", {{"x-lang", "en"}}), context);
  // The test's translator changes only msg and this reply carries error, so the expected text is
  // the same as in Spanish.
  EXPECT_EQ(reply_json(reply), base::Json({{"error", "no encontrado"}}));
}

TEST_F(ImageRoutesTest, NamesOnlyLookLikeDevices) {
  // "console" begins with CON and "com10" with COM1, yet both are ordinary files: the whole name
  // before the dot has to match a device.
  write(context.program_dir / "ui" / "img" / "console.png", "c");
  write(context.program_dir / "ui" / "img" / "com10.png", "c10");
  EXPECT_EQ(route_request(get("/img/console.png"), context).body, "c");
  EXPECT_EQ(route_request(get("/img/com10.png"), context).body, "c10");
}

}  // namespace
}  // namespace vq::app
