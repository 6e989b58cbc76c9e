// The program's own DEFLATE decoder (RFC 1951), decoding by table. It serves the gzip reader and the
// update package reader. Every input gives an answer: a refusal for broken or
// over-large data, never a crash or a hang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vq::base {

enum class InflateError : std::uint8_t {
  none,
  invalid_block_type,      // BTYPE 3
  invalid_stored_lengths,  // NLEN is not the complement of LEN (only when checked)
  invalid_code,            // no code matches within 15 bits, symbol 286, 287, 30 or 31, a bad repeat
  distance_too_far,        // a distance reaches before the first output byte
  incomplete,              // the input ends before the final block is complete
  too_large,               // the output would pass the caller's limit
};

struct InflateOptions {
  bool check_stored_lengths = false;  // the gzip reader skips NLEN; the ZIP reader compares it
  std::size_t max_output = std::numeric_limits<std::size_t>::max();  // the size `out` may reach
};

struct InflateResult {
  InflateError error = InflateError::none;
  std::size_t consumed = 0;  // input bytes used, a partly used last byte included
};

// Decodes the DEFLATE stream at the start of `input` and appends its bytes to `out`. The bytes
// already in `out` are history: a distance may reach back into them. On failure `out` holds what
// was decoded before it.
InflateResult inflate_append(std::string_view input, std::string& out, const InflateOptions& options = {});

// The reason of an error as the update package reader words it ("invalid code", "datos incompletos"…).
std::string_view inflate_error_reason(InflateError error);

}  // namespace vq::base
