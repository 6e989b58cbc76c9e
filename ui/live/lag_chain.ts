// The input lag in its three parts, from the controller to the screen, each with what the figure
// assumed: the controller's rate (measured, declared or supposed) and the panel's own delay.
import { isNumber, num } from "../shared/format";
import type { FpsBlock } from "../shared/snapshot";
import { t } from "../shared/words";

type Chain = NonNullable<FpsBlock["input_lag"]>;

export interface LagPart {
  name: string;
  value: string;
  note: string;
}

function part(name: string, ms: unknown, assumed: unknown): LagPart | null {
  if (!isNumber(ms)) return null;
  return { name, value: `${num(ms, 1)} ms`, note: typeof assumed === "string" ? assumed.trim() : "" };
}

// The parts the chain knows, in the order the input travels; none without a chain.
export function lagChainParts(chain: Chain | null | undefined): LagPart[] {
  if (!chain) return [];
  return [
    part(t("Control"), chain.device, chain.device_txt),
    part(t("PC"), chain.pc, null),
    part(t("Pantalla"), chain.display, chain.display_txt),
  ].filter((each) => each !== null);
}
