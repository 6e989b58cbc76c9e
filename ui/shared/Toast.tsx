import { signal } from "@preact/signals";
import { LevelBadge } from "./LevelBadge";
import type { Level } from "./level";

interface ToastMessage {
  id: number;
  level: Level;
  text: string;
}

const shown = signal<ToastMessage[]>([]);
let next = 1;
const lifetimeMs = 6000;

// A short message at the corner that goes by itself: what an action did, or why it did not.
export function toast(text: string, level: Level = "info"): void {
  if (!text) return;
  const id = next++;
  shown.value = [...shown.value.filter((m) => m.text !== text), { id, level, text }].slice(-4);
  setTimeout(() => {
    shown.value = shown.value.filter((m) => m.id !== id);
  }, lifetimeMs);
}

export function Toasts() {
  return (
    <div class="toasts" role="status" aria-live="polite">
      {shown.value.map((m) => (
        <div key={m.id} class={`toast lv-${m.level}`}>
          <LevelBadge level={m.level} />
          <span>{m.text}</span>
        </div>
      ))}
    </div>
  );
}
