/*
 * Follows PresentMon's CSV text from raw bytes to recorded frames, one stage per group of tests.
 * LineAssembler cuts the bytes into lines, ColumnMap finds the wanted columns in the header,
 * RowReader turns a row into numbers by that map, and SwapChainFilter picks the swap chain whose
 * frames count. The CsvRun tests then join the stages: lines go in one by one, and the results are
 * read from the hub, the capture handle and the log file. A row counts only after a usable header
 * has been seen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frames/csv_lines.h"
#include "frames/csv_run.h"
#include "frames/presentmon_columns.h"
#include "frames/swap_chain_filter.h"

namespace vq::frames {
namespace {

// Headers of the three PresentMon output generations, cut to a few columns.
constexpr std::string_view kHeaderCurrent =
    "\xEF\xBB\xBF"
    "Application,ProcessID,SwapChainAddress,PresentMode,FrameType,MsBetweenPresents,"
    "MsBetweenDisplayChange,MsPCLatency,MsCPUBusy,MsCPUWait,MsGPULatency,MsGPUBusy,MsAllInputToPhotonLatency";
// This generation has no CPU or latency columns, and its present mode stands after the frame time,
// so fixed positions would not do.
constexpr std::string_view kHeaderOld =
    "Application,ProcessID,SwapChainAddress,Runtime,msBetweenPresents,PresentMode,msBetweenDisplayChange,"
    "msGPUActive";
constexpr std::string_view kHeaderMetrics =
    "Application,ProcessID,SwapChainAddress,PresentMode,FrameType,FrameTime,CPUBusy,CPUWait,GPULatency,"
    "GPUBusy,"
    "DisplayLatency,DisplayedTime,AllInputToPhotonLatency";

TEST(ColumnMap, FindsEachGenerationsNames) {
  const ColumnMap current = ColumnMap::from_header(kHeaderCurrent);
  EXPECT_EQ(current.index(FrameKey::ft), 5u);
  EXPECT_EQ(current.index(FrameKey::gb), 11u);
  EXPECT_EQ(current.index(FrameKey::pclat), 7u);
  // DisplayLatency exists only in the metrics header, so a key without its column gives an empty
  // index instead of a wrong one.
  EXPECT_FALSE(current.index(FrameKey::lat));

  const ColumnMap old = ColumnMap::from_header(kHeaderOld);
  EXPECT_EQ(old.index(FrameKey::ft), 4u);
  EXPECT_EQ(old.index(FrameKey::gb), 7u);
  EXPECT_FALSE(old.index(FrameKey::dc));  // names are exact: msBetweenDisplayChange is none of them

  const ColumnMap metrics = ColumnMap::from_header(kHeaderMetrics);
  EXPECT_EQ(metrics.index(FrameKey::ft), 5u);
  EXPECT_EQ(metrics.index(FrameKey::lat), 10u);
  EXPECT_EQ(metrics.index(FrameKey::dc), 11u);
  EXPECT_EQ(metrics.index(FrameKey::inp), 12u);
}

TEST(ColumnMap, PreferenceAndExactNames) {
  // MsGPUBusy wins over msGPUActive wherever it stands; a blank after a comma matches nothing.
  const ColumnMap both = ColumnMap::from_header("Application,msGPUActive,MsBetweenPresents,MsGPUBusy");
  EXPECT_EQ(both.index(FrameKey::gb), 3u);
  // Neither name matches: the first keeps its leading blank, the second differs in case. The
  // header text is still kept whole for names().
  const ColumnMap blank = ColumnMap::from_header("Application, MsBetweenPresents,msbetweenpresents");
  EXPECT_FALSE(blank.has_frame_time());
  EXPECT_EQ(blank.names(), "Application, MsBetweenPresents,msbetweenpresents");
  EXPECT_TRUE(is_header_line("Application,x"));
  EXPECT_FALSE(is_header_line("Application x"));
  EXPECT_FALSE(is_header_line("application,x"));
}

TEST(ParseFieldNumber, OnlyWholeFiniteNumbers) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  };
  // Blanks around a number and one plus sign are accepted. Text after the number, a second sign,
  // and the words for infinity and NaN give no value, so they cannot reach the averages.
  for (const Case& c : {Case{"17.59230000000000", 17.5923}, Case{" 4.5\t", 4.5}, Case{"+2", 2.0},
                        Case{"-0.2", -0.2}, Case{"1e2", 100.0}, Case{"NA", std::nullopt},
                        Case{"", std::nullopt}, Case{"inf", std::nullopt}, Case{"nan", std::nullopt},
                        Case{"4.5ms", std::nullopt}, Case{"0x10", std::nullopt}, Case{"+-1", std::nullopt}}) {
    EXPECT_EQ(parse_field_number(c.text), c.value) << c.text;
  }
}

TEST(RowReader, ReadsARowByTheMap) {
  const ColumnMap map = ColumnMap::from_header(kHeaderCurrent);
  RowReader rows(map);
  // The row has 12 fields against 13 in the header. NA shows up in two ways below: pclat is an
  // empty optional, while gq is NaN.
  ASSERT_TRUE(
      rows.split("game.exe,10,0x1A,Hardware: Independent Flip,Application,6.9,7.0,NA,5.5,1.2,NA,6.1"));
  const ParsedRow row = rows.parse();
  EXPECT_EQ(row.ft, 6.9);
  EXPECT_EQ(row.cb, 5.5);
  EXPECT_EQ(row.gb, 6.1);
  EXPECT_FALSE(row.pclat);
  EXPECT_TRUE(std::isnan(row.gq));
  EXPECT_FALSE(row.inp);  // past the end of this row
  EXPECT_EQ(row.mode, "Hardware: Independent Flip");
  EXPECT_EQ(row.sc, "0x1A");
  // Five fields end just before the frame time at index 5, so the row is refused.
  EXPECT_FALSE(rows.split("game.exe,10,0x1A,Mode,Application"));
}

TEST(SwapChainFilter, KeepsTheMainSwapChain) {
  SwapChainFilter filter;
  double t = 0;
  EXPECT_TRUE(filter.accept("A", t));
  // B interleaved with A: dropped until it leads A by more than 30 frames.
  int accepted_b = 0;
  // After the loop A has 21 frames, counting the one before it, and B has 20.
  for (int i = 0; i < 20; ++i) {
    t += 0.01;
    filter.accept("A", t);
    accepted_b += filter.accept("B", t) ? 1 : 0;
  }
  EXPECT_EQ(accepted_b, 0);
  EXPECT_EQ(filter.counted(), 2u);
  // B goes from 20 to 51 here, and 51 is not more than 21 + 30; the lead has to be exceeded, not
  // just reached.
  for (int i = 0; i < 31; ++i) EXPECT_FALSE(filter.accept("B", t));
  EXPECT_TRUE(filter.accept("B", t));  // 52 > 21 + 30
  // The switch starts the counts afresh with B, so A's old frames cannot win it back.
  EXPECT_EQ(filter.counted(), 1u);
  EXPECT_FALSE(filter.accept("A", t));
  // The current one unseen for more than a second gives way at once.
  EXPECT_TRUE(filter.accept("C", t + 1.1));
}

TEST(LineAssembler, CutsTrimsAndRepairsLines) {
  LineAssembler lines;
  std::vector<std::string> got;
  auto take = [&](std::string_view line) {
    // The line is copied because a string_view owns no text and the assembler may reuse its
    // buffer.
    got.emplace_back(line);
    return true;
  };
  lines.feed("  one\r\ntw", take);
  // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
  // and b, a and d are hex digits. The byte is not valid UTF-8 and comes out as U+FFFD, the three
  // bytes EF BF BD.
  lines.feed(
      "o\n\xFF"
      "bad\n",
      take);
  lines.feed("tail", take);
  // The tail has no line feed, so feed holds it back until flush hands it over.
  got.emplace_back(lines.flush());
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two",
                                           "\xEF\xBF\xBD"
                                           "bad",
                                           "tail"}));
}

// Gives each test a hub, a handle and a log in a folder named after the test, so that tests
// running side by side do not share a log.
class CsvRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vq-frames-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    log_ = dir_ / "presentmon.log";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string log_text() const {
    std::ifstream in(log_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_, log_;
  FrameHub hub_;
  CaptureHandle handle_{0};
};

TEST_F(CsvRunTest, HeaderThenRowsIntoTheStatsAndSinks) {
  std::vector<FrameRecord> records;
  hub_.sinks.lock()->push_back([&](const FrameRecord& r) { records.push_back(r); });
  CsvRun run(hub_, handle_, log_);
  // Seven lines come before any header, yet the log count below is 5: ordinary output is logged
  // only up to a limit, which keeps a talkative run from filling the log.
  for (int i = 0; i < 7; ++i) run.take_line("Started capture", 0.1, 1);
  // It looks like a header but has no frame time column, so it sets the status text and the run
  // goes on waiting for a usable one.
  run.take_line("Application,MsGPUBusy", 0.1, 1);
  EXPECT_EQ(capture_status_text(handle_), "Formato de PresentMon no reconocido");
  EXPECT_FALSE(run.has_header());
  run.take_line(kHeaderMetrics, 0.2, 1);
  EXPECT_TRUE(run.has_header());
  EXPECT_TRUE(capture_has_output(handle_));
  EXPECT_EQ(capture_status_text(handle_), "Capturando cuadros");
  // The second argument, 0.3, is the time the log gives for the first frame.
  run.take_line("game.exe,1,0xA,Composed: Flip,Application,16.6,9.0,1.0,NA,14.0,20.0,16.7,NA", 0.3, 2);
  run.take_line("game.exe,1,0xA,Composed: Flip,Application,0,9.0,1.0", 0.35, 2);  // refused frame
  run.take_line("game.exe,1,0xA", 0.4, 2);                                        // too short
  run.take_line("", 0.4, 2);
  EXPECT_EQ(frame_count_total(hub_), 1u);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ft, 16.6);
  EXPECT_EQ(records[0].lat, 20.0);
  // With no PC latency column and NA for the input latency, the figure is estimated as half the
  // frame time plus the display latency: 8.3 + 20 = 28.3 ms.
  EXPECT_EQ(records[0].latency, 16.6 * 0.5 + 20);
  EXPECT_EQ(hub_.stats.lock()->swap_chains, 1u);

  const std::string log = log_text();
  std::size_t salida = 0;
  for (std::size_t at = log.find("salida: "); at != std::string::npos; at = log.find("salida: ", at + 1))
    ++salida;
  EXPECT_EQ(salida, 5u);
  EXPECT_NE(log.find("columnas: Application,ProcessID,"), std::string::npos);
  EXPECT_NE(log.find("primer cuadro a los 0.3 s"), std::string::npos);
}

TEST_F(CsvRunTest, RowsWithoutSwapChainAllPass) {
  CsvRun run(hub_, handle_, log_);
  // Without a swap chain column there is nothing to filter by, so both rows count and no chain is
  // recorded.
  run.take_line("Application,MsBetweenPresents", 0, 1);
  run.take_line("g,10", 0, 1);
  run.take_line("g,11", 0, 1);
  EXPECT_EQ(frame_count_total(hub_), 2u);
  EXPECT_EQ(hub_.stats.lock()->swap_chains, 0u);
}

}  // namespace
}  // namespace vq::frames
