// The settings files where browsers and chat or music apps keep their hardware acceleration, the
// dated copy made before one is edited, whether an app runs, and switching Edge's back on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "core/processes.h"

namespace vq::tweaks {

// The settings file of a fix id ("hwacc_edge", "hwacc_chrome", …) when it exists.
std::optional<std::filesystem::path> hwacc_targets(std::string_view fix_id);

// Copies the file into respaldos_apps in `data_dir` as "{id}_{unix seconds}.bak", or, when a copy of
// that second exists already, the first free "{id}_{unix seconds}_{n}.bak", so no original is lost.
base::Result<std::filesystem::path> backup_app_file(const std::filesystem::path& file,
                                                    std::string_view fix_id,
                                                    const std::filesystem::path& data_dir,
                                                    std::int64_t unix_secs);
base::Result<std::filesystem::path> backup_app_file(const std::filesystem::path& file,
                                                    std::string_view fix_id);

// The program's own processes and its sibling apps' in a process list (pid → label).
using SuiteFilter = std::function<std::map<std::uint32_t, std::string>(std::span<const core::ProcInfo>)>;

// Whether a process of one of the executables runs (ASCII case ignored), the suite's left out.
bool which_processes_run(std::span<const std::string_view> names, std::span<const core::ProcInfo> list,
                         const SuiteFilter& suite);
bool which_processes_run(std::span<const std::string_view> names, const SuiteFilter& suite);

struct NothingToDo {};
// Nothing to do, an error text for the fix's reply, or the "file" item of the change history.
using EdgeFixOutcome = std::variant<NothingToDo, base::Failure, base::Json>;

// Switches Microsoft Edge's hardware acceleration back on when its Local State has it off.
// `before_write` gets the item {k: "file", ...} once the copy is made and before the file changes.
EdgeFixOutcome hwacc_edge_enable(const SuiteFilter& suite,
                                 const std::function<void(const base::Json& item)>& before_write = {});

}  // namespace vq::tweaks
