// The spike test's progress in words: its preparation says when the first phase begins, each phase
// which it is of how many.
import { duration, isNumber } from "../shared/format";
import type { SpikeTestStatus } from "../shared/snapshot";
import { t } from "../shared/words";

// The test's panel stays while the game runs, and also after the game closes while the test still
// runs or has a result to show: a test cut short by the game closing tells so.
export function spikeTestShown(gameRunning: boolean, test: SpikeTestStatus | undefined): boolean {
  return gameRunning || test?.running === true || Boolean(test?.result);
}

export function spikeProgress(test: SpikeTestStatus): { value: number | undefined; detail: string } {
  const steps = isNumber(test.steps) ? test.steps : 0;
  const step = isNumber(test.step) ? test.step : 0;
  const value = steps > 0 ? step / steps : undefined;
  if (test.phase === "prep" || step < 1) {
    return {
      value,
      detail: t(
        "Preparación: la fase 1 de {0} empieza en {1} · {2} en total",
        steps,
        duration(test.left),
        duration(test.total_left),
      ),
    };
  }
  return {
    value,
    detail: t(
      "Fase {0} de {1} · quedan {2} en esta fase, {3} en total",
      step,
      steps,
      duration(test.left),
      duration(test.total_left),
    ),
  };
}
