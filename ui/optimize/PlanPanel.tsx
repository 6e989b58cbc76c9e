import { useEffect, useRef, useState } from "preact/hooks";
import { snapshot } from "../frame/poller";
import { AnalysisRunning } from "../shared/AnalysisRunning";
import { get, post, termsDate } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { LevelBadge } from "../shared/LevelBadge";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { HardwareSuggestions } from "./HardwareSuggestions";
import { PlanResult } from "./PlanResult";
import {
  type ApplyResult,
  applyBody,
  applyOutcome,
  chosenCount,
  driverResetId,
  gameFiles,
  onlyWindowsUnknown,
  type Plan,
  settledRun,
  shownValue,
  type Unticked,
} from "./plan_view";
import { RenderThreadsCard } from "./RenderThreadsCard";
import "./plan.css";

type Kind = keyof Unticked;

const noneUnticked: Unticked = { steps: new Set(), game: new Set(), windows: new Set() };
const analysisPollMs = 2000;
const analysisPolls = 150;

type AnalysisStatus = { never?: boolean; pending?: boolean; bg?: boolean; slow?: string };

const analysisRuns = (status: AnalysisStatus): boolean =>
  status.pending === true || status.bg === true || typeof status.slow === "string";

async function analysisStatus(refresh = false): Promise<AnalysisStatus | null> {
  const reply = await get<AnalysisStatus>(refresh ? "/api/checks?refresh=1" : "/api/checks");
  return reply.kind === "ok" && reply.data && typeof reply.data === "object" ? reply.data : null;
}

async function analysisRunning(): Promise<boolean> {
  const status = await analysisStatus();
  return status !== null && analysisRuns(status);
}

// The analysis a change starts runs in the background; the plan is read again once it is over.
async function analysisOver(alive: () => boolean): Promise<void> {
  for (let poll = 0; poll < analysisPolls && alive(); poll++) {
    if (!(await analysisRunning())) return;
    await new Promise((resolve) => setTimeout(resolve, analysisPollMs));
  }
}

function Tick({
  id,
  kind,
  unticked,
  disabled,
  onToggle,
}: {
  id: string;
  kind: Kind;
  unticked: Unticked;
  disabled: boolean;
  onToggle: (kind: Kind, id: string) => void;
}) {
  return (
    <input
      type="checkbox"
      class="plan-tick"
      data-id={id}
      checked={!unticked[kind].has(id)}
      disabled={disabled}
      onChange={() => onToggle(kind, id)}
      aria-label={t("Incluir en la optimización")}
    />
  );
}

function Change({ from, to }: { from: unknown; to: unknown }) {
  return (
    <div class="check-value plan-change">
      <span class="muted">{shownValue(from)}</span> → <span>{shownValue(to)}</span>
    </div>
  );
}

// Optimizar PC: the plan of one optimisation, each change with its value now and after, ticked by
// default; the terms; then what was done, what failed and what is left by hand.
export function PlanPanel() {
  const [keepFg, setKeepFg] = useState(false);
  const [plan, setPlan] = useState<Plan | null>(null);
  const [failed, setFailed] = useState(false);
  const [unticked, setUnticked] = useState<Unticked>(noneUnticked);
  const [working, setWorking] = useState(false);
  const [checking, setChecking] = useState(false);
  const [result, setResult] = useState<ApplyResult | null>(null);
  // The PC was never checked: the plan, made from the review, has nothing to stand on yet.
  const [unchecked, setUnchecked] = useState(false);

  const alive = useRef(true);
  const load = async (keep: boolean) => {
    const reply = await get<Plan>(`/api/optimize/preview${keep ? "?keep_fg=1" : ""}`);
    if (!alive.current) return;
    if (reply.kind === "ok") {
      setPlan(reply.data);
      setFailed(false);
    } else setFailed(true);
  };
  // Read again once the analysis that runs now ends, and told as such meanwhile.
  const followAnalysis = async () => {
    setChecking(true);
    try {
      await analysisOver(() => alive.current);
      if (alive.current) await load(keepFg);
    } finally {
      if (alive.current) setChecking(false);
    }
  };
  useEffect(() => {
    void load(keepFg);
  }, [keepFg]);
  // The program's record of the optimisation: one that runs keeps the buttons off and its progress
  // shown until it ends, and one that ended while the player was elsewhere shows its result.
  const settleApply = async (): Promise<boolean> => {
    const { waited, ended } = await settledRun(
      "apply",
      () => alive.current,
      () => setWorking(true),
    );
    if (waited && alive.current) setWorking(false);
    if (ended) setResult(ended);
    return waited;
  };
  // Coming back while an optimisation, or the analysis after it, still runs: the plan follows them
  // as it did.
  useEffect(() => {
    alive.current = true;
    void (async () => {
      const waited = await settleApply();
      if (!alive.current) return;
      if (waited) void load(keepFg);
      const status = await analysisStatus();
      if (!status || !alive.current) return;
      setUnchecked(status.never === true);
      if (analysisRuns(status)) void followAnalysis();
    })();
    return () => {
      alive.current = false;
    };
  }, []);

  // The game opened or closed while the plan is on the page: the plan, which refuses to change anything
  // with the game open, and the render threads' button are read again, so they say what holds now.
  const playing = snapshot.value.game?.running;
  useEffect(() => {
    if (typeof playing !== "boolean" || !plan || playing === (plan.game_running === true)) return;
    void load(keepFg);
  }, [playing]);

  const toggle = (kind: Kind, id: string) => {
    const next = new Set(unticked[kind]);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    setUnticked({ ...unticked, [kind]: next });
  };

  if (!plan) {
    if (failed)
      return (
        <EmptyState icon="info" title={t("No se pudo preparar el plan")}>
          {t("VQ Control no respondió. Vuelve a abrir esta sección en un momento.")}
        </EmptyState>
      );
    return (
      <section class="panel">
        <Progress label={t("Preparando el plan de optimización…")} />
      </section>
    );
  }

  // Nothing to change until the running review says otherwise: its progress, not "already optimised".
  if (checking && plan.nothing) return <AnalysisRunning />;
  if (unchecked && !checking) {
    const check = async () => {
      if (!(await analysisStatus(true))) return;
      setUnchecked(false);
      await followAnalysis();
    };
    return (
      <EmptyState icon="shield" title={t("Aún no se ha revisado tu PC")}>
        <p>{t("El plan sale de la revisión de tu PC: revísala primero y aquí verás qué cambiar.")}</p>
        <button type="button" class="btn btn-primary" onClick={() => void check()}>
          {t("Revisar mi PC")}
        </button>
      </EmptyState>
    );
  }

  const body = applyBody(plan, unticked, keepFg);
  const chosen = chosenCount(body);
  const busy = working || checking || plan.game_running;

  const optimize = async () => {
    setWorking(true);
    try {
      // The result card tells what was done and what failed.
      const reply = await post<ApplyResult>("/api/optimize/apply", body, {
        change:
          chosen === 1 ? t("1 cambio del plan de optimización") : t("{0} cambios del plan de optimización", chosen),
        ownFailure: true,
      });
      const outcome = applyOutcome(reply);
      if (!outcome) return;
      toast(outcome.text, outcome.level);
      if (!alive.current) return;
      // An apply that changed nothing (refused while another one runs, say) keeps the player's choices.
      if (outcome.result !== null && (outcome.result.ok || outcome.result.done.length > 0)) setUnticked(noneUnticked);
      // The result card is the program's record of the last optimisation: this one, or, when another
      // was already under way, that one once it ends.
      await settleApply();
    } finally {
      if (alive.current) setWorking(false);
    }
    await followAnalysis();
  };

  const counts = plan.ready_counts;
  return (
    <div class="plan">
      <section class="panel">
        <header>
          <h2>{t("Optimizar PC")}</h2>
          {plan.profile_info && <LevelBadge level="info" label={plan.profile_info.name} />}
        </header>
        <p class="headline-text">
          {plan.nothing
            ? t("No queda nada automático por cambiar: esta PC ya está optimizada.")
            : onlyWindowsUnknown(plan)
              ? t("No queda nada automático por cambiar en el juego ni en el driver.")
              : chosen === 1
                ? t("Esta optimización haría 1 cambio. Revísalo: desmárcalo si no lo quieres.")
                : t("Esta optimización haría {0} cambios. Revisa cada uno: desmarca lo que no quieras.", chosen)}
        </p>
        {plan.windows_unread === true && (
          <p class="notice">
            <LevelBadge level="warn" />{" "}
            {t(
              "No se pudo leer el estado de Windows, así que este plan no incluye los pasos de Windows ligero. Vuelve a abrir Optimizar PC en un rato para leerlo de nuevo.",
            )}
          </p>
        )}
        {plan.profile_info && <p class="muted">{plan.profile_info.desc}</p>}
        <p class="muted plan-ready">
          {t(
            "Ya en orden: {0} del juego · {1} del driver · {2} de Windows · {3} de red.",
            counts.game,
            counts.drv,
            counts.win,
            counts.net,
          )}
        </p>
        {plan.game_running && (
          <p class="plan-warning">
            <LevelBadge level="warn" label={t("Juego abierto")} />{" "}
            {t("Cierra el juego para optimizar: con el juego abierto VQ Control no cambia nada.")}
          </p>
        )}
        {plan.framegen.length > 0 && (
          <label class="plan-keep">
            <input type="checkbox" checked={keepFg} disabled={working} onChange={() => setKeepFg(!keepFg)} />
            <span>
              {t("Mantener la generación de fotogramas")}
              <span class="muted"> ({plan.framegen.map((item) => item.name).join(", ")})</span>
            </span>
          </label>
        )}
      </section>

      {(plan.steps.length > 0 || plan.nv) && (
        <section class="panel" data-part="steps">
          <h2>{t("Correcciones automáticas")}</h2>
          <div>
            {plan.steps.map((step) => (
              <div key={step.id} class="check plan-item" data-id={step.id}>
                <Tick id={step.id} kind="steps" unticked={unticked} disabled={busy} onToggle={toggle} />
                <div>
                  <div class="check-name">{step.name}</div>
                  {step.detail && <div class="check-detail">{step.detail}</div>}
                </div>
                <Change from={step.from} to={step.to} />
                <div>{step.reboot && <LevelBadge level="info" label={t("Pide reiniciar")} />}</div>
              </div>
            ))}
            {plan.nv && (
              <div class="check plan-item" data-id={driverResetId}>
                <Tick id={driverResetId} kind="steps" unticked={unticked} disabled={busy} onToggle={toggle} />
                <div>
                  <div class="check-name">{plan.nv.name}</div>
                  <div class="check-detail">{plan.nv.why}</div>
                </div>
                <div />
                <div />
              </div>
            )}
          </div>
        </section>
      )}

      {plan.game_changes.length > 0 && (
        <section class="panel" data-part="game">
          <h2>{t("Ajustes del juego")}</h2>
          {plan.game_file && (
            <p class="muted">{t("En {0}. Antes se guarda una copia del archivo.", gameFiles(plan.game_file))}</p>
          )}
          <div>
            {plan.game_changes.map((change) => (
              <div key={change.uid} class="check plan-item" data-id={change.uid}>
                <Tick id={change.uid} kind="game" unticked={unticked} disabled={busy} onToggle={toggle} />
                <div>
                  <div class="check-name">{change.label}</div>
                  {change.detail && <div class="check-detail">{change.detail}</div>}
                </div>
                <Change from={change.from} to={change.to} />
                <div />
              </div>
            ))}
          </div>
        </section>
      )}

      {plan.windows.length > 0 && (
        <section class="panel" data-part="windows">
          <h2>{t("Windows ligero")}</h2>
          <p class="muted">{t("Se apagan; se pueden volver a encender en Windows ligero o desde el historial.")}</p>
          <div>
            {plan.windows.map((step) => (
              <div key={step.id} class="check plan-item" data-id={step.id}>
                <Tick id={step.id} kind="windows" unticked={unticked} disabled={busy} onToggle={toggle} />
                <div>
                  <div class="check-name">{step.name}</div>
                  {step.desc && <div class="check-detail">{step.desc}</div>}
                </div>
                <div class="check-value plan-change">
                  <span class="muted">{t("Encendido")}</span> → <span>{t("Apagado")}</span>
                </div>
                <div class="muted">{step.group_name}</div>
              </div>
            ))}
          </div>
        </section>
      )}

      {plan.manual.length > 0 && (
        <section class="panel" data-part="manual">
          <h2>{t("A mano")}</h2>
          <p class="muted">
            {t("VQ Control no puede cambiar esto por ti; cada uno tiene su guía en Revisión de la PC.")}
          </p>
          <ul class="plan-list">
            {plan.manual.map((name) => (
              <li key={name}>{name}</li>
            ))}
          </ul>
        </section>
      )}

      <section class="panel plan-apply">
        <p class="muted">
          {t(
            "Al pulsar «Optimizar» aceptas los términos de uso del {0}. Todo queda en el historial como un solo punto y se puede deshacer de una vez.",
            termsDate,
          )}
        </p>
        <div class="row">
          <button type="button" class="btn btn-primary" disabled={busy || chosen === 0} onClick={() => void optimize()}>
            {t("Optimizar")}
          </button>
          <span class="muted">{chosen === 1 ? t("1 cambio elegido") : t("{0} cambios elegidos", chosen)}</span>
        </div>
        {working && <Progress label={t("Optimizando…")} detail={t("Cada cambio se guarda en el historial.")} />}
        {checking && <Progress label={t("Revisando la PC de nuevo…")} />}
      </section>

      {result && <PlanResult result={result} />}
      <RenderThreadsCard rwc={plan.rwc} onChanged={() => void load(keepFg)} />
      <HardwareSuggestions rows={plan.hw_suggestions} onChanged={() => void load(keepFg)} />
    </div>
  );
}
