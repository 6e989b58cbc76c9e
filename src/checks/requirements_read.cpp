// The requirements section on this PC: the registry, the BIOS cache file and the makers' services.
#include <chrono>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "checks/requirements_checks.h"
#include "core/data_folder.h"
#include "core/local_time.h"
#include "core/registry.h"
#include "core/state_files.h"
#include "hardware/bios_online.h"
#include "hardware/board_identity.h"

namespace vq::checks {

namespace {

constexpr std::string_view kCpuKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr std::string_view kSecureBootKey = "SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State";

double unix_now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::optional<hardware::LatestBios> newest_bios(const CheckRun& run, std::string_view vendor) {
  const base::Json& board = run.info["board"];
  const std::optional<std::string> key = bios_lookup_key(run.config, vendor, board);
  if (!key) return std::nullopt;
  const std::string product = key->substr(vendor.size() + 1);

  const std::filesystem::path file = core::data_dir() / kBiosCacheFile;
  base::JsonTree cache = base::JsonTree::object();
  if (const auto text = core::read_file_bytes(file)) {
    if (auto parsed = base::parse_json_tree(*text)) cache = std::move(*parsed);
  }
  const hardware::BiosSites sites = hardware::bios_sites_from_config(run.config);
  bool changed = false;
  auto latest = cached_latest_bios(
      cache, *key, unix_now(), [&] { return hardware::bios_latest_online(vendor, product, sites); }, changed);
  if (changed) (void)core::write_file_atomic(file, bios_cache_text(cache));
  return latest;
}

void add_board_and_bios_rows(CheckRun& run) {
  const base::Json& board = run.info["board"];
  if (!board_known(board)) return;
  const base::Json maker = board.value("Manufacturer", base::Json());
  const base::Json product = board.value("Product", base::Json());
  const std::optional<std::string> vendor = hardware::board_vendor(maker, product);
  run.add(board_row(run.info));
  run.stage(kBiosStage);
  const std::optional<hardware::LatestBios> latest = newest_bios(run, vendor.value_or(""));
  const base::LocalDateTime now = core::unix_to_local_time(unix_now());
  const hardware::CalendarDate today{now.year, static_cast<std::uint32_t>(now.month),
                                     static_cast<std::uint32_t>(now.day)};
  add_bios_version_row(
      run, hardware::bios_version_check(board, run.info["bios"], run.info.value("cpu", std::string()), latest,
                                        today, hardware::bios_sites_from_config(run.config)));
}

}  // namespace

void run_requirements_checks(CheckRun& run) {
  add_board_and_bios_rows(run);
  if (hardware::is_intel_13_14_gen(run.info.value("cpu", std::string()))) {
    if (const auto revision = microcode_revision(core::reg_read_value("HKLM", kCpuKey, "Update Revision"))) {
      add_microcode_row(run, *revision);
    }
  }
  run.add(secure_boot_row(core::reg_read_value("HKLM", kSecureBootKey, "UEFISecureBootEnabled"), run.probe));
  run.add(tpm_row(run.probe));
}

}  // namespace vq::checks
