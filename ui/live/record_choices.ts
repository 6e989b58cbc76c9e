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

// The stored value when it is one the program keeps, else the fallback; a stored value that is not
// among the offered steps is offered too (`withStored`).
export function storedChoice(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isInteger(value) && value >= 0 ? value : fallback;
}

export function withStored(choices: readonly number[], stored: number): number[] {
  return choices.includes(stored) ? [...choices] : [...choices, stored].sort((a, b) => a - b);
}
