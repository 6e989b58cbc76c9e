// The entry point: the start-up sequence of Part 2.101.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_info.h"
#include "app/launch_options.h"

namespace {

std::vector<std::string> arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::u8string text = std::filesystem::path(argv[i]).u8string();
    args.emplace_back(text.begin(), text.end());
  }
  return args;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace vq::app;
  const std::vector<std::string> args = arguments(argc, argv);
  const LaunchOptions options = read_launch_options(args);
  if (options.print_version) {
    std::fputs(version_line().c_str(), stdout);
    return 0;
  }
  return 0;
}
