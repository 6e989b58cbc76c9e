// The figures two captures are compared by, and which way is better for each.
export interface CompareRow {
  key: string;
  label: string;
  digits: number;
  // True when a higher value is better (FPS), false when lower is (frame time, stutters).
  higherIsBetter: boolean;
}

export const compareRows: readonly CompareRow[] = [
  { key: "fps_avg", label: "FPS medios", digits: 0, higherIsBetter: true },
  { key: "fps_low1", label: "1 % bajos", digits: 0, higherIsBetter: true },
  { key: "fps_low01", label: "0,1 % bajos", digits: 0, higherIsBetter: true },
  { key: "ft_median", label: "Tiempo por cuadro (ms)", digits: 1, higherIsBetter: false },
  { key: "ft_p99", label: "Tiempo por cuadro p99 (ms)", digits: 1, higherIsBetter: false },
  { key: "stutters", label: "Tirones", digits: 0, higherIsBetter: false },
  { key: "stutter_time_pct", label: "Tiempo en tirones (%)", digits: 1, higherIsBetter: false },
  { key: "il_avg", label: "Input lag medio (ms)", digits: 0, higherIsBetter: false },
];

export type Better = "first" | "second" | "same" | "unknown";

// Which capture did better on one figure; differences under 2 % of the larger value count as the same.
export function better(row: CompareRow, first: unknown, second: unknown): Better {
  if (typeof first !== "number" || typeof second !== "number" || !Number.isFinite(first) || !Number.isFinite(second))
    return "unknown";
  const scale = Math.max(Math.abs(first), Math.abs(second));
  if (scale === 0 || Math.abs(first - second) < scale * 0.02) return "same";
  const firstHigher = first > second;
  return firstHigher === row.higherIsBetter ? "first" : "second";
}
