import { useEffect, useRef, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { FindingCard } from "../shared/FindingCard";
import { isNumber, num } from "../shared/format";
import { Icon } from "../shared/Icon";
import { Progress } from "../shared/Progress";
import { StatTile } from "../shared/StatTile";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { gradeLevel, gradeMeaning } from "./net_judging";
import type { NettestResult, NettestState } from "./net_types";
import "./network.css";

// What a start answers; `running` true marks a refusal because a test already runs.
type Started = { ok?: boolean; msg?: string; running?: boolean };

const runningPollMs = 1000;
const idlePollMs = 4000;
const megabitsPerGigabit = 1000;

// A rate in the unit that keeps it short: 95,3 Mbit/s, 1,2 Gbit/s.
function rate(mbps: unknown): { value: string; unit: string } {
  if (isNumber(mbps) && mbps >= megabitsPerGigabit) return { value: num(mbps / megabitsPerGigabit, 1), unit: "Gbit/s" };
  return { value: num(mbps, isNumber(mbps) && mbps < 100 ? 1 : 0), unit: "Mbit/s" };
}

function Result({ result }: { result: NettestResult }) {
  const level = gradeLevel(result.grade);
  return (
    <>
      <FindingCard
        level={level}
        title={result.grade ? t("Nota bajo carga: {0}", result.grade) : t("Sin nota bajo carga")}
      >
        <p>{gradeMeaning(result)}</p>
        {isNumber(result.bloat_ms) && (
          <p class="muted">
            {t(
              "En reposo {0} ms; bajando {1} ms; subiendo {2} ms: sube {3} ms con la línea llena.",
              num(result.idle_ms),
              num(result.down_ms),
              num(result.up_ms),
              num(result.bloat_ms),
            )}
          </p>
        )}
      </FindingCard>
      <div class="grid cols-3">
        <StatTile label={t("Bajada")} {...rate(result.down_mbps)} />
        <StatTile label={t("Subida")} {...rate(result.up_mbps)} />
        <StatTile label={t("Ping en reposo")} value={num(result.idle_ms)} unit="ms" />
      </div>
      {(result.tips ?? []).length > 0 && (
        <ul class="net-tips">
          {(result.tips ?? []).map((tip) => (
            <li key={tip}>{tip}</li>
          ))}
        </ul>
      )}
      {result.t && <p class="muted">{t("Prueba hecha a las {0}.", result.t)}</p>}
    </>
  );
}

// The connection test: the ping at rest, then while downloading and while uploading, with the grade
// of how much the ping rises when the line is full. The test runs in the program, so one begun in
// another window is followed too: the panel reads the state every second while a test runs and every
// few seconds otherwise.
export function ConnectionTest({ gameRunning }: { gameRunning: boolean }) {
  const [state, setState] = useState<NettestState | null>(null);
  const [missing, setMissing] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  const shown = useRef(true);
  const running = useRef(false);

  const read = async () => {
    clearTimeout(timer.current);
    const reply = await get<NettestState>("/api/nettest");
    if (!shown.current) return;
    if (reply.kind === "pending") {
      setMissing(true);
      return;
    }
    if (reply.kind === "ok" && reply.data && typeof reply.data === "object") {
      setState(reply.data);
      running.current = reply.data.running === true;
    }
    clearTimeout(timer.current);
    timer.current = setTimeout(read, running.current ? runningPollMs : idlePollMs);
  };
  useEffect(() => {
    shown.current = true;
    void read();
    return () => {
      shown.current = false;
      clearTimeout(timer.current);
    };
  }, []);

  const start = async () => {
    const started = await post<Started>("/api/nettest/start", {}, { ownFailure: true });
    // Refused because a test already runs (begun in another window since the last read): the panel
    // follows that test; it is no failure.
    if (started.kind === "failed" && started.data?.running !== true)
      toast(started.msg || t("VQ Control no pudo hacerlo."), "bad");
    if (started.kind !== "ok" && started.kind !== "failed") return;
    await read();
  };

  if (missing) return null;
  const testing = state?.running === true;
  return (
    <section class="panel net-test" aria-label={t("Prueba de conexión")}>
      <header>
        <Icon name="bolt" />
        <h2>{t("Prueba de conexión")}</h2>
        <button type="button" class="btn btn-primary" disabled={!state || testing || gameRunning} onClick={start}>
          {state?.done ? t("Probar otra vez") : t("Probar mi conexión")}
        </button>
      </header>
      {!state && <Progress label={t("Leyendo la última prueba…")} />}
      {testing && (
        <Progress
          label={state.phase ?? ""}
          value={isNumber(state.progress) ? state.progress / 100 : undefined}
          detail={t("Unos 20 segundos. No descargues nada mientras dura.")}
        />
      )}
      {!testing && state?.error && (
        <FindingCard level="bad" title={t("La prueba no pudo medir tu conexión")}>
          <p>{state.error}</p>
        </FindingCard>
      )}
      {!testing && state?.result && <Result result={state.result} />}
      {state && !testing && !state.done && (
        <p class="muted">
          {t(
            "Mide la bajada, la subida y cuánto sube tu ping cuando la conexión se llena (bufferbloat): es lo que se siente como lag cuando alguien descarga en casa.",
          )}
        </p>
      )}
      {gameRunning && !testing && (
        <p class="muted">{t("Cierra el juego para probar: la prueba llena tu conexión unos segundos.")}</p>
      )}
    </section>
  );
}
