// Every input that once made a fuzz target fail is kept under cases/<target>/ and replayed here, with the
// hand-made seeds of seeds/<target>/, under the sanitizers of the native build: a fault that was mended
// stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fuzz_target.h"

namespace vq::fuzz {
namespace {

const std::filesystem::path kFuzz = std::filesystem::path(VQ_FUZZ_FOLDER);
const std::filesystem::path kCases = kFuzz / "cases";

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzCases, EveryKeptCaseAndSeedOfEveryTargetRunsClean) {
  ASSERT_FALSE(fuzz_targets().empty());
  for (const FuzzTarget& target : fuzz_targets()) {
    for (const std::filesystem::path& folder : {kCases / target.name, kFuzz / "seeds" / target.name}) {
      if (!std::filesystem::is_directory(folder)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        target.body(file_bytes(entry.path()));
      }
    }
  }
}

TEST(FuzzCases, EveryCaseFolderNamesATarget) {
  std::set<std::string> names;
  for (const FuzzTarget& target : fuzz_targets()) names.insert(target.name);
  if (!std::filesystem::is_directory(kCases)) return;
  for (const auto& entry : std::filesystem::directory_iterator(kCases)) {
    if (entry.is_directory()) {
      EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
    }
  }
}

}  // namespace
}  // namespace vq::fuzz
