#include "core/streaming_child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/file_path.h"
#include "core/data_folder.h"
#include "core/processes.h"

namespace vq::core {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<StreamingChild> start_helper(std::vector<std::string> steps,
                                             std::optional<std::filesystem::path> log = std::nullopt,
                                             bool pipe = true) {
  steps.insert(steps.begin(), "--vq-child");
  auto started = StreamingChild::start({base::path_to_utf8(executable_path()), steps, pipe, log});
  EXPECT_TRUE(started) << started.error();
  return started ? std::move(*started) : nullptr;
}

// Reads until the end; each chunk with the seconds since `t0` at which it came.
std::vector<std::pair<std::string, double>> read_all(StreamingChild& child, Clock::time_point t0) {
  std::vector<std::pair<std::string, double>> chunks;
  std::vector<char> buffer(4096);
  for (;;) {
    const StreamRead got = child.read(buffer);
    if (got.kind != StreamRead::Kind::data) break;
    chunks.emplace_back(std::string(buffer.data(), got.bytes),
                        std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return chunks;
}

TEST(StreamingChild, OutputArrivesAsItIsPrintedThenEndsWithTheExitCode) {
  const auto t0 = Clock::now();
  auto child = start_helper({"out:first", "sleep:2500", "out:second", "exit:4"});
  ASSERT_TRUE(child);
  EXPECT_GT(child->pid(), 0u);
  const auto chunks = read_all(*child, t0);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].first, "first");
  EXPECT_EQ(chunks[1].first, "second");
  // Not held back until the child ends: the first comes well before the second, however slowly the
  // child starts.
  EXPECT_GT(chunks[1].second - chunks[0].second, 1.0);
  EXPECT_GE(chunks[1].second, 2.0);
  EXPECT_EQ(child->wait(), 4);
  EXPECT_TRUE(child->has_ended());
}

TEST(StreamingChild, TerminatingFromAnotherThreadEndsAPendingRead) {
  auto child = start_helper({"out:ready", "sleep:30000"});
  ASSERT_TRUE(child);
  std::vector<char> buffer(64);
  ASSERT_EQ(child->read(buffer).kind, StreamRead::Kind::data);
  EXPECT_FALSE(child->has_ended());
  const auto t0 = Clock::now();
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    child->terminate();
  });
  EXPECT_EQ(child->read(buffer).kind, StreamRead::Kind::end);
  killer.join();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 10.0);
  EXPECT_TRUE(child->wait().has_value());
  child->terminate();  // a second request after the end is harmless
}

TEST(StreamingChild, ErrorsAreAppendedToTheLogAndInputIsClosed) {
  const auto log = std::filesystem::temp_directory_path() / "vq-streaming-child-errors.log";
  { std::ofstream(log, std::ios::binary) << "earlier\n"; }
  auto child = start_helper({"err:complaint\n", "stdin"}, log);
  ASSERT_TRUE(child);
  std::string out;
  for (const auto& [text, secs] : read_all(*child, Clock::now())) out += text;
  EXPECT_EQ(child->wait(), 0);
  EXPECT_EQ(out, "stdin 0\n");
  std::stringstream logged;
  logged << std::ifstream(log, std::ios::binary).rdbuf();
  EXPECT_EQ(logged.str(), "earlier\ncomplaint\n");
  std::filesystem::remove(log);
}

TEST(StreamingChild, UnpipedOutputReadsAsEndAndTheChildStillRuns) {
  auto child = start_helper({"out:lost", "exit:7"}, std::nullopt, false);
  ASSERT_TRUE(child);
  std::vector<char> buffer(64);
  EXPECT_EQ(child->read(buffer).kind, StreamRead::Kind::end);
  EXPECT_EQ(child->wait(), 7);
}

// A helper ends with the program that started it, however that program ends, and so does what the helper
// starts in its turn; a program started to outlive it stays.
TEST(StreamingChild, HelpersEndWithTheirProgramAndTheRestStays) {
  const std::unique_ptr<StreamingChild> parent = start_helper({"sleepers:60000", "sleep:60000"});
  ASSERT_TRUE(parent);
  std::string line;
  std::vector<char> buffer(256);
  while (line.find('\n') == std::string::npos) {
    const StreamRead got = parent->read(buffer);
    ASSERT_EQ(got.kind, StreamRead::Kind::data) << line;
    line.append(buffer.data(), got.bytes);
  }
  std::istringstream pids(line);
  std::uint32_t helper = 0;
  std::uint32_t kept = 0;
  pids >> helper >> kept;
  ASSERT_NE(helper, 0u) << line;
  ASSERT_NE(kept, 0u) << line;
  EXPECT_TRUE(is_process_alive(helper));
  parent->terminate();  // as a crash or a kill ends it: no exit steps run
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (is_process_alive(helper) && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(is_process_alive(helper)) << "a helper outlived the program that started it";
  EXPECT_TRUE(is_process_alive(kept)) << "a program meant to stay ended with its starter";
  kill_process(kept);
}

TEST(StreamingChild, AMissingProgramGivesTheSystemText) {
  auto started = StreamingChild::start({"C:\\nowhere\\missing-program.exe", {}, true, std::nullopt});
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().find("os error"), std::string::npos) << started.error();
}

}  // namespace
}  // namespace vq::core
