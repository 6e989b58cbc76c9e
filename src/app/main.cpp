// The entry point of vqcontrol.exe: the arguments as UTF-8 texts, then the start-up sequence.
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/thread.h"
#include "core/wide.h"

int wmain(int argc, wchar_t** argv) {
  vq::core::release_unused_stack();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(vq::core::from_wide(argv[i]));
  return vq::app::run_program(args);
}
