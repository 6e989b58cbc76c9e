// The controller test's replies read in English when the page asks for it.
#include <gtest/gtest.h>

#include "common/translation.h"

namespace vq::controller {
namespace {

// Each row pairs a Spanish reply with the exact English expected, and names and numbers must pass
// through unchanged: "Pad One a 1000 Hz (medido)" keeps Pad One and 1000 while the words around
// them change.
TEST(ControllerEnglish, RepliesAndJoinedNotesTranslate) {
  struct Case {
    std::string_view spanish, english;
  };
  // Rows with a note joined on, like the Bluetooth one after the middle dot, need both halves
  // translated in a single call. Adjacent literals form one string, so where they are split does
  // not matter.
  const Case cases[] = {
      {"Input lag con Pad One (1000 Hz).", "Input lag with Pad One (1000 Hz)."},
      {"Muestreo muy bueno. El control pide 1000 Hz pero solo llegaron 700 Hz: mueve los sticks más rápido "
       "al "
       "medir o revisa el hub/cable.",
       "Very good polling. The controller asks for 1000 Hz but only 700 Hz arrived: move the sticks faster "
       "while "
       "measuring or check the hub/cable."},
      {"Pad One a 1000 Hz (medido)", "Pad One at 1000 Hz (measured)"},
      {"DualSense a 250 Hz (declarado) · Bluetooth: la radio suma más",
       "DualSense at 250 Hz (declared) · Bluetooth: the radio adds more"},
      {"supuesto 250 Hz (mide tu control en Inicio)", "assumed 250 Hz (measure your controller in Home)"},
      {"AW2723DF: OLED · ~2.1 ms del monitor.", "AW2723DF: OLED · ~2.1 ms from the monitor."},
  };
  for (const Case& c : cases) EXPECT_EQ(common::translate_text(c.spanish), c.english);
}

}  // namespace
}  // namespace vq::controller
