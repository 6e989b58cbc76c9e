#include "gamesettings/config_file_variants.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/file_path.h"
#include "test_folder.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;

TEST(ConfigFileVariants, TheSiblingsFollowTheStemOfTheName) {
  const fs::path folder = test::fresh_test_folder("vq_config_file_variants");
  for (const char* name : {"s.1.0.cod25.txt0", "s.1.0.cod25.txt1", "..txt0", "..txt1", "..txt0.txt1"})
    std::ofstream(folder / name, std::ios::binary) << "A = 1\n";
  const auto path = [&](const char* name) { return base::path_to_utf8(folder / name); };

  EXPECT_EQ(config_file_variants(path("s.1.0.cod25.txt0")),
            (std::vector<std::string>{path("s.1.0.cod25.txt0"), path("s.1.0.cod25.txt1")}));
  // A name of dots and an extension has no stem: the endings go after the whole name.
  EXPECT_EQ(config_file_variants(path("..txt0")),
            (std::vector<std::string>{path("..txt0"), path("..txt0.txt1")}));
  // No path names no file, and no siblings are looked for in the program's own folder.
  EXPECT_EQ(config_file_variants(""), std::vector<std::string>{});
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace vq::gamesettings
