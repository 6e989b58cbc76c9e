import { type Level, levelMark, levelWord } from "./level";

// A level told by its mark and its word as well as its colour.
export function LevelBadge({ level, label }: { level: Level; label?: string }) {
  return (
    <span class={`badge lv-${level}`}>
      <span class="badge-mark" aria-hidden="true">
        {levelMark[level]}
      </span>
      {label ?? levelWord(level)}
    </span>
  );
}
