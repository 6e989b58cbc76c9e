/*
 * Turns the published game executable into a list of profile candidates and opens the NVIDIA
 * settings session with it, handing back that call's result unchanged.
 */
#include "driver/driver_session.h"

#include "common/driver_profile.h"

namespace vq::driver {

std::vector<std::string> driver_profile_candidates(const std::optional<std::string>& published) {
  if (!published) return {"cod25-cod.exe"};
  if (published->empty()) return {"cod25-cod.exe", "cod24-cod.exe", "cod.exe"};
  return {*published};
}

base::Result<sys::DriverSession> open_driver_session() {
  return sys::nvapi_open_session(driver_profile_candidates(common::driver_profile_exe()));
}

}  // namespace vq::driver
