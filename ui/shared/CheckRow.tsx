import type { ComponentChildren } from "preact";
import { LevelBadge } from "./LevelBadge";
import type { Level } from "./level";

interface Props {
  level: Level;
  name: string;
  value?: string;
  detail?: string;
  badge?: string;
  children?: ComponentChildren;
}

// One line of a list of checks: its level, what was looked at, what was found, and what to do.
export function CheckRow({ level, name, value, detail, badge, children }: Props) {
  return (
    <div class={`check lv-${level}`}>
      <LevelBadge level={level} label={badge} />
      <div class="check-body">
        <div class="check-name">{name}</div>
        {detail && <div class="check-detail">{detail}</div>}
      </div>
      {value && <div class="check-value">{value}</div>}
      {children && <div class="check-actions">{children}</div>}
    </div>
  );
}
