// Which snapshot En vivo draws. A short snapshot (the engine between full ticks) carries no frames,
// sensors or diagnosis, so the last full one fills them in, but only while it is of this same game
// process and a few seconds old: an older one, or one of the game's previous run, would show figures
// that are no longer true under the current game's name.
import { isNumber } from "../shared/format";
import type { Snapshot } from "../shared/snapshot";

// Full ticks come every second while the page is shown; one missed poll is allowed for.
export const freshFullSecs = 5;

export interface LiveView {
  s: Snapshot;
  // A full reading of the game now running backs the figures.
  complete: boolean;
}

export function liveView(latest: Snapshot, full: Snapshot | null): LiveView {
  const game = latest.game;
  const complete =
    full !== null &&
    game?.running === true &&
    full.game?.running === true &&
    full.game.pid === game.pid &&
    isNumber(full.time) &&
    isNumber(latest.time) &&
    latest.time - full.time <= freshFullSecs;
  if (!complete || full === latest) return { s: latest, complete };
  return { s: { ...full, game, rec: latest.rec, admin: latest.admin }, complete };
}
