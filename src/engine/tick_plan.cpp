/*
 * Decides which kinds of data a tick gathers from who is watching. A recording, a recent page poll
 * or a running spike test asks for everything at once. Otherwise the needs of the overlay items,
 * the beep, the page and the DLSS measurement are added up; flags are only switched on, so the
 * order of the additions does not matter. If nobody asks for anything the plan stays empty and the
 * tick is not active.
 */
#include <array>
#include <string_view>

#include "engine/tick.h"

namespace vq::engine {
namespace {

struct ItemFlags {
  std::string_view item;
  SamplingPlan plan;
};

constexpr SamplingPlan kFrames{.frames = true};
constexpr SamplingPlan kGpu{.gpu = true};
constexpr SamplingPlan kNet{.net = true};

// The overlay items that need data, and what each one needs.
constexpr std::array kOverlayItems{
    ItemFlags{"fps", kFrames},
    ItemFlags{"low1", kFrames},
    ItemFlags{"ft", kFrames},
    ItemFlags{"ftgraph", kFrames},
    ItemFlags{"stut", kFrames},
    ItemFlags{"lag", kFrames},
    ItemFlags{"pcl", kFrames},
    ItemFlags{"lim", kFrames},
    ItemFlags{"cpubusy", kFrames},
    ItemFlags{"cpuwait", kFrames},
    ItemFlags{"gpubusy", kFrames},
    ItemFlags{"gpuqueue", kFrames},
    ItemFlags{"cpu", {.cpu = true}},
    ItemFlags{"cputemp", {.temp = true}},
    ItemFlags{"gpu", kGpu},
    ItemFlags{"vram", kGpu},
    ItemFlags{"gpu3d", kGpu},
    ItemFlags{"gpuenc", kGpu},
    ItemFlags{"gpudec", kGpu},
    ItemFlags{"gputemp", kGpu},
    ItemFlags{"ping", kNet},
    ItemFlags{"jitter", kNet},
    ItemFlags{"loss", kNet},
    ItemFlags{"dl", kNet},
    ItemFlags{"srvloc", kNet},
    ItemFlags{"route", kNet},
    ItemFlags{"diag", {.frames = true, .cpu = true, .gpu = true, .procs = true, .net = true}},
};

// A flag added to SamplingPlan must be added here and in add(), or it stays false in the full plan
// and is lost when plans are merged.
constexpr SamplingPlan kEverything{
    .frames = true, .cpu = true, .temp = true, .gpu = true, .procs = true, .net = true};

void add(SamplingPlan& into, const SamplingPlan& more) {
  into.frames |= more.frames;
  into.cpu |= more.cpu;
  into.temp |= more.temp;
  into.gpu |= more.gpu;
  into.procs |= more.procs;
  into.net |= more.net;
}

}  // namespace

// The name must match exactly, with the same upper and lower case; the first matching entry
// answers.
SamplingPlan overlay_item_plan(std::string_view item) {
  for (const ItemFlags& entry : kOverlayItems) {
    if (entry.item == item) return entry.plan;
  }
  return {};
}

SamplingPlan sampling_plan(const Watchers& watchers) {
  if (watchers.forced || watchers.ui_recent || watchers.spike_test_running) return kEverything;
  SamplingPlan plan;
  if (watchers.overlay_visible) {
    // The items `fps` and `gputemp` together give frames and gpu. `temp` stays off, because it
    // stands for the CPU temperature and `gputemp` comes with the GPU readings.
    for (const std::string& item : watchers.overlay_items) add(plan, overlay_item_plan(item));
  }
  if (watchers.alert_beep || watchers.page_keeps_capture) plan.frames = true;
  // Without match analysis the measurement starts on the game server that the network watcher
  // finds, and the watcher rests while no network data is wanted.
  if (watchers.dlss_measurement) {
    plan.frames = true;
    plan.net = true;
  }
  return plan;
}

}  // namespace vq::engine
