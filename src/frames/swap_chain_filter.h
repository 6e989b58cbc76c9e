// Keeps the frames of the game's main swap chain when a game presents through more than one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vq::frames {

class SwapChainFilter {
 public:
  // Counts the row's swap chain seen at `seconds` since the run started; true when the row belongs to
  // the current swap chain. Allocates only for a swap chain not seen before.
  bool accept(std::string_view swap_chain, double seconds);

  // Swap chains with a count: those seen since the last switch.
  std::uint64_t counted() const;

 private:
  struct Seen {
    std::uint64_t count = 0;
    double last_seen = 0;
  };
  Seen& entry(std::string_view swap_chain);
  void switch_to(std::string_view swap_chain);

  std::map<std::string, Seen, std::less<>> seen_;
  std::string current_;
  bool has_current_ = false;
};

}  // namespace vq::frames
