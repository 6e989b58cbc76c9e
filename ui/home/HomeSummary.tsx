import { useEffect, useState } from "preact/hooks";
import { snapshot } from "../frame/poller";
import { HardwareSuggestions } from "../optimize/HardwareSuggestions";
import { AnalysisRunning } from "../shared/AnalysisRunning";
import { EmptyState } from "../shared/EmptyState";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import { HomeActions } from "./HomeActions";
import { HomeChanged, HomeNotices, noticeId } from "./HomeNotices";
import { HomePlay } from "./HomePlay";
import { HomeScoreCard } from "./HomeScoreCard";
import { HomeSessions } from "./HomeSessions";
import { afterChange, checks, home, homeLost, loadHome, startAnalysis, watchHome } from "./home_data";
import { byHandRows, homeStage } from "./home_reading";
import "./home.css";

function FirstStart() {
  return (
    <section class="panel home-first">
      <EmptyState icon="shield" title={t("Bienvenido a VQ Control")}>
        <p>
          {t(
            "Empieza por revisar tu PC: VQ Control mira Windows, la tarjeta gráfica, la red y la configuración del juego, y te da una puntuación con lo primero que conviene cambiar.",
          )}
        </p>
        <p>{t("La revisión solo lee: no cambia nada sin que lo pidas.")}</p>
        <button type="button" class="btn btn-primary" onClick={() => void startAnalysis()}>
          {t("Revisar mi PC")}
        </button>
      </EmptyState>
    </section>
  );
}

// Inicio's summary: how ready the PC is and the three things to do first, the game with its expected
// frame rate, what a patch undid, the notices, recent play and what only the player can change.
export function HomeSummary() {
  useEffect(() => watchHome(), []);
  const [closedNotices, setClosedNotices] = useState<string[]>([]);
  const reply = home.value;
  const stage = homeStage(reply, checks.value);
  if (homeLost.value) {
    return (
      <section class="panel">
        <EmptyState icon="info" title={t("No se pudo leer el resumen de tu PC.")}>
          <p>{t("VQ Control no respondió. Si sigue así, ciérralo y vuelve a abrirlo.")}</p>
          <button type="button" class="btn" onClick={() => void loadHome()}>
            {t("Reintentar")}
          </button>
        </EmptyState>
      </section>
    );
  }
  if (stage.kind === "loading") {
    return (
      <section class="panel" aria-busy="true">
        <Progress label={t("Leyendo el resumen de tu PC…")} />
      </section>
    );
  }
  if (stage.kind === "first") return <FirstStart />;
  if (stage.kind === "empty") {
    return (
      <section class="panel">
        <EmptyState icon="shield" title={t("La revisión no dio resultados")}>
          <p>
            {stage.error ||
              t("Vuelve a revisar en un momento; si sigue igual, reinicia VQ Control como administrador.")}
          </p>
          <button type="button" class="btn btn-primary" onClick={() => void startAnalysis()}>
            {t("Revisar de nuevo")}
          </button>
        </EmptyState>
      </section>
    );
  }
  if (!reply) return null;
  if (stage.kind === "checking") {
    // A score saved by an earlier run is shown while this run's first analysis goes on.
    return (
      <div class="home">
        {reply.saved ? (
          <HomeScoreCard score={reply.saved} optimizedAt={reply.optimized_at} checking={stage.step} />
        ) : null}
        {!reply.saved && <AnalysisRunning stage={stage.step} />}
        <HomePlay reply={reply} checking />
        <HomeSessions />
      </div>
    );
  }
  const byHand = byHandRows(reply, checks.value?.checks);
  const notices = reply.notices ?? [];
  const driverNoticeOpen = notices.some(
    (notice) => notice.kind === "driver" && !closedNotices.includes(noticeId(notice)),
  );
  // The live reading follows the game between two reads of Inicio; the home read is the fallback.
  const game = snapshot.value.game;
  const gameRunning = game ? game.running === true : reply.game_running === true;
  return (
    <div class="home">
      <HomeNotices notices={notices} closed={closedNotices} onClosed={setClosedNotices} />
      <HomeChanged
        changed={reply.changed ?? []}
        gameRunning={gameRunning}
        asked={driverNoticeOpen}
        rechecking={reply.changed_rechecking === true}
        optimizedAt={reply.optimized_at}
      />
      <div class="home-top">
        <HomeScoreCard
          score={reply.score ?? {}}
          optimizedAt={reply.optimized_at}
          checking={stage.refreshing ? stage.step : undefined}
          byHand={byHand.length}
        />
        <HomeActions actions={reply.actions ?? []} />
      </div>
      <HomePlay reply={reply} />
      <HomeSessions last={reply.last_session ?? null} />
      <HardwareSuggestions rows={byHand} onChanged={afterChange} />
    </div>
  );
}
