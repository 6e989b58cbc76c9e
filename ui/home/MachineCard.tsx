import type { ComponentChildren } from "preact";
import { LevelBadge } from "../shared/LevelBadge";
import { scoreLevel, scoreText } from "./machine_reading";

export interface Fact {
  name: string;
  value: string;
}

interface Props {
  title: string;
  name?: string | null;
  score?: unknown;
  verdict?: string | null;
  facts: readonly Fact[];
  children?: ComponentChildren;
}

// One part of the PC: its model, its rating out of ten with what that means, then its facts.
export function MachineCard({ title, name, score, verdict, facts, children }: Props) {
  const shown = facts.filter((fact) => fact.value);
  const rated = score !== undefined;
  return (
    <section class={`panel machine-card${rated ? ` lv-${scoreLevel(score)}` : ""}`} aria-label={title}>
      <header>
        <h2>{title}</h2>
        {rated && <LevelBadge level={scoreLevel(score)} label={scoreText(score)} />}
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
