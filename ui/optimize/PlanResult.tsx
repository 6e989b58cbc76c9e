import { useEffect, useRef } from "preact/hooks";
import { LevelBadge } from "../shared/LevelBadge";
import { t } from "../shared/words";
import { type ApplyResult, byHandLines } from "./plan_view";

function Lines({ title, lines, level }: { title: string; lines: string[]; level: "good" | "bad" | "info" }) {
  if (lines.length === 0) return null;
  return (
    <div class="plan-result-part" data-part={level}>
      <h3>
        <LevelBadge level={level} label={title} />
      </h3>
      <ul class="plan-list">
        {lines.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
    </div>
  );
}

// What one optimisation did: what was changed, what failed and why, what is left by hand and
// whether the PC must be restarted.
export function PlanResult({ result }: { result: ApplyResult }) {
  const panel = useRef<HTMLElement>(null);
  // The answer is shown where the player looks next, whatever the plan's length.
  useEffect(() => panel.current?.scrollIntoView({ block: "start", behavior: "smooth" }), [result]);
  const byHand = byHandLines(result);
  return (
    <section ref={panel} class="panel plan-result" aria-live="polite">
      <header>
        <h2>{t("Resultado")}</h2>
        <LevelBadge level={result.ok ? "good" : "warn"} label={result.ok ? t("Hecho") : t("Con errores")} />
      </header>
      <p class="headline-text">{result.msg}</p>
      {result.reboot && (
        <p class="plan-warning">
          <LevelBadge level="warn" label={t("Reinicia la PC")} />{" "}
          {t("Algunos cambios toman efecto después de reiniciar Windows.")}
        </p>
      )}
      {result.skipped_game && <p class="plan-warning">{result.skipped_game}</p>}
      <Lines title={t("Hecho")} lines={result.done} level="good" />
      <Lines title={t("No se pudo")} lines={result.errors} level="bad" />
      <Lines title={t("A mano")} lines={byHand} level="info" />
    </section>
  );
}
