#include "tweaks/slim_catalog.h"

#include <gtest/gtest.h>

namespace vq::tweaks {
namespace {

TEST(SlimCatalog, HoldsEveryRow) {
  EXPECT_EQ(windows_services().size(), 61u);
  EXPECT_EQ(pause_services().size(), 35u);
  EXPECT_EQ(telemetry_tasks().size(), 29u);
  EXPECT_EQ(privacy_tweaks().size(), 14u);
  EXPECT_EQ(slim_use_questions().size(), 14u);
  EXPECT_EQ(clean_rows().size(), 8u);
  EXPECT_EQ(slim_groups().size(), 7u);
  EXPECT_EQ(slim_subgroups().size(), 11u);
}

}  // namespace
}  // namespace vq::tweaks
