import { FindingCard } from "../shared/FindingCard";
import { LevelBadge } from "../shared/LevelBadge";
import { levelOf } from "../shared/level";
import { Panel } from "../shared/Panel";
import { t } from "../shared/words";
import type { Verdict } from "./capture";

// The verdict first, in words: the overall label and sentence, each finding with its causes and
// fixes, then what went well and what the hardware asks for.
export function VerdictView({ verdict }: { verdict: Verdict | undefined }) {
  if (!verdict) {
    return (
      <Panel title={t("Veredicto")}>
        <p class="muted">{t("Esta versión del programa todavía no da el veredicto de la captura.")}</p>
      </Panel>
    );
  }
  const level = levelOf(verdict.level);
  return (
    <section class={`panel verdict lv-${level}`}>
      <header>
        <LevelBadge level={level} />
        <h2 class="verdict-title">{verdict.title}</h2>
      </header>
      {verdict.text && <p class="verdict-text">{verdict.text}</p>}
      <div class="findings">
        {(verdict.findings ?? []).map((f, i) => (
          <FindingCard key={`${f.title}${i}`} level={levelOf(f.level)} title={f.title ?? ""} badge={f.area}>
            {f.detail && <p>{f.detail}</p>}
            {((f.causes ?? []).length > 0 || (f.fixes ?? []).length > 0) && (
              // The first finding opens with its causes and fixes; the others on request.
              <details class="finding-more" open={i === 0}>
                <summary>{t("Causas y qué hacer")}</summary>
                {(f.causes ?? []).length > 0 && (
                  <div>
                    <strong>{f.sure ? t("Causa") : t("Causas probables")}</strong>
                    <ul>
                      {(f.causes ?? []).map((c) => (
                        <li key={c}>{c}</li>
                      ))}
                    </ul>
                  </div>
                )}
                {(f.fixes ?? []).length > 0 && (
                  <div>
                    <strong>{t("Qué hacer")}</strong>
                    <ul>
                      {(f.fixes ?? []).map((c) => (
                        <li key={c}>{c}</li>
                      ))}
                    </ul>
                  </div>
                )}
              </details>
            )}
          </FindingCard>
        ))}
      </div>
      {(verdict.good ?? []).length > 0 && (
        <div>
          <h3>{t("Lo que fue bien")}</h3>
          <ul class="good-list">
            {(verdict.good ?? []).map((g) => (
              <li key={g}>
                <LevelBadge level="good" /> {g}
              </li>
            ))}
          </ul>
        </div>
      )}
      {(verdict.hardware ?? []).length > 0 && (
        <div class="findings">
          <h3>{t("Tu equipo")}</h3>
          {(verdict.hardware ?? []).map((h, i) => (
            <FindingCard key={`${h.title}${i}`} level={levelOf(h.level)} title={h.title ?? ""}>
              {h.text && <p>{h.text}</p>}
              {h.upgrade && (
                <p>
                  <strong>{t("Qué hacer")}</strong> {h.upgrade}
                </p>
              )}
            </FindingCard>
          ))}
        </div>
      )}
    </section>
  );
}
