// The choices the record panel offers. The program stores any length up to an hour and any delay up
// to 30 s; these are the steps a player picks from.
export const durations: readonly { seconds: number; label: string }[] = [
  { seconds: 0, label: "Hasta que la detenga" },
  { seconds: 30, label: "30 s" },
  { seconds: 60, label: "1 min" },
  { seconds: 120, label: "2 min" },
  { seconds: 300, label: "5 min" },
  { seconds: 600, label: "10 min" },
  { seconds: 1800, label: "30 min" },
];

export const delays: readonly number[] = [0, 3, 5, 10, 15, 30];

export const hotkeys: readonly string[] = [
  "Ctrl+0",
  "Ctrl+Alt+R",
  "Ctrl+Shift+R",
  "Alt+F9",
  "Ctrl+F9",
  "F9",
  "F10",
  "F11",
  "F12",
];

// The nearest offered step for a stored value, so that a value set elsewhere still shows.
export function nearestChoice(value: unknown, choices: readonly number[], fallback: number): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return fallback;
  let best = choices[0] ?? fallback;
  for (const choice of choices) if (Math.abs(choice - value) < Math.abs(best - value)) best = choice;
  return best;
}
