/*
 * Runs the Spanish texts that the hardware code builds (tips, change lists, notes, a failure
 * message) through the translator and checks the English that comes out.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "common/translation.h"
#include "hardware/hardware_summary.h"
#include "hardware/machine_profile.h"
#include "hardware/monitor_capabilities.h"

namespace vq::hardware {
namespace {

using base::Json;

// The profile's texts reach an English page translated, templates with their values in place.
TEST(ProfileEnglish, NotesTipsAndChangesAreTranslated) {
  const Json item = monitor_item({"\\\\.\\DISPLAY1", true, "Monitor", {{"vmin", 48u}, {"vmax", 144u}}}, {});
  const Json tips = common::translate_json(item["tips"]);
  // Only the start is compared, so the advice after it can be reworded; 48 and 144 must already
  // stand in the sentence.
  EXPECT_TRUE(tips[0].get<std::string>().starts_with("Supports variable refresh (48–144 Hz): turn it on"))
      << tips[0].get<std::string>();
  // The older profile is empty, so the disk counts as new and its old value is a dash. "Viejo" is
  // a name and stays untranslated.
  const Json changes = common::translate_json(
      hardware_changes(Json::object(), {{"disks", Json::array({{{"name", "Viejo"}, {"media", "HDD"}}})}}));
  EXPECT_EQ(changes, Json::array({{{"what", "Disk Viejo"}, {"old", "—"}, {"new", "HDD"}}}));
  EXPECT_EQ(common::translate_text("Negoció a 100 Mbps: revisa el cable (Cat5e o mejor)"),
            "Negotiated at 100 Mbps: check the cable (Cat5e or better)");
  EXPECT_EQ(
      common::translate_text(no_parts_failure()),
      "Windows did not give your PC's details: its queries found no processor, memory or graphics card.");
}

}  // namespace
}  // namespace vq::hardware
