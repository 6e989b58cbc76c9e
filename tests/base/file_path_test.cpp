/*
 * Checks that UTF-8 names with accents and a euro sign come back unchanged from a filesystem path,
 * even after it is split.
 */
#include "base/file_path.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

TEST(FilePath, KeepsNonAsciiNamesThroughTheRoundTrip) {
  const std::string name = "partidas/Campaña ñandú €.json";
  const std::filesystem::path path = path_from_utf8(name);
  EXPECT_EQ(path_to_utf8(path.filename()), "Campaña ñandú €.json");
  EXPECT_EQ(path_to_utf8(path.parent_path()), "partidas");
}

}  // namespace
}  // namespace vq::base
