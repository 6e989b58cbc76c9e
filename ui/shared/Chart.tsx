// A time chart on uPlot. Long series are thinned to the lowest and highest point of each pixel column
// of the visible range (decimate.ts), so zooming in shows the real frames and no spike is lost.
// Marks (stutters) are drawn as thin amber lines with a triangle on top. Charts given the same
// `sync` key share the cursor and the zoom.
import { useEffect, useRef } from "preact/hooks";
import uPlot from "uplot";
import "uplot/dist/uPlot.min.css";
import { decimate } from "./decimate";
import { t } from "./words";

export interface ChartSeries {
  label: string;
  color: string;
  values: ArrayLike<number | null>;
  unit?: string;
  // Series on the second scale are drawn against the right-hand axis.
  right?: boolean;
  dash?: boolean;
}

interface Props {
  x: ArrayLike<number>;
  series: ChartSeries[];
  height: number;
  ariaLabel: string;
  // Where to draw a mark, in x units.
  marks?: number[];
  zoom?: boolean;
  sync?: string;
  xFormat?: (value: number) => string;
  yUnit?: string;
  rightUnit?: string;
  yMin?: number;
  // Thin the first series to the width; for the series of a whole capture.
  thin?: boolean;
}

const axisColor = "#8FA395";

// Charts that share a `sync` key also share the zoom: a new x range on one is set on the others.
const syncGroups = new Map<string, Set<uPlot>>();
let syncing = false;

function spreadZoom(key: string | undefined, from: uPlot): void {
  if (!key || syncing) return;
  const min = from.scales.x?.min;
  const max = from.scales.x?.max;
  if (min === undefined || max === undefined) return;
  syncing = true;
  for (const other of syncGroups.get(key) ?? []) if (other !== from) other.setScale("x", { min, max });
  syncing = false;
}
const gridColor = "rgba(237,243,236,0.07)";
const markColor = "#FFB627";

function dataFor(props: Props, from: number, to: number, columns: number): uPlot.AlignedData {
  const first = props.series[0];
  if (props.thin && first && props.series.length === 1) {
    const thinned = decimate(props.x, first.values, from, to, columns);
    return [thinned.x, thinned.y];
  }
  return [Array.from(props.x), ...props.series.map((s) => Array.from(s.values))] as uPlot.AlignedData;
}

function drawMarks(marks: readonly number[]) {
  return (u: uPlot) => {
    const ctx = u.ctx;
    const [min, max] = [u.scales.x?.min ?? 0, u.scales.x?.max ?? 0];
    ctx.save();
    ctx.strokeStyle = markColor;
    ctx.fillStyle = markColor;
    ctx.lineWidth = Math.max(1, devicePixelRatio);
    const top = u.bbox.top;
    const bottom = u.bbox.top + u.bbox.height;
    for (const mark of marks) {
      if (mark < min || mark > max) continue;
      const at = Math.round(u.valToPos(mark, "x", true));
      ctx.globalAlpha = 0.45;
      ctx.beginPath();
      ctx.moveTo(at, top);
      ctx.lineTo(at, bottom);
      ctx.stroke();
      ctx.globalAlpha = 1;
      const size = 5 * devicePixelRatio;
      ctx.beginPath();
      ctx.moveTo(at - size, top);
      ctx.lineTo(at + size, top);
      ctx.lineTo(at, top + size * 1.4);
      ctx.closePath();
      ctx.fill();
    }
    ctx.restore();
  };
}

export function Chart(props: Props) {
  const host = useRef<HTMLDivElement>(null);
  const plot = useRef<uPlot | null>(null);
  const latest = useRef(props);
  latest.current = props;

  // The chart is made once per shape; new values of the same shape only replace its data.
  const shape = `${props.series.map((s) => `${s.label}${s.right}`).join("|")}:${props.height}:${props.zoom}:${props.sync}`;
  useEffect(() => {
    const element = host.current;
    if (!element) return;
    const width = Math.max(200, element.clientWidth);
    const xs = props.x;
    const full: [number, number] = [xs.length ? (xs[0] as number) : 0, xs.length ? (xs[xs.length - 1] as number) : 1];
    let thinnedFor: [number, number] = [Number.NaN, Number.NaN];
    const rethin = (u: uPlot) => {
      const p = latest.current;
      if (!p.thin) return;
      const min = u.scales.x?.min ?? full[0];
      const max = u.scales.x?.max ?? full[1];
      if (thinnedFor[0] === min && thinnedFor[1] === max) return;
      thinnedFor = [min, max];
      const data = dataFor(p, min, max, Math.round(u.bbox.width / devicePixelRatio));
      u.setData(data, false);
      // Setting the same range again makes uPlot find the visible points in the new data.
      u.setScale("x", { min, max });
      // The value axis follows what is in view, so the highest frame of the range sets its top.
      let high = 0;
      for (const value of data[1] ?? []) if (typeof value === "number" && value > high) high = value;
      u.setScale("y", { min: p.yMin ?? 0, max: high > 0 ? high * 1.1 : 1 });
    };
    const options: uPlot.Options = {
      width,
      height: props.height,
      legend: { show: false },
      cursor: {
        drag: { x: Boolean(props.zoom), y: false, setScale: Boolean(props.zoom) },
        sync: props.sync ? { key: props.sync, setSeries: false } : undefined,
        points: { size: 6 },
      },
      scales: {
        x: { time: false },
        y: { range: (_u, min, max) => [props.yMin ?? Math.min(0, min), max > 0 ? max * 1.1 : 1] },
        r: { range: (_u, _min, max) => [0, max > 0 ? max * 1.1 : 1] },
      },
      axes: [
        {
          stroke: axisColor,
          grid: { stroke: gridColor },
          ticks: { stroke: gridColor },
          values: (_u, values) => values.map((v) => (props.xFormat ? props.xFormat(v) : String(v))),
          font: "12px 'Segoe UI', system-ui, sans-serif",
        },
        {
          stroke: axisColor,
          grid: { stroke: gridColor },
          ticks: { stroke: gridColor },
          size: props.yUnit ? 68 : 52,
          values: (_u, values) => values.map((v) => `${v}${props.yUnit ? ` ${props.yUnit}` : ""}`),
          font: "12px 'Segoe UI', system-ui, sans-serif",
        },
        ...(props.series.some((s) => s.right)
          ? [
              {
                scale: "r",
                side: 1,
                stroke: axisColor,
                grid: { show: false },
                size: 52,
                values: (_u: uPlot, values: number[]) =>
                  values.map((v) => `${v}${props.rightUnit ? ` ${props.rightUnit}` : ""}`),
                font: "12px 'Segoe UI', system-ui, sans-serif",
              },
            ]
          : []),
      ],
      series: [
        {},
        ...props.series.map((s) => ({
          label: s.label,
          stroke: s.color,
          width: 1.5,
          scale: s.right ? "r" : "y",
          dash: s.dash ? [5, 4] : undefined,
          points: { show: false },
          spanGaps: false,
        })),
      ],
      hooks: {
        draw: [(u) => drawMarks(latest.current.marks ?? [])(u)],
        setScale: [
          (u, key) => {
            if (key !== "x") return;
            // uPlot ignores a change of data or scale made while it commits one: after it.
            queueMicrotask(() => rethin(u));
            spreadZoom(latest.current.sync, u);
          },
        ],
      },
    };
    const made = new uPlot(options, dataFor(props, full[0], full[1], width), element);
    plot.current = made;
    const group = props.sync ? (syncGroups.get(props.sync) ?? new Set<uPlot>()) : null;
    if (props.sync && group) {
      group.add(made);
      syncGroups.set(props.sync, group);
    }
    const resize = new ResizeObserver(() => {
      const next = Math.max(200, element.clientWidth);
      if (next !== Math.round(made.width)) made.setSize({ width: next, height: latest.current.height });
    });
    resize.observe(element);
    return () => {
      resize.disconnect();
      group?.delete(made);
      made.destroy();
      plot.current = null;
    };
  }, [shape]);

  useEffect(() => {
    const u = plot.current;
    if (!u) return;
    const xs = props.x;
    const from = xs.length ? (xs[0] as number) : 0;
    const to = xs.length ? (xs[xs.length - 1] as number) : 1;
    u.setData(dataFor(props, from, to, Math.round(u.bbox.width / devicePixelRatio) || 800));
  }, [props.x, props.series]);

  const reset = () => {
    const u = plot.current;
    const xs = latest.current.x;
    if (!u || !xs.length) return;
    u.setScale("x", { min: xs[0] as number, max: xs[xs.length - 1] as number });
  };

  // Zoom and pan by keyboard: + and - around the middle, the arrows by a quarter, 0 for all of it.
  const zoomBy = (factor: number, shift = 0) => {
    const u = plot.current;
    const xs = latest.current.x;
    if (!u || !xs.length) return;
    const first = xs[0] as number;
    const last = xs[xs.length - 1] as number;
    const min = u.scales.x?.min ?? first;
    const max = u.scales.x?.max ?? last;
    const span = Math.min(last - first, Math.max((max - min) * factor, 0.05));
    let middle = (min + max) / 2 + (max - min) * shift;
    middle = Math.min(last - span / 2, Math.max(first + span / 2, middle));
    u.setScale("x", { min: middle - span / 2, max: middle + span / 2 });
  };
  const onKey = (event: KeyboardEvent) => {
    const moves: Record<string, () => void> = {
      "+": () => zoomBy(0.5),
      "=": () => zoomBy(0.5),
      "-": () => zoomBy(2),
      ArrowLeft: () => zoomBy(1, -0.25),
      ArrowRight: () => zoomBy(1, 0.25),
      "0": reset,
      Home: reset,
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    move();
  };

  return (
    <figure
      class="chart"
      aria-label={props.ariaLabel}
      tabIndex={props.zoom ? 0 : undefined}
      onKeyDown={props.zoom ? onKey : undefined}
    >
      <div class="chart-legend">
        {props.series.map((s) => (
          <span key={s.label} class="chart-key">
            <i style={s.dash ? { color: s.color } : { background: s.color }} class={s.dash ? "dashed" : undefined} />
            {s.label}
          </span>
        ))}
        {props.zoom && (
          <span class="chart-tools">
            <span class="chart-help">{t("Arrastra para acercar; teclas + − ← →")}</span>
            <button type="button" class="btn btn-small" onClick={() => zoomBy(0.5)} aria-label={t("Acercar")}>
              +
            </button>
            <button type="button" class="btn btn-small" onClick={() => zoomBy(2)} aria-label={t("Alejar")}>
              −
            </button>
            <button type="button" class="btn btn-small" onClick={reset}>
              {t("Ver todo")}
            </button>
          </span>
        )}
      </div>
      <div ref={host} class="chart-plot" />
    </figure>
  );
}
