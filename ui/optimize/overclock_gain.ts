// How much an overclock of the graphics card would help, as GET /api/gpuoc says it. It is no verdict on
// the PC: a card that sets the frame rate is normal and what a player wants, so the badge names the
// gain and never reads as a problem. The card is shown beside a review; "none" there means the review
// gave no verdict on what limits the FPS (its text says why), not that the PC was never reviewed.
import type { Level } from "../shared/level";
import { t } from "../shared/words";

export type OverclockGain = "none" | "low" | "medium" | "high";

const badges: Record<OverclockGain, { level: Level; badge: string }> = {
  high: { level: "info", badge: "Un overclock ayudaría" },
  medium: { level: "info", badge: "Un overclock ayudaría poco" },
  low: { level: "off", badge: "Un overclock no vale la pena" },
  none: { level: "off", badge: "Sin veredicto" },
};

export function overclockBadge(gain: unknown): { level: Level; badge: string } {
  const known = typeof gain === "string" && gain in badges ? badges[gain as OverclockGain] : badges.none;
  return { level: known.level, badge: t(known.badge) };
}
