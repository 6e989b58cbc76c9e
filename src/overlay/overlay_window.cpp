#include "overlay/overlay_window.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "base/json_lookup.h"
#include "common/translation.h"
#include "core/layered_window.h"
#include "core/overlay_panel.h"
#include "overlay/overlay_config.h"
#include "overlay/overlay_settings.h"

namespace vq::overlay {
namespace {

constexpr std::uint32_t kPaintPeriodMs = 500;

struct WindowCell {
  std::mutex lock;
  core::LayeredHandle handle;
};

WindowCell& window_cell() {
  static WindowCell cell;
  return cell;
}

core::Argb level_colour(std::string_view level) {
  struct LevelColour {
    std::string_view level;
    core::Argb colour;
  };
  static constexpr LevelColour kColours[]{
      {"green", 0xFF9BF00B}, {"yellow", 0xFFFFB900}, {"red", 0xFFFF5F5F},
      {"gray", 0xFFBDBDBD},  {"blue", 0xFF5AB4FF},   {"info", 0xFF5AB4FF},
  };
  for (const LevelColour& entry : kColours) {
    if (entry.level == level) return entry.colour;
  }
  return 0xFFEDF3EC;
}

core::PanelPicture panel_picture(OverlayState& state, const base::Json& config) {
  core::PanelPicture picture;
  const bool english = state.hooks.english && state.hooks.english();
  const auto shown = [english](const std::string& text) {
    return english ? common::translate_text(text) : text;
  };
  for (const OverlayRow& row : *state.rows.lock()) {
    core::PanelLine line{shown(row.label), shown(row.value), shown(row.unit), level_colour(row.level),
                         row.id == "ftgraph"};
    picture.lines.push_back(std::move(line));
  }
  picture.trace = *state.spark.lock();
  picture.scale = static_cast<float>(base::json_get_double(config, "scale", 100) / 100.0);
  picture.logo = base::json_get_bool(config, "logo", true);
  picture.outline = state.moving.load();
  return picture;
}

// The top-left corner for the configuration's x and y (0 to 1 of the room left on the screen).
core::ScreenPoint placement(const base::Json& config, std::int32_t width, std::int32_t height) {
  const core::ScreenRect area = core::primary_work_area();
  const double room_x = std::max(0, area.right - area.left - width);
  const double room_y = std::max(0, area.bottom - area.top - height);
  return {area.left + static_cast<std::int32_t>(std::lround(base::json_get_double(config, "x", 0) * room_x)),
          area.top + static_cast<std::int32_t>(std::lround(base::json_get_double(config, "y", 0) * room_y))};
}

// A drag that ended becomes the saved x and y.
void keep_dropped_position(OverlayState& state, core::LayeredContext& context, base::Json& config,
                           const core::LayeredSurface& surface) {
  if (!context.dropped_position) return;
  const core::ScreenPoint at = *context.dropped_position;
  context.dropped_position.reset();
  const core::ScreenRect area = core::primary_work_area();
  const double room_x = std::max(1, area.right - area.left - surface.width());
  const double room_y = std::max(1, area.bottom - area.top - surface.height());
  config["x"] = std::clamp((at.x - area.left) / room_x, 0.0, 1.0);
  config["y"] = std::clamp((at.y - area.top) / room_y, 0.0, 1.0);
  (void)save_overlay_config(state, config);
}

// The picture for the streaming page; an unchanged picture keeps its sequence, so it is not sent again.
void keep_frame(OverlayState& state, const core::LayeredSurface& surface) {
  const std::vector<std::uint32_t> pixels = surface.pixels();
  std::vector<std::uint8_t> rgba = straight_rgba_from_premultiplied_bgra(pixels.data(), pixels.size());
  const auto frame = state.frame.lock();
  const auto width = static_cast<std::uint32_t>(surface.width());
  const auto height = static_cast<std::uint32_t>(surface.height());
  if (frame->width == width && frame->height == height && frame->rgba == rgba && frame->sequence != 0) return;
  frame->sequence = frame->sequence + 1 == 0 ? 1 : frame->sequence + 1;
  frame->width = width;
  frame->height = height;
  frame->rgba = std::move(rgba);
}

// What the shown panel was drawn from. The same picture at the same place is not drawn again: with no
// game the panel's readings stand still, and drawing it twice a second cost a percent of a core.
struct ShownPanel {
  core::PanelPicture picture;
  base::Json config;
  core::ScreenRect area;
  bool operator==(const ShownPanel& other) const {
    return picture == other.picture && config == other.config && area.left == other.area.left &&
           area.top == other.area.top && area.right == other.area.right && area.bottom == other.area.bottom;
  }
};

// What the window keeps between paints: the picture on screen and the canvas it was drawn on.
struct PanelWindow {
  std::optional<ShownPanel> shown;
  core::PanelCanvas canvas;
};

void paint(const std::weak_ptr<OverlayState>& weak, core::LayeredContext& context, PanelWindow& window) {
  const SharedOverlayState state = weak.lock();
  if (!state) return;
  std::optional<ShownPanel>& shown = window.shown;
  const bool visible = overlay_on(*state) && !state->paused.load();
  const bool polled = overlay_polled_within(kPaintWhilePolledSecs);
  // Between the engine's ticks nothing the panel shows changes: each tick, a change of the settings and
  // a fetch of the picture post the repaint that wakes the window, so it rests rather than looking on a
  // timer. Only a drag, a page that fetches the picture or a paint that failed keeps the timer going.
  context.resting = !polled && !context.dragging;
  if (!visible && !polled) {
    shown.reset();
    window.canvas = core::PanelCanvas();
    core::hide_layered(context);
    return;
  }
  base::Json config = overlay_config(*state);
  ShownPanel now{panel_picture(*state, config), config, core::primary_work_area()};
  if (visible && !polled && context.shown && !context.dragging && !context.dropped_position && shown == now)
    return;
  core::LayeredSurface* surface = draw_panel(context, now.picture, window.canvas);
  // A paint that failed is tried again on the timer.
  if (!surface->valid()) {
    context.resting = false;
    return;
  }
  if (polled) keep_frame(*state, *surface);
  if (!visible) {
    shown.reset();
    core::hide_layered(context);
    return;
  }
  keep_dropped_position(*state, context, config, *surface);
  const bool click_through = !state->moving.load();
  if (context.click_through != click_through) {
    context.click_through = click_through;
    core::set_layered_click_through(window_cell().handle, click_through);
  }
  const core::ScreenPoint at = context.dragging && context.position
                                   ? *context.position
                                   : placement(config, surface->width(), surface->height());
  const auto opacity = static_cast<std::uint8_t>(
      std::lround(std::clamp(base::json_get_double(config, "opacity", 85), 20.0, 100.0) * 255 / 100));
  if (surface->present(context, at, opacity)) {
    core::show_layered(context);
    ++context.paint_count;
    shown = std::move(now);
  } else {
    shown.reset();
    context.resting = false;
  }
}

}  // namespace

bool start_overlay_window(const SharedOverlayState& state) {
  WindowCell& cell = window_cell();
  const std::scoped_lock lock(cell.lock);
  if (cell.handle && cell.handle->load() != 0) return true;
  const std::weak_ptr<OverlayState> weak = state;
  cell.handle =
      core::start_layered_window(kOverlayTitle, kPaintPeriodMs,
                                 [weak, window = std::make_shared<PanelWindow>()](
                                     core::LayeredContext& context) { paint(weak, context, *window); });
  const bool exists = cell.handle && cell.handle->load() != 0;
  *state->window_error.lock() =
      exists ? std::nullopt : std::optional<std::string>(std::string(kWindowFailed));
  return exists;
}

void repaint_overlay_window() {
  WindowCell& cell = window_cell();
  const std::scoped_lock lock(cell.lock);
  core::request_layered_repaint(cell.handle);
}

}  // namespace vq::overlay
