// The reply of a job whose thread the system would not start: the request failed, nothing runs.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::common {

inline constexpr std::string_view kJobNotStarted =
    "No se pudo empezar: Windows no dejó crear otro hilo. Cierra algún programa y vuelve a intentarlo.";

inline base::Json job_not_started() {
  return base::Json{{"ok", false}, {"msg", std::string(kJobNotStarted)}};
}

}  // namespace vq::common
