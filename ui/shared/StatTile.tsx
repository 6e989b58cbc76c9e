import type { ComponentChildren } from "preact";
import { type Level, levelMark } from "./level";

interface Props {
  label: string;
  value: string;
  unit?: string;
  hint?: string;
  level?: Level;
  big?: boolean;
  children?: ComponentChildren;
}

// One reading: its name, its value in large figures, and a line that says what it means.
export function StatTile({ label, value, unit, hint, level, big, children }: Props) {
  return (
    <div class={`tile${big ? " tile-big" : ""}${level ? ` lv-${level}` : ""}`}>
      <div class="tile-label">
        {level && (
          <span class="tile-mark" aria-hidden="true">
            {levelMark[level]}
          </span>
        )}
        {label}
      </div>
      <div class="tile-value">
        {value}
        {unit && value !== "—" && <span class="tile-unit">{unit}</span>}
      </div>
      {hint && <div class="tile-hint">{hint}</div>}
      {children}
    </div>
  );
}
