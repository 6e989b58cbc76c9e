import { fullSnapshot, snapshot } from "../frame/poller";
import { EmptyState } from "../shared/EmptyState";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import { CaptureStatus } from "./CaptureStatus";
import { FrameFigures } from "./FrameFigures";
import { FrameTimeGraph } from "./FrameTimeGraph";
import { Happenings } from "./Happenings";
import { HardwarePanel } from "./HardwarePanel";
import { Headline } from "./Headline";
import { Interference } from "./Interference";
import { LimiterPanel } from "./LimiterPanel";
import { LiveNetwork } from "./LiveNetwork";
import { LivePreferences } from "./LivePreferences";
import { liveView } from "./live_view";
import { MeasuredPath } from "./MeasuredPath";
import { OverlaySettings } from "./OverlaySettings";
import { OwnFootprint } from "./OwnFootprint";
import { Processes } from "./Processes";
import { RecordPanel } from "./RecordPanel";
import { SpikeTest } from "./SpikeTest";
import { StreamingAdvice } from "./StreamingAdvice";
import { spikeTestShown } from "./spike_view";

// En vivo: how the game runs now. The answer first (what limits it, whether something gets in the
// way), then the figures and the graph, then the detail.
export function LivePage() {
  const latest = snapshot.value;
  if (!latest.game) {
    return (
      <div class="section">
        <div class="panel">
          <Progress label={t("Conectando con el monitor en vivo…")} />
        </div>
      </div>
    );
  }
  const running = latest.game.running === true;
  // Until a full reading of this game's process comes, only what the short snapshot knows is shown.
  const { s, complete } = liveView(latest, fullSnapshot.value);
  // With no served game, the program in front is measured: its figures are shown, with the path
  // block saying first that it is no supported game.
  const app = !running && s.measure?.kind === "app";
  const measuring = (running || app) && s.fps?.active === true;
  // No PresentMon, or a game with no frame counter: the frames that would tell more never come.
  const framesCome = s.fps?.presentmon !== false && !(running && s.game?.no_fps === true);
  const spikeShown = spikeTestShown(running, s.spiketest);
  const path = s.measure ? (
    <MeasuredPath measure={s.measure} present={s.fps?.present_mode} framesCome={framesCome} />
  ) : null;
  return (
    <div class="section">
      {app && path}
      {!running && !app && (
        <div class="panel">
          <EmptyState icon="game" title={t("Abre el juego para verlo en vivo")}>
            <p>
              {latest.fps?.presentmon === false
                ? t(
                    "VQ Control reconoce el juego al abrirlo y mide el procesador, la tarjeta gráfica y la red; sus cuadros, solo con PresentMon. Deja esta ventana abierta o minimizada: sin el juego no consume casi nada.",
                  )
                : t(
                    "VQ Control reconoce el juego al abrirlo y empieza a medir sus cuadros, el procesador, la tarjeta gráfica y la red. Deja esta ventana abierta o minimizada: sin el juego no consume casi nada.",
                  )}
            </p>
            {latest.admin === false && (
              <p>
                {t(
                  "Sin permisos de administrador no se pueden leer los FPS. Cierra VQ Control con «Salir de VQ Control» y ábrelo de nuevo aceptando el aviso de Windows.",
                )}
              </p>
            )}
            {latest.fps?.capture && <p>{latest.fps.capture}</p>}
          </EmptyState>
        </div>
      )}
      {running && <Headline s={s} />}
      {running && !complete && (
        <div class="panel">
          <Progress label={t("Midiendo…")} />
        </div>
      )}
      {running && complete && !measuring && <CaptureStatus s={s} subject="game" />}
      {app && !measuring && <CaptureStatus s={s} subject="app" />}
      {measuring && (
        <>
          <FrameFigures fps={s.fps ?? {}} />
          {s.fps?.capture && <p class="muted">{s.fps.capture}</p>}
          <div class="grid cols-2">
            <FrameTimeGraph fps={s.fps ?? {}} />
            <LimiterPanel fps={s.fps ?? {}} maxHz={s.max_hz} />
          </div>
        </>
      )}
      {running && path}
      <div class="grid cols-2">
        <RecordPanel s={latest} />
        {spikeShown ? <SpikeTest s={s} /> : <LivePreferences prefs={latest.prefs ?? {}} />}
      </div>
      {running && complete && <HardwarePanel s={s} />}
      {running && complete && (
        <div class="grid cols-2">
          <Happenings s={s} />
          <Interference s={s} />
        </div>
      )}
      {running && complete && <Processes s={s} />}
      {s.suite && <OwnFootprint suite={s.suite} now={s.time} />}
      <LiveNetwork s={s} running={running} />
      <div class="grid cols-2">
        <StreamingAdvice s={s} />
        {spikeShown && <LivePreferences prefs={latest.prefs ?? {}} />}
      </div>
      <OverlaySettings s={s} />
    </div>
  );
}
