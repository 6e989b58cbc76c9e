// Outside programs started without a window, with no input, their output collected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vq::core {

struct CmdOutput {
  // The exit code as a signed value; -1 when the program could not start, when waiting for it or
  // reading it failed, or when it ran past its time limit and was killed.
  int code = -1;
  // Standard output followed directly by standard error, each decoded by itself; the start error's
  // text when the program could not start.
  std::string text;
};

// Starts the program (a bare name is looked up on the search path, ".exe" assumed) with the arguments,
// each quoted by the Windows command-line rules when it needs it, and waits at most `limit_secs`
// (compared with the fraction, strictly greater, polled every 30 ms); past it the child is killed and
// `code` is -1 with what it printed so far. Each stream is decoded by `decode_process_output`.
CmdOutput run_program(std::string_view program, const std::vector<std::string>& args,
                      std::uint64_t limit_secs);

// The same start without a time limit; each stream decoded as UTF-8 with U+FFFD for invalid bytes.
//
// Both: the child ends with the program (it is in the helpers' job, `child_job.h`), and inherits only
// its own three standard handles. A program it started may still hold
// the output pipes after it ended or was killed; that output is waited for 2 s at most.
CmdOutput run_command(std::string_view program, const std::vector<std::string>& args);

// Bytes of one output stream as text: valid UTF-8 unchanged, else the OEM code page, else ISO-8859-1.
std::string decode_process_output(std::string_view bytes);

// The command line that starts `program` with `args`: each part quoted by the Windows rules when it is
// empty or holds blanks, tabs or quotes.
std::string child_command_line(std::string_view program, const std::vector<std::string>& args);

}  // namespace vq::core
