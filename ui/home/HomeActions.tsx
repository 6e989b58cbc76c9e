import { useState } from "preact/hooks";
import { go } from "../frame/sections";
import { CheckActions } from "../optimize/CheckActions";
import { shown } from "../optimize/checks_view";
import { BiosGuideDialog } from "../shared/BiosGuideDialog";
import { EmptyState } from "../shared/EmptyState";
import { LevelBadge } from "../shared/LevelBadge";
import { levelOf } from "../shared/level";
import { t } from "../shared/words";
import { afterChange } from "./home_data";
import { impactLevel } from "./home_reading";
import type { HomeAction } from "./home_types";

function ActionItem({ action, onGuide }: { action: HomeAction; onGuide: (topic: string) => void }) {
  const value = shown(action.value);
  const rec = shown(action.rec);
  return (
    <li class={`home-action lv-${levelOf(action.status)}`} data-action={action.id}>
      <div class="home-action-head">
        <LevelBadge level={impactLevel(action.impact_n)} label={action.impact ?? ""} />
        <strong>{action.name ?? action.id}</strong>
      </div>
      {(value !== "—" || rec !== "—") && (
        <div class="home-action-change figures">
          {value} <span aria-hidden="true">→</span>
          <span class="visually-hidden">{t("recomendado")}</span> <strong>{rec}</strong>
        </div>
      )}
      {action.detail && <p class="muted">{action.detail}</p>}
      <div class="row">
        <CheckActions
          row={{ ...action, detail: action.detail ?? undefined }}
          onChanged={afterChange}
          onGuide={onGuide}
        />
        {action.auto === true && <span class="muted home-auto">{t("Optimizar PC también lo cambia.")}</span>}
      </div>
    </li>
  );
}

// The three improvements worth making first, most important first, each with its own button.
export function HomeActions({ actions }: { actions: HomeAction[] }) {
  const [guide, setGuide] = useState<string | null>(null);
  return (
    <section class="panel home-actions">
      <header>
        <h2>{t("Lo primero que conviene cambiar")}</h2>
      </header>
      {actions.length === 0 ? (
        <EmptyState icon="shield" title={t("No queda nada urgente")}>
          <p>
            {t(
              "Todo lo que VQ Control puede arreglar está en orden. Revisa de nuevo tras un parche o un driver nuevo.",
            )}
          </p>
        </EmptyState>
      ) : (
        <ol class="home-action-list">
          {actions.map((action) => (
            <ActionItem key={action.id} action={action} onGuide={setGuide} />
          ))}
        </ol>
      )}
      <div class="row">
        <button type="button" class="btn btn-ghost" onClick={() => go("optimizar", "revision")}>
          {t("Ver la revisión completa")}
        </button>
      </div>
      {guide && <BiosGuideDialog topic={guide} onClose={() => setGuide(null)} />}
    </section>
  );
}
