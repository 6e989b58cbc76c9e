import { go } from "../frame/sections";
import { isNumber } from "../shared/format";
import { LevelBadge } from "../shared/LevelBadge";
import { levelOf } from "../shared/level";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import type { HomeScore } from "./home_types";

const ringRadius = 52;
const ringLength = 2 * Math.PI * ringRadius;

function ScoreRing({ score, level }: { score: number; level: string }) {
  const share = Math.max(0, Math.min(100, score)) / 100;
  return (
    <svg class={`score-ring lv-${level}`} viewBox="0 0 120 120" role="img" aria-label={t("{0} de 100", score)}>
      <circle cx="60" cy="60" r={ringRadius} class="score-ring-back" />
      <circle
        cx="60"
        cy="60"
        r={ringRadius}
        class="score-ring-fill"
        stroke-dasharray={`${ringLength * share} ${ringLength}`}
        transform="rotate(-90 60 60)"
      />
      <text x="60" y="60" class="score-ring-figure" text-anchor="middle" dominant-baseline="central">
        {score}
      </text>
    </svg>
  );
}

interface Props {
  score: HomeScore;
  optimizedAt?: string | null;
  // Set while an analysis runs: its stage, or the empty text when it has none to tell.
  checking?: string;
  // How many things the page lists as only the player's to change; without the list, the score's own
  // count of them.
  byHand?: number;
}

// How ready the PC is to compete: the score, its headline in words and what stands behind it.
export function HomeScoreCard({ score, optimizedAt, checking, byHand }: Props) {
  const level = levelOf(score.level);
  const figure = isNumber(score.score) ? Math.round(score.score) : 0;
  const pending = isNumber(score.pending) ? score.pending : 0;
  const handOnly = byHand ?? (isNumber(score.hw_notes) ? score.hw_notes : 0);
  return (
    <section class={`panel home-score lv-${level}`}>
      <div class="home-score-main">
        <ScoreRing score={figure} level={level} />
        <div class="home-score-words">
          <span class="muted">{t("Puntuación de tu PC para competir")}</span>
          <h2 class="home-score-label">{score.label ?? ""}</h2>
          <p class="muted">
            {t("{0} de {1} ajustes en orden", score.ready ?? 0, score.total ?? 0)}
            {isNumber(score.custom) && score.custom > 0
              ? ` · ${score.custom === 1 ? t("1 ignorado a tu medida") : t("{0} ignorados a tu medida", score.custom)}`
              : ""}
          </p>
          {handOnly > 0 && (
            <p class="muted">
              {handOnly === 1
                ? t("1 cosa que solo puedes cambiar tú")
                : t("{0} cosas que solo puedes cambiar tú", handOnly)}
            </p>
          )}
          <p class="muted">
            {optimizedAt ? t("Optimizado por última vez el {0}", optimizedAt) : t("Aún no has optimizado esta PC.")}
          </p>
        </div>
      </div>
      {score.req_missing === true && (
        <p class="home-required">
          <LevelBadge level="bad" label={t("Obligatorio")} />
          {t(
            "Falta Secure Boot o TPM 2.0: el anticheat de VQ los exige y el juego no inicia sin ellos. Se activan en la BIOS; la guía está en Optimizar.",
          )}
        </p>
      )}
      {checking !== undefined && (
        <Progress
          label={t("Revisando tu PC…")}
          detail={checking ? t("Ahora: {0}", checking) : t("La puntuación se pone al día cuando termine.")}
        />
      )}
      <div class="row">
        <button
          type="button"
          class="btn btn-primary"
          onClick={() => (pending > 0 ? go("optimizar", "plan") : go("optimizar", "revision"))}
        >
          {pending > 0 ? t("Optimizar PC") : t("Ver la revisión")}
        </button>
      </div>
    </section>
  );
}
