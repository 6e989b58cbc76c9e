// Times reading and writing a capture file with the program's own JSON and gzip, for
// tests/bench/run, which prints the ratios to Python's json and gzip modules from the same run.
//   vq_capture_bench CAPTURE.json.gz OUT.json.gz REPEATS
// Prints one JSON object: the best time of each phase in seconds, and the size of our file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "base/gzip.h"
#include "base/json.h"
#include "base/py_json.h"

namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened gives an empty string here, with no error of its own.
std::string read_file(const char* path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

// The clock is steady, so a change of the system time cannot distort a phase.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

vq::base::Json parse(const std::string& text) { return *vq::base::parse_py_json(text); }

// The capture separators set the length of the text, and with it the work left for the
// compression.
void dump(const vq::base::Json& value, std::string& out) {
  vq::base::py_json_dumps(value, vq::base::kCaptureItemSeparator, vq::base::kCaptureKeySeparator, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vq_capture_bench CAPTURE.json.gz OUT.json.gz REPEATS\n");
    return 2;
  }
  const std::string gz = read_file(argv[1]);
  // atoi gives 0 for text that is no number; at least one round must run, or there would be no
  // times and no output.
  const int repeats = std::max(1, std::atoi(argv[3]));

  // Higher than a real phase should take, so the first round replaces each of these.
  double inflate_s = 1e9;
  double parse_s = 1e9;
  double read_s = 1e9;
  double dump_s = 1e9;
  double deflate_s = 1e9;
  double write_s = 1e9;
  std::string ours;
  std::size_t text_size = 0;
  for (int round = 0; round < repeats; ++round) {
    // start spans the whole read and mid only its second phase. Each minimum is kept on its own,
    // so the best read need not be the sum of the best phases: rounds of 2 + 5 and 3 + 3 seconds
    // give a best read of 6, but phases of 2 and 3.
    Clock::time_point start = Clock::now();
    const std::optional<std::string> text = vq::base::gzip_decompress(gz);
    if (!text) {
      std::fprintf(stderr, "vq_capture_bench: %s is not a readable gzip file\n", argv[1]);
      return 1;
    }
    const double inflated = seconds_since(start);
    Clock::time_point mid = Clock::now();
    const vq::base::Json value = parse(*text);
    parse_s = std::min(parse_s, seconds_since(mid));
    read_s = std::min(read_s, seconds_since(start));
    inflate_s = std::min(inflate_s, inflated);

    start = Clock::now();
    // A new string each round, so the cost of growing it is in every measurement.
    std::string dumped;
    dump(value, dumped);
    const double dumped_s = seconds_since(start);
    mid = Clock::now();
    ours = vq::base::gzip_compress(dumped);
    deflate_s = std::min(deflate_s, seconds_since(mid));
    write_s = std::min(write_s, seconds_since(start));
    dump_s = std::min(dump_s, dumped_s);
    text_size = dumped.size();
  }
  // Written after the last round, so the disk has no part in write_s; the input too was read
  // before the first.
  std::ofstream(argv[2], std::ios::binary).write(ours.data(), static_cast<std::streamsize>(ours.size()));
  const char* json = "parse_py_json and py_json_dumps";
  std::printf(
      "{\"json\":\"%s\",\"inflate_s\":%.6f,\"parse_s\":%.6f,\"read_s\":%.6f,\"dump_s\":%.6f,\"deflate_s\":%."
      "6f,"
      "\"write_s\":%.6f,\"text_size\":%zu,\"gz_size\":%zu}\n",
      json, inflate_s, parse_s, read_s, dump_s, deflate_s, write_s, text_size, ours.size());
  return 0;
}
