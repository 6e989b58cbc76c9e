// Putting NVIDIA's NGX logging values back when an earlier run switched the log on.
// The registry, the folder and the file are reached through the operations given.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/json.h"
#include "common/live_view.h"

namespace vq::app {

inline constexpr std::string_view kNgxCoreKey = "SOFTWARE\\NVIDIA Corporation\\Global\\NGXCore";

struct NgxRestoreSteps {
  std::function<bool()> open_ngx_key;  // create or open HKLM\...\NGXCore for setting values
  // Writes a saved [data, type] pair back; false when the pair does not convert (the restore stops).
  std::function<bool(std::string_view name, const base::Json& pair)> write_saved_value;
  std::function<void(std::string_view name)> delete_value;
  std::function<void()> remove_ngx_folder;  // %PROGRAMDATA%\VQControl\ngx with everything in it
  std::function<void(const base::Json& preferences)> save_preferences;
};

void restore_ngx_logging(common::LiveView& view, const NgxRestoreSteps& steps);

// Where the NGX values live: HKLM's NGXCore key.
struct NgxKey {
  std::string_view root = "HKLM";
  std::string_view path = kNgxCoreKey;
};

// The steps on this PC, the preferences saved to the view's file.
NgxRestoreSteps machine_ngx_steps(common::LiveView& view, NgxKey key = {});

}  // namespace vq::app
