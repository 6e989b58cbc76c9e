/*
 * Connects the machine profile service to the running program: one function fills a
 * SysinfoServices with callables over the backend, the data folder's files and the hardware
 * collectors. The lambdas capture nothing and look up the backend and the data folder at each
 * call, so a call works with the configuration and preferences of that moment. The BIOS verdict
 * has two sources, the backend's info in memory and then the saved analysis.
 */
#include "base/json_lookup.h"
#include "common/backend.h"
#include "core/data_folder.h"
#include "core/state_files.h"
#include "core/thread.h"
#include "hardware/disk_results.h"
#include "hardware/panel_estimate.h"
#include "hardware/sysinfo_service.h"

namespace vq::hardware {
namespace {

constexpr std::string_view kSavedAnalysisFile = "analisis_guardado.json";

using base::member_or_null;

// The BIOS verdict the system checks keep in the analysis' info: this run's or the saved one's.
base::Json analysis_bios_check() {
  base::Json check = member_or_null(common::cached_info(common::backend()), "bios_check");
  // Only an object counts as a verdict; null or another type sends the lookup on to the saved
  // analysis.
  if (check.is_object()) return check;
  const std::optional<base::Json> saved = core::read_json_file(core::data_dir() / kSavedAnalysisFile);
  if (!saved) return nullptr;
  return member_or_null(member_or_null(*saved, "info"), "bios_check");
}

}  // namespace

SysinfoServices pc_sysinfo_services(std::function<void()> profile_adopted) {
  SysinfoServices services;
  services.configuration = [] { return common::backend().config.snapshot(); };
  services.nvml_snapshot = [] { return common::nvml_snapshot(common::backend()); };
  services.load_disk_results = load_disk_results;
  services.collect = collect_sysinfo;
  services.read_saved_profile = [] { return core::read_json_file(core::data_dir() / kSavedProfileFile); };
  services.save_profile = [](const base::Json& profile) {
    (void)core::write_json_atomic(core::data_dir() / kSavedProfileFile, profile);
  };
  // The guard is a temporary, so the lock is held for this one assignment and no longer.
  services.publish_profile = [](const base::Json& profile) {
    *common::backend().live->machine_profile.lock() = profile;
  };
  services.profile_adopted = std::move(profile_adopted);
  services.panel_types = [] {
    const base::Json preferences = common::backend().live->preferences.snapshot();
    return member_or_null(preferences, "panel_types");
  };
  services.bios_check = analysis_bios_check;
  services.estimate_panel = estimate_panel;
  services.start_thread = [](std::function<void()> body) {
    return core::start_detached_thread("perfil del equipo", std::move(body));
  };
  return services;
}

}  // namespace vq::hardware
