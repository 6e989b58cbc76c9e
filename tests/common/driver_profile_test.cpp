#include "common/driver_profile.h"

#include <gtest/gtest.h>

namespace vq::common {
namespace {

TEST(DriverProfile, TheLastExecutableStoredIsTheOneTheNextSessionOpens) {
  EXPECT_EQ(driver_profile_exe(), std::nullopt);  // nothing chosen yet: the built-in names apply
  EXPECT_FALSE(set_driver_profile_exe("cs2.exe"));
  EXPECT_EQ(driver_profile_exe(), "cs2.exe");
  EXPECT_TRUE(set_driver_profile_exe("cod25-cod.exe"));
  EXPECT_EQ(driver_profile_exe(), "cod25-cod.exe");
}

}  // namespace
}  // namespace vq::common
