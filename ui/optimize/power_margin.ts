// How far the card's power limit can still go up, in percent of the limit it runs at now. A card already
// at its largest limit has none left, and one raised above its factory limit has used part of it: the
// factory figure (`extra_pct`) would then tell of headroom that is not there.
import { isNumber } from "../shared/format";

export interface PowerLimits {
  current?: number | null;
  default?: number | null;
  max?: number | null;
  extra_pct?: number | null;
  on?: boolean;
  applied?: boolean;
}

export function unusedMargin(power: PowerLimits | null | undefined): number | null {
  if (!power || power.applied === true) return null;
  const { current, max } = power;
  if (!isNumber(current) || !isNumber(max) || current <= 0) return null;
  // At the factory limit the program's own figure holds; above or below it, the rest is worked out here.
  const atDefault = isNumber(power.default) && Math.abs(current - power.default) <= 1;
  const margin = atDefault && isNumber(power.extra_pct) ? power.extra_pct : Math.round((max / current - 1) * 100);
  return margin > 0 ? margin : null;
}
