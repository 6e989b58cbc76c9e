// The NGX logging restore on this PC: the registry key, the log folder and the preference file.
#include <filesystem>

#include "app/ngx_restore.h"
#include "core/environment.h"
#include "core/folder_tree.h"
#include "core/registry.h"
#include "core/state_files.h"

namespace vq::app {

NgxRestoreSteps machine_ngx_steps(common::LiveView& view, NgxKey key) {
  NgxRestoreSteps steps;
  // Created when missing: a key someone deleted still gets the saved values back, and the markers go.
  steps.open_ngx_key = [key] { return core::reg_create(key.root, key.path, core::kRegSetValue).key.valid(); };
  steps.write_saved_value = [key](std::string_view name, const base::Json& pair) {
    const auto value = core::reg_value_from_json(pair);
    if (!value) return false;
    (void)core::reg_write_value(key.root, key.path, name, *value);
    return true;
  };
  steps.delete_value = [key](std::string_view name) { core::reg_delete_value(key.root, key.path, name); };
  steps.remove_ngx_folder = [] {
    const std::filesystem::path program_data =
        core::env_folder("PROGRAMDATA").value_or(std::filesystem::path(L"C:\\ProgramData"));
    (void)core::remove_tree(program_data / "VQControl" / "ngx");
  };
  steps.save_preferences = [&view](const base::Json& preferences) {
    (void)core::write_json_atomic(view.preference_file, preferences);
  };
  return steps;
}

}  // namespace vq::app
