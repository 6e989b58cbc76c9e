import type { ComponentChildren } from "preact";
import { LevelBadge } from "../shared/LevelBadge";
import { partLevel, scoreText } from "./machine_reading";

export interface Fact {
  name: string;
  value: string;
}

interface Props {
  title: string;
  name?: string | null;
  score?: unknown;
  verdict?: string | null;
  // The class word of a processor or graphics card, which sets its level.
  tier?: string | null;
  facts: readonly Fact[];
  children?: ComponentChildren;
}

// One part of the PC: its model, its rating out of ten with what that means, then its facts.
export function MachineCard({ title, name, score, verdict, tier, facts, children }: Props) {
  const shown = facts.filter((fact) => fact.value);
  const rated = score !== undefined;
  const level = partLevel(score, tier);
  return (
    <section class={`panel machine-card${rated ? ` lv-${level}` : ""}`} aria-label={title}>
      <header>
        <h2>{title}</h2>
        {rated && <LevelBadge level={level} label={scoreText(score)} />}
      </header>
      {name && <div class="machine-name">{name}</div>}
      {verdict && <div class="machine-verdict">{verdict}</div>}
      {shown.length > 0 && (
        <dl class="facts">
          {shown.map((fact) => (
            <div key={fact.name}>
              <dt>{fact.name}</dt>
              <dd>{fact.value}</dd>
            </div>
          ))}
        </dl>
      )}
      {children}
    </section>
  );
}
