#include "core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/data_folder.h"

namespace vq::core {
namespace {

std::string program_log() {
  std::ifstream in(data_dir() / "vqcontrol.log", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Thread, AnEscapedExceptionIsLoggedAndTheProcessGoesOn) {
  std::thread thread = start_thread("prueba", [] { throw std::runtime_error("se rompió"); });
  thread.join();
  EXPECT_NE(program_log().find(" hilo prueba: se rompió\n"), std::string::npos);
}

TEST(Thread, RunsTheBodyDetached) {
  std::atomic<bool> ran{false};
  ASSERT_TRUE(start_detached_thread("detached", [&] { ran = true; }));
  for (int i = 0; i < 200 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vq::core
