import type { ComponentChildren } from "preact";
import { LevelBadge } from "./LevelBadge";
import type { Level } from "./level";

interface Props {
  level: Level;
  title: string;
  badge?: string;
  children?: ComponentChildren;
}

// A finding told in words: what happens, then why and what to do.
export function FindingCard({ level, title, badge, children }: Props) {
  return (
    <article class={`finding lv-${level}`}>
      <header>
        <LevelBadge level={level} label={badge} />
        <h3>{title}</h3>
      </header>
      {children && <div class="finding-body">{children}</div>}
    </article>
  );
}
