import { go } from "../frame/sections";
import { CheckRow } from "../shared/CheckRow";
import { FindingCard } from "../shared/FindingCard";
import { levelOf } from "../shared/level";
import { t } from "../shared/words";
import { missingSettingText, processorLayout, rwcFileFact, rwcHeadline } from "./match_reading";
import type { RwcAnalysis, RwcManualGame } from "./match_types";

function ManualGame({ game, chosen, analyzed }: { game: RwcManualGame; chosen: boolean; analyzed: boolean }) {
  const name = chosen ? t("{0} (elegido en Optimizar)", game.name) : game.name;
  if (!game.has) {
    const missing = missingSettingText(game, analyzed);
    return <CheckRow level="off" badge={missing.badge} name={name} detail={missing.detail} />;
  }
  const advice = [
    game.rec ? t("Recomendado: {0}", game.rec) : "",
    t("el archivo admite de {0} a {1}", game.min, game.max),
    game.file ?? "",
  ].filter(Boolean);
  return (
    <div class="rwc-game">
      <CheckRow
        level={levelOf(game.status)}
        name={name}
        value={t("{0} en el archivo", game.value ?? "–")}
        detail={advice.join(" · ")}
      />
      {game.detail && (
        <details class="rwc-why">
          <summary>{t("Por qué este valor")}</summary>
          <p class="muted">{game.detail}</p>
        </details>
      )}
    </div>
  );
}

// The game's render threads (RendererWorkerCount) beside the matches played with them: the
// processor's layout, the value in the game's file, whether the card held the recent matches back,
// and each game's value and recommendation. The value is chosen and written in Optimizar.
export function RenderThreadsAnalysis({ rwc }: { rwc: RwcAnalysis }) {
  const game = rwc.game ?? t("el juego");
  const chosen = rwc.manual?.sel ?? null;
  const planGame = (rwc.manual?.games ?? []).find((each) => each.id === chosen && each.has);
  return (
    <section class="panel" aria-label={t("Hilos de render")}>
      <header>
        <h2>{t("Hilos de render (RendererWorkerCount)")}</h2>
        <span class="muted">{rwc.game_how ? `${game} · ${rwc.game_how}` : game}</span>
      </header>
      <p class="headline-text">{rwcHeadline(rwc)}</p>
      <dl class="facts">
        <div>
          <dt>{t("Tu procesador")}</dt>
          <dd>{processorLayout(rwc.cpu)}</dd>
        </div>
        <div>
          <dt>{t("Archivo de {0}", game)}</dt>
          <dd>{rwcFileFact(rwc)}</dd>
        </div>
      </dl>
      {rwc.gpu_bound && (
        <FindingCard
          level="info"
          title={t(
            "Tus últimas partidas de {0} las limitó la tarjeta gráfica: cambiar los hilos de render casi no moverá tus FPS.",
            game,
          )}
        />
      )}
      {rwc.playing_other && rwc.playing && (
        <p class="muted">{t("Ahora juegas {0}: sus partidas no cuentan para {1}.", rwc.playing, game)}</p>
      )}
      <h3>{t("Cada juego")}</h3>
      {(rwc.manual?.games ?? []).map((each) => (
        <ManualGame key={each.id} game={each} chosen={each.id === chosen} analyzed={rwc.cpu !== null} />
      ))}
      {/* The plan in Optimizar shows its render-thread card for the game chosen there, and only when
          that game's file holds the setting: the way there is offered where it leads to that card. */}
      {planGame && (
        <div class="row">
          <button type="button" class="btn btn-small" onClick={() => go("optimizar", "plan")}>
            {planGame.id === rwc.gid
              ? t("Elegir el valor en Optimizar")
              : t("Elegir el valor de {0} en Optimizar", planGame.name)}
          </button>
          {rwc.manual?.game_open && (
            <span class="muted">{t("Cierra el juego antes de cambiarlo: al salir reescribe su archivo.")}</span>
          )}
        </div>
      )}
    </section>
  );
}
