/*
 * Checks the consent that is asked for before changes are applied: which accept values count, the
 * reply when one is missing, and the log line written for each accepted action. The log tests
 * write through log_acceptance into a temporary folder and read the file back as raw bytes, so
 * line endings and whole lines can be checked. Several expectations compare serialized text, which
 * makes key order part of what is tested.
 */
#include "app/consent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "router_test_context.h"

namespace vq::app {
namespace {

using namespace vq::app::testing;

// Binary mode keeps any carriage return visible to the caller; a missing file reads as empty text.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A final newline adds no empty line, so the size equals the number of records written.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(AcceptIsCurrent, OnlyTheTwoDatesAsText) {
  EXPECT_TRUE(accept_is_current(base::Json{{"accept", "2026-12-03"}}));
  EXPECT_TRUE(accept_is_current(base::Json{{"accept", "2026-10-15"}, {"x", 1}}));
  // Each text breaks one condition: exact characters, zero padding, string type, an object at the
  // top, the key's case, or a date that is accepted.
  for (const char* text :
       {"{\"accept\":\"2026-12-03 \"}", "{\"accept\":\"2026-12-3\"}", "{\"accept\":20261203}",
        "{\"accept\":null}", "{\"accept\":[\"2026-12-03\"]}", "{}", "[\"2026-12-03\"]", "\"2026-12-03\"",
        "{\"Accept\":\"2026-12-03\"}", "{\"accept\":\"2026-11-01\"}"}) {
    EXPECT_FALSE(accept_is_current(base::Json::parse(text))) << text;
  }
}

TEST(NeedAcceptReply, KeysInOrder) {
  EXPECT_EQ(need_accept_reply().dump(),
            "{\"ok\":false,\"need_accept\":true,\"done\":[],\"errors\":[],\"manual\":[],"
            "\"msg\":\"Confirma los cambios antes de aplicarlos.\"}");
}

TEST(ConsentRecord, AllSixKeysInOrder) {
  const base::Json record = consent_record("2026-12-28 20:00:00", "corrección", base::Json{{"id", "x"}});
  std::vector<std::string> keys;
  // Walks the record in its stored order, so a reordered key fails even when all six are present.
  for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"fecha", "aviso_version", "accion", "equipo", "usuario", "detalles"}));
  EXPECT_EQ(record["fecha"], "2026-12-28 20:00:00");
  EXPECT_EQ(record["aviso_version"], "2026-12-03");
  EXPECT_EQ(record["detalles"], base::Json({{"id", "x"}}));
}

#ifdef _WIN32
void set_environment(const char* name, const char* value) { _putenv_s(name, value); }
#else
void set_environment(const char* name, const char* value) {
  // An empty value removes the variable, matching what _putenv_s does on Windows, so a test can
  // clear one the same way on both.
  if (*value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}
#endif

TEST(LogAcceptance, CreatesTheFolderAndAppendsOneUtf8LinePerAction) {
  TempFolder folder{"consent"};
  // Two levels are missing, so creating only the last folder would not be enough.
  const auto data = folder.path() / "missing" / "data";
  set_environment("COMPUTERNAME", "PC-DE-PRUEBA");
  set_environment("USERNAME", "");  // removed
  log_acceptance(data, "corrección", base::Json{{"id", "hags"}, {"nuevo", nullptr}});
  log_acceptance(data, "windows ligero", base::Json{{"accion", "clean"}});
  const std::string text = read_file(data / "aceptaciones.log");
  const auto lines = lines_of(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(text.back(), '\n');
  // A file opened in text mode on Windows would end its lines with a carriage return as well.
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // Only the time is a pattern; the rest is literal. The removed user name must appear as null,
  // not as empty text.
  const std::regex first(
      "\\{\"fecha\":\"[0-9]{4}-[0-9]{2}-[0-9]{2} "
      "[0-9]{2}:[0-9]{2}:[0-9]{2}\",\"aviso_version\":\"2026-12-03\","
      "\"accion\":\"corrección\",\"equipo\":\"PC-DE-PRUEBA\",\"usuario\":null,"
      "\"detalles\":\\{\"id\":\"hags\",\"nuevo\":null\\}\\}");
  EXPECT_TRUE(std::regex_match(lines[0], first)) << lines[0];
  EXPECT_NE(lines[1].find("\"accion\":\"windows ligero\""), std::string::npos);
}

TEST(LogAcceptance, LinesOfActionsAtTheSameTimeStayWhole) {
  TempFolder folder{"consent-threads"};
  std::vector<std::thread> threads;
  const std::string long_detail(5000, 'x');
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      // 8 threads with 20 calls each give the 160 lines expected below, and over 5000 bytes per
      // line make a split write likely to show.
      for (int j = 0; j < 20; ++j) log_acceptance(folder.path(), "optimizar", base::Json{{"d", long_detail}});
    });
  }
  for (auto& thread : threads) thread.join();
  const auto lines = lines_of(read_file(folder.path() / "aceptaciones.log"));
  ASSERT_EQ(lines.size(), 160u);
  // Two records mixed into one line would no longer parse, even if the line count happened to
  // match.
  for (const auto& line : lines) EXPECT_TRUE(base::parse_json(line).has_value());
}

TEST(LogAcceptance, AnUnwritableFolderIsIgnored) {
  TempFolder folder{"consent-blocked"};
  std::ofstream(folder.path() / "file") << "x";
  log_acceptance(folder.path() / "file", "optimizar", nullptr);  // a file where the folder should be
  // Getting this far is the check: a failure to write the log must not throw into the action being
  // logged.
  SUCCEED();
}

}  // namespace
}  // namespace vq::app
