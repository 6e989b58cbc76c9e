/*
 * Writes and reads whole files in the test's folder and builds matches from defaults.
 */
#include "store_fixture.h"

#include <fstream>
#include <sstream>

namespace vq::matches::testing {

void StoreTest::put_file(const std::string& name, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // return.
  std::ofstream(dir_ / name, std::ios::binary) << text;
}

std::optional<std::string> StoreTest::file_text(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  // A file that cannot be opened gives nullopt, distinct from an empty one.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

base::Json stored_match(double start, const base::Json& extra) {
  base::Json match = base::Json::object();
  match["id"] = static_cast<std::int64_t>(start);
  match["start"] = start;
  match["when"] = "w" + std::to_string(static_cast<std::int64_t>(start));
  match["game"] = "Black Ops 7";
  match["map"] = nullptr;
  // Merged last, so extra can replace even id or start.
  for (const auto& [key, value] : extra.items()) match[key] = value;
  return match;
}

}  // namespace vq::matches::testing
