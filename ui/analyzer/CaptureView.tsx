import { useEffect, useMemo, useState } from "preact/hooks";
import { go } from "../frame/sections";
import { get } from "../shared/api";
import { Chart } from "../shared/Chart";
import { CheckRow } from "../shared/CheckRow";
import { EmptyState } from "../shared/EmptyState";
import { axisTime, duration, num, text } from "../shared/format";
import { Icon } from "../shared/Icon";
import { levelOf } from "../shared/level";
import { Progress } from "../shared/Progress";
import { StatTile } from "../shared/StatTile";
import { t } from "../shared/words";
import { csvAddress } from "./CaptureList";
import type { Capture } from "./capture";
import { contextFacts } from "./capture_context";
import { frameSeries, sensorLines, stutterMarks } from "./capture_series";
import { DeepScanView } from "./DeepScanView";
import { VerdictView } from "./VerdictView";

// The sensor lines drawn under the frame times, on the same time axis.
const sensorKeys = [
  { key: "cpu_util", label: "Procesador %", color: "#FFB627" },
  { key: "gpu_util", label: "Tarjeta %", color: "#5AB4FF" },
  { key: "cpu_temp", label: "Temp. procesador °C", color: "#FF5F5F", dash: true },
  { key: "gpu_temp", label: "Temp. tarjeta °C", color: "#9BF00B", dash: true },
  { key: "ram_pct", label: "RAM %", color: "#BDBDBD" },
] as const;

// A capture as the program answers it: `missing` when it says it has no such capture, `failed` when
// it did not answer, so that a lost answer is not told as a deleted capture.
export function useCapture(id: string): {
  capture: Capture | null;
  missing: boolean;
  failed: boolean;
  retry: () => void;
} {
  const [capture, setCapture] = useState<Capture | null>(null);
  const [missing, setMissing] = useState(false);
  const [failed, setFailed] = useState(false);
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    let live = true;
    setCapture(null);
    setMissing(false);
    setFailed(false);
    void get<Capture>(`/api/capture?id=${encodeURIComponent(id)}`).then((reply) => {
      if (!live) return;
      if (reply.kind === "ok") setCapture(reply.data);
      else if (reply.kind === "refused") setMissing(true);
      else setFailed(true);
    });
    return () => {
      live = false;
    };
  }, [id, attempt]);
  return { capture, missing, failed, retry: () => setAttempt((n) => n + 1) };
}

function BackToList() {
  return (
    <button type="button" class="btn btn-ghost" onClick={() => go("analizador")}>
      <Icon name="back" size={16} />
      {t("Todas las capturas")}
    </button>
  );
}

export function CaptureView({ id }: { id: string }) {
  const { capture, missing, failed, retry } = useCapture(id);
  if (failed) {
    return (
      <div class="section">
        <div class="panel">
          <EmptyState icon="info" title={t("No se pudo abrir la captura.")}>
            <p>{t("VQ Control no respondió. Si sigue así, ciérralo y vuelve a abrirlo.")}</p>
            <div class="row">
              <button type="button" class="btn" onClick={retry}>
                {t("Reintentar")}
              </button>
              <BackToList />
            </div>
          </EmptyState>
        </div>
      </div>
    );
  }
  if (missing) {
    return (
      <div class="section">
        <div class="panel">
          <EmptyState icon="chart" title={t("Esa captura ya no está en el equipo.")}>
            <BackToList />
          </EmptyState>
        </div>
      </div>
    );
  }
  if (!capture) {
    return (
      <div class="section">
        <div class="panel">
          <Progress label={t("Abriendo la captura…")} />
        </div>
      </div>
    );
  }
  return <CaptureDetail capture={capture} id={id} />;
}

function CaptureDetail({ capture, id }: { capture: Capture; id: string }) {
  const frames = useMemo(() => frameSeries(capture.ft), [capture]);
  const marks = useMemo(() => stutterMarks(capture), [capture]);
  const sensors = useMemo(
    () =>
      sensorLines(
        capture,
        sensorKeys.map((k) => k.key),
      ),
    [capture],
  );
  const stats = capture.stats ?? {};
  const context = capture.context ?? {};
  const hasFrames = frames.x.length > 0;
  return (
    <div class="section">
      <div class="row spread">
        <BackToList />
        <a class="btn" href={csvAddress(id)} download>
          <Icon name="download" size={16} />
          {t("Exportar CSV")}
        </a>
      </div>
      <header class="capture-head">
        <h2>{capture.name || t("Sin nombre")}</h2>
        <span class="muted">
          {[capture.date, text(context.game), duration(capture.duration)].filter((v) => v && v !== "—").join(" · ")}
        </span>
      </header>
      <VerdictView verdict={capture.verdict} />
      {hasFrames ? (
        <section class="panel">
          <header>
            <h2>{t("Tiempo por cuadro")}</h2>
            <span class="muted">
              {marks.length === 1 ? t("1 tirón marcado") : t("{0} tirones marcados", marks.length)}
            </span>
          </header>
          <Chart
            x={frames.x}
            series={[{ label: t("Tiempo por cuadro"), color: "#FFB627", values: frames.ft }]}
            marks={marks}
            height={260}
            zoom
            thin
            sync="capture"
            ariaLabel={t("Gráfica del tiempo por cuadro de la captura")}
            yUnit="ms"
            xFormat={axisTime}
          />
        </section>
      ) : (
        <div class="panel">
          <EmptyState icon="chart" title={t("Esta captura no tiene cuadros")}>
            <p>{t("Se grabó sin el juego o sin FPS: solo trae los sensores.")}</p>
          </EmptyState>
        </div>
      )}
      {hasFrames && (
        <div class="grid cols-4">
          <StatTile label={t("FPS medios")} value={num(stats.fps_avg)} hint={t("mediana {0}", num(stats.fps_median))} />
          <StatTile
            label={t("1 % bajos")}
            value={num(stats.fps_low1)}
            hint={t("0,1 % bajos: {0}", num(stats.fps_low01))}
          />
          <StatTile
            label={t("Tiempo por cuadro")}
            value={num(stats.ft_median, 1)}
            unit="ms"
            hint={t("p99 {0} ms · máximo {1} ms", num(stats.ft_p99, 1), num(stats.ft_max, 1))}
          />
          <StatTile
            label={t("Tirones")}
            value={num(stats.stutters)}
            hint={t("{0} % del tiempo en tirones", num(stats.stutter_time_pct, 1))}
          />
          <StatTile label={t("FPS p5")} value={num(stats.fps_p5)} hint={t("p95: {0}", num(stats.fps_p95))} />
          <StatTile
            label={t("Input lag medio")}
            value={num(stats.il_avg)}
            unit="ms"
            hint={t("p99 {0} ms", num(stats.il_p99))}
          />
          <StatTile label={t("Limitado por la tarjeta")} value={num(stats.gpu_bound_pct)} unit="%" />
          <StatTile label={t("Cuadros")} value={num(stats.frames)} hint={t("{0} s medidos", num(stats.duration, 1))} />
        </div>
      )}
      {sensors.lines.length > 0 && (
        <section class="panel">
          <header>
            <h2>{t("Sensores en el mismo tiempo")}</h2>
          </header>
          <Chart
            x={sensors.x}
            series={sensors.lines.map((line) => {
              const key = sensorKeys.find((k) => k.key === line.key);
              return {
                label: t(key?.label ?? line.key),
                color: key?.color ?? "#BDBDBD",
                values: line.values,
                dash: key && "dash" in key ? key.dash : false,
              };
            })}
            height={200}
            zoom
            sync="capture"
            ariaLabel={t("Gráfica de los sensores de la captura")}
            xFormat={axisTime}
          />
        </section>
      )}
      <DeepScanView deep={capture.deep} ft={capture.ft} />
      <div class="grid cols-2">
        <ContextPanel capture={capture} />
        <section class="panel">
          <header>
            <h2>{t("Lo que pasó durante la captura")}</h2>
          </header>
          {(capture.events ?? []).length === 0 ? (
            <p class="muted">{t("Nada fuera de lo normal.")}</p>
          ) : (
            (capture.events ?? []).map((e, i) => (
              <CheckRow key={`${e.t}${i}`} level={levelOf(e.level)} name={e.text ?? ""} value={duration(e.t)} />
            ))
          )}
        </section>
      </div>
    </div>
  );
}

// Where the capture was made: the PC, the game, its settings.
function ContextPanel({ capture }: { capture: Capture }) {
  const context = capture.context ?? {};
  const settings = context.game_settings;
  const rows = contextFacts(context);
  const settingRows =
    settings && typeof settings === "object" && !Array.isArray(settings)
      ? Object.entries(settings as Record<string, unknown>)
          .map(([name, value]) => ({ label: name, value: text(value) }))
          .filter((row) => row.value)
      : [];
  return (
    <section class="panel">
      <header>
        <h2>{t("Contexto")}</h2>
      </header>
      {rows.length === 0 && settingRows.length === 0 ? (
        <p class="muted">{t("La captura no guardó datos del equipo.")}</p>
      ) : (
        <dl class="facts">
          {rows.map((row) => (
            <div key={row.label}>
              <dt>{t(row.label)}</dt>
              <dd>{row.value}</dd>
            </div>
          ))}
          {settingRows.map((row) => (
            <div key={row.label}>
              <dt>{t(row.label)}</dt>
              <dd>{row.value}</dd>
            </div>
          ))}
        </dl>
      )}
    </section>
  );
}
