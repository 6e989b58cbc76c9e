import { useEffect, useRef, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { num } from "../shared/format";
import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { lightLevel } from "../shared/level";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { anyMeasured, type PadRow, padRows } from "./machine_reading";
import type { PadData, PadStatus } from "./machine_types";

// The test listens to the controllers for a little under six seconds.
const testSeconds = 5.6;
// A test this page did not start (it was asked for before the panel was left) is followed this often.
const runningPollMs = 1000;

const connWords: Record<string, string> = { usb: "USB", bt: "Bluetooth", wireless: "Receptor inalámbrico" };

function useElapsed(running: boolean): number {
  const [elapsed, setElapsed] = useState(0);
  useEffect(() => {
    if (!running) return;
    const start = Date.now();
    setElapsed(0);
    const timer = setInterval(() => setElapsed((Date.now() - start) / 1000), 200);
    return () => clearInterval(timer);
  }, [running]);
  return elapsed;
}

function PadLine({
  row,
  used,
  chosen,
  busy,
  onTest,
  onSelect,
}: {
  row: PadRow;
  // The input-lag figure uses this controller's rate.
  used: boolean;
  // The player chose this controller; without a rate of its own the figure assumes one.
  chosen: boolean;
  busy: boolean;
  onTest: (key: string) => void;
  onSelect: (key: string) => void;
}) {
  const { device, measured } = row;
  const key = device.key ?? "";
  return (
    <div class={`pad-line lv-${lightLevel(measured?.status)}`}>
      <div class="pad-head">
        <strong>{device.name || t("Control")}</strong>
        <span class="muted">
          {[device.brand, connWords[device.conn ?? ""] ? t(connWords[device.conn ?? ""] ?? "") : device.conn]
            .filter(Boolean)
            .join(" · ")}
        </span>
        {device.connected === false && <LevelBadge level="off" label={t("desconectado")} />}
        {used && <LevelBadge level="info" label={t("usado para el input lag")} />}
        {chosen && !used && <LevelBadge level="warn" label={t("elegido: falta medirlo")} />}
      </div>
      {measured?.hz ? (
        <div class="pad-result">
          <LevelBadge level={lightLevel(measured.status)} label={`${num(measured.hz)} Hz`} />
          <span class="muted">
            {t("espera media {0} ms", num(measured.wait_ms, 2))}
            {measured.measured_hz
              ? measured.declared_hz
                ? ` · ${t("declara {0} Hz", num(measured.declared_hz))}`
                : ""
              : ` · ${t("la que declara: no llegaron reportes para medirla")}`}
          </span>
        </div>
      ) : (
        <p class="muted">{measured ? "" : t("Sin medir todavía.")}</p>
      )}
      {measured?.note && <p>{measured.note}</p>}
      <div class="row">
        {device.connected !== false && (
          <button type="button" class="btn btn-small" disabled={busy || !key} onClick={() => onTest(key)}>
            {t("Medir este control")}
          </button>
        )}
        {!used && !chosen && (
          <button type="button" class="btn btn-small btn-ghost" disabled={busy || !key} onClick={() => onSelect(key)}>
            {t("Usarlo para el input lag")}
          </button>
        )}
      </div>
    </div>
  );
}

// The controller test: how often each controller really reports (its polling rate), against what it
// declares, with what to do about a low one; and which controller the input-lag figure uses.
export function MachinePad() {
  const [status, setStatus] = useState<PadStatus | null>(null);
  const [readFailed, setReadFailed] = useState(false);
  const [testing, setTesting] = useState(false);
  const elapsed = useElapsed(testing);
  const mounted = useRef(true);

  const read = async (scan: boolean) => {
    const reply = await get<PadStatus>(`/api/pad${scan ? "?scan=1" : ""}`);
    if (!mounted.current) return;
    if (reply.kind === "ok") setStatus(reply.data);
    setReadFailed(reply.kind !== "ok");
  };
  useEffect(() => {
    void read(true);
    return () => {
      mounted.current = false;
    };
  }, []);

  const test = async (key?: string) => {
    setTesting(true);
    const reply = await post<{ ok?: boolean; msg?: string; last?: PadData | null; tested?: string[] }>(
      "/api/pad/test",
      key ? { key } : {},
    );
    setTesting(false);
    if (reply.kind === "ok") {
      if (anyMeasured(reply.data.last, reply.data.tested)) toast(t("Controles medidos."), "good");
      else
        toast(
          t("Ningún control envió reportes suficientes: repite la prueba moviendo los dos sticks sin parar."),
          "warn",
        );
    }
    if (reply.kind === "ok" || reply.kind === "failed") await read(false);
  };
  const select = async (key: string) => {
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/pad/select", { key });
    if (reply.kind === "ok" && reply.data.msg) toast(reply.data.msg, "info");
    await read(false);
  };

  // A test that runs without this page waiting for it ends unseen unless the page asks.
  const runningElsewhere = !testing && status?.running === true;
  useEffect(() => {
    if (!runningElsewhere) return;
    const timer = setInterval(() => void read(false), runningPollMs);
    return () => clearInterval(timer);
  }, [runningElsewhere]);

  const rows = status ? padRows(status) : [];
  const busy = testing || status?.running === true;
  return (
    <section class="panel" aria-label={t("Prueba del control")}>
      <header>
        <Icon name="game" />
        <h2>{t("Prueba del control")}</h2>
        <button type="button" class="btn btn-small btn-ghost" disabled={busy} onClick={() => read(true)}>
          {t("Buscar controles")}
        </button>
        <button type="button" class="btn btn-primary" disabled={busy || rows.length === 0} onClick={() => test()}>
          {t("Medir los controles")}
        </button>
      </header>
      {busy && (
        <Progress
          label={t("Mueve los dos sticks en círculos sin parar…")}
          value={testing ? elapsed / testSeconds : undefined}
          detail={t("La prueba dura unos 6 segundos.")}
        />
      )}
      {!status && !readFailed && <Progress label={t("Buscando controles…")} />}
      {!status && readFailed && (
        <p class="muted">
          {t("No se pudieron leer los controles: pulsa «Buscar controles» para intentarlo de nuevo.")}
        </p>
      )}
      {status && rows.length === 0 && (
        <EmptyState icon="game" title={t("No se encontró ningún control")}>
          <p>{t("Conecta tu control por cable o por su receptor y pulsa «Buscar controles».")}</p>
        </EmptyState>
      )}
      {rows.map((row) => (
        <PadLine
          key={row.device.key}
          row={row}
          used={Boolean(status?.latency_key) && status?.latency_key === row.device.key}
          chosen={Boolean(status?.selected) && status?.selected === row.device.key}
          busy={busy}
          onTest={test}
          onSelect={select}
        />
      ))}
    </section>
  );
}
