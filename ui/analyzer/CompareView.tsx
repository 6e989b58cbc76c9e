import { useMemo } from "preact/hooks";
import { go } from "../frame/sections";
import { Chart } from "../shared/Chart";
import { axisTime, duration, num } from "../shared/format";
import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { levelOf } from "../shared/level";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import { useCapture } from "./CaptureView";
import type { Capture } from "./capture";
import { frameSeries, stutterMarks } from "./capture_series";
import { better, compareRows } from "./compare_rows";

// Two captures side by side: their verdicts, their figures with the better one marked, their charts.
export function CompareView({ ids }: { ids: [string, string] }) {
  const first = useCapture(ids[0]);
  const second = useCapture(ids[1]);
  const back = (
    <button type="button" class="btn btn-ghost" onClick={() => go("analizador")}>
      <Icon name="back" size={16} />
      {t("Todas las capturas")}
    </button>
  );
  if (first.failed || second.failed) {
    return (
      <div class="section">
        {back}
        <div class="panel">
          <p>{t("No se pudieron abrir las dos capturas: VQ Control no respondió.")}</p>
          <button
            type="button"
            class="btn"
            onClick={() => {
              if (first.failed) first.retry();
              if (second.failed) second.retry();
            }}
          >
            {t("Reintentar")}
          </button>
        </div>
      </div>
    );
  }
  if (first.missing || second.missing) {
    return (
      <div class="section">
        {back}
        <div class="panel">
          <p>{t("Una de las dos capturas ya no está en el equipo.")}</p>
        </div>
      </div>
    );
  }
  if (!first.capture || !second.capture) {
    return (
      <div class="section">
        <div class="panel">
          <Progress label={t("Abriendo las dos capturas…")} />
        </div>
      </div>
    );
  }
  const pair = [first.capture, second.capture] as const;
  return (
    <div class="section">
      {back}
      <div class="grid cols-2">
        {pair.map((c, i) => (
          <CompareColumn key={ids[i]} capture={c} />
        ))}
      </div>
      <section class="panel">
        <header>
          <h2>{t("Cifras")}</h2>
        </header>
        <table class="list">
          <thead>
            <tr>
              <th>{t("Cifra")}</th>
              <th class="num">{pair[0].name || t("Primera")}</th>
              <th class="num">{pair[1].name || t("Segunda")}</th>
              <th>{t("Mejor")}</th>
            </tr>
          </thead>
          <tbody>
            {compareRows.map((row) => {
              const a = pair[0].stats?.[row.key];
              const b = pair[1].stats?.[row.key];
              const which = better(row, a, b);
              return (
                <tr key={row.key}>
                  <td>{t(row.label)}</td>
                  <td class="num">{num(a, row.digits)}</td>
                  <td class="num">{num(b, row.digits)}</td>
                  <td>
                    {which === "first" && <LevelBadge level="good" label={pair[0].name || t("Primera")} />}
                    {which === "second" && <LevelBadge level="good" label={pair[1].name || t("Segunda")} />}
                    {which === "same" && <LevelBadge level="off" label={t("Igual")} />}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </section>
    </div>
  );
}

function CompareColumn({ capture }: { capture: Capture }) {
  const frames = useMemo(() => frameSeries(capture.ft), [capture]);
  const marks = useMemo(() => stutterMarks(capture), [capture]);
  const verdict = capture.verdict;
  return (
    <section class="panel">
      <header>
        <h2>{capture.name || t("Sin nombre")}</h2>
        <span class="muted">
          {capture.date} · {duration(capture.duration)}
        </span>
      </header>
      {verdict ? (
        <div class="row">
          <LevelBadge level={levelOf(verdict.level)} />
          <strong>{verdict.title}</strong>
        </div>
      ) : null}
      {verdict?.text && <p class="muted">{verdict.text}</p>}
      {frames.x.length > 0 ? (
        <Chart
          x={frames.x}
          series={[{ label: t("Tiempo por cuadro"), color: "#FFB627", values: frames.ft }]}
          marks={marks}
          height={200}
          zoom
          thin
          ariaLabel={t("Gráfica del tiempo por cuadro de {0}", capture.name ?? "")}
          yUnit="ms"
          xFormat={axisTime}
        />
      ) : (
        <p class="muted">{t("Esta captura no tiene cuadros")}</p>
      )}
    </section>
  );
}
