// A game's settings file, in whatever encoding it comes.
#include <vector>

#include "bytes.h"
#include "fuzz_target.h"
#include "gamesettings/config_line_edits.h"
#include "gamesettings/config_text.h"
#include "gamesettings/settings_encoding.h"

using namespace vq;

VQ_FUZZ_TARGET(settings) {
  const base::Result<gamesettings::SettingsText> decoded = gamesettings::decode_settings_bytes(bytes);
  if (!decoded) return;
  (void)gamesettings::parse_game_config_lines(decoded->text);
  (void)gamesettings::decode_config_bytes(bytes);
  // A file nobody edits goes back byte for byte.
  const std::vector<gamesettings::ConfigLine> lines = gamesettings::split_config_lines(decoded->text);
  if (gamesettings::join_config_lines(lines) != decoded->text)
    fuzz::broken_promise("an unedited settings text does not come back the same");
}
