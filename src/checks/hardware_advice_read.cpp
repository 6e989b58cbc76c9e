// Where the hardware advice reads its facts on this PC: the back end's analysis (else the saved file),
// the machine profile the engine keeps, and the connection test's state. One lock at a time.
#include "base/json_lookup.h"
#include "checks/hardware_advice.h"
#include "common/backend.h"
#include "core/data_folder.h"
#include "core/state_files.h"
#include "network/net_settings.h"
#include "network/speed_test.h"

namespace vq::checks {
namespace {

using base::Json;

constexpr std::string_view kSavedAnalysisFile = "analisis_guardado.json";

std::optional<Json> checks_of(const std::optional<Json>& analysis) {
  if (!analysis) return std::nullopt;
  const Json* checks = base::json_array(base::json_member(*analysis, "checks"));
  if (checks == nullptr) return std::nullopt;
  return *checks;
}

std::optional<double> installed_memory_gb(common::Backend& backend) {
  const auto profile = backend.live->machine_profile.lock();
  return base::json_double(base::json_member(base::json_member(*profile, "ram"), "gb"));
}

std::optional<double> last_bufferbloat_ms() {
  const Json state = network::nettest_state(network::nettest_shared_state());
  return base::json_double(base::json_member(base::json_member(state, "result"), "bloat_ms"));
}

}  // namespace

Json advice_rows() {
  common::Backend& backend = common::backend();
  if (auto rows = checks_of(backend.analysis.snapshot())) return std::move(*rows);
  if (auto rows = checks_of(core::read_json_file(core::data_dir() / kSavedAnalysisFile)))
    return std::move(*rows);
  return Json::array();
}

Json asesor_advice() {
  AdviceFacts facts;
  facts.rows = advice_rows();
  common::Backend& backend = common::backend();
  facts.ram_gb = installed_memory_gb(backend);
  facts.bloat_ms = last_bufferbloat_ms();
  return hardware_advice(facts);
}

}  // namespace vq::checks
