/*
 * Picks the overlay's text and colour word from whether analysis is switched on.
 */
#include "matches/match_overlay.h"

namespace vq::matches {

base::Json match_overlay_line(bool analysis_on) {
  if (analysis_on) return base::Json::array({"Modo análisis activado", "green"});
  return base::Json::array({"Modo análisis apagado", "gray"});
}

}  // namespace vq::matches
