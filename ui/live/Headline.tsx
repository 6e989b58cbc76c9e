import { duration } from "../shared/format";
import { LevelBadge } from "../shared/LevelBadge";
import { levelOf } from "../shared/level";
import type { Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";

// The answer to "how does it run": the program's own one-line diagnosis and its worst alert.
export function Headline({ s }: { s: Snapshot }) {
  const summary = s.interf?.summary;
  const alerts = s.alerts ?? [];
  const worst = alerts.find((a) => levelOf(a.level) === "bad") ?? alerts.find((a) => levelOf(a.level) === "warn");
  const level = levelOf(worst?.level ?? summary?.level);
  const gameName = s.game?.title || s.game?.name || t("El juego");
  return (
    <section class={`panel headline lv-${level}`} aria-label={t("Resumen")}>
      <div class="row spread">
        <div class="headline-game">
          <span class="muted">{t("Jugando")}</span>
          <strong>{gameName}</strong>
          {typeof s.game?.uptime === "number" && (
            <span class="muted">{t("abierto hace {0}", duration(s.game.uptime))}</span>
          )}
        </div>
        <LevelBadge level={level} />
      </div>
      <p class="headline-text">{worst?.text ?? summary?.text ?? t("Midiendo…")}</p>
      {worst && summary?.text && <p class="muted">{summary.text}</p>}
    </section>
  );
}
