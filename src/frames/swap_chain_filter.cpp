#include "frames/swap_chain_filter.h"

namespace vq::frames {
namespace {

// A newcomer must outnumber the current swap chain by this many frames to take over.
constexpr std::uint64_t kTakeOverLead = 30;
// A current swap chain unseen for longer than this gives way at once.
constexpr double kStaleSecs = 1.0;

}  // namespace

SwapChainFilter::Seen& SwapChainFilter::entry(std::string_view swap_chain) {
  auto it = seen_.find(swap_chain);
  if (it == seen_.end()) it = seen_.emplace(std::string(swap_chain), Seen{}).first;
  return it->second;
}

void SwapChainFilter::switch_to(std::string_view swap_chain) {
  if (has_current_ && current_ == swap_chain) return;
  for (auto& [name, seen] : seen_) seen.count = 0;
  entry(swap_chain).count = 1;
  current_.assign(swap_chain);
  has_current_ = true;
}

bool SwapChainFilter::accept(std::string_view swap_chain, double seconds) {
  Seen& row = entry(swap_chain);
  row.count += 1;
  if (!has_current_) {
    current_.assign(swap_chain);
    has_current_ = true;
  } else if (current_ != swap_chain) {
    const auto current = seen_.find(std::string_view(current_));
    const std::uint64_t current_count = current == seen_.end() ? 0 : current->second.count;
    const double current_seen = current == seen_.end() ? 0 : current->second.last_seen;
    if (row.count > current_count + kTakeOverLead || seconds - current_seen > kStaleSecs)
      switch_to(swap_chain);
  }
  row.last_seen = seconds;
  return current_ == swap_chain;
}

std::uint64_t SwapChainFilter::counted() const {
  std::uint64_t n = 0;
  for (const auto& [name, seen] : seen_) n += seen.count > 0 ? 1 : 0;
  return n;
}

}  // namespace vq::frames
