#include "core/input_settings.h"

#include <windows.h>

namespace vq::core {

void apply_pointer_acceleration_off() {
  int settings[3] = {0, 0, 0};
  (void)SystemParametersInfoW(SPI_SETMOUSE, 0, settings, SPIF_SENDCHANGE);
}

void send_key_event(std::uint8_t virtual_key, bool down) {
  keybd_event(virtual_key, 0, down ? 0 : KEYEVENTF_KEYUP, 0);
}

}  // namespace vq::core
