import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import { AnalysisRunning } from "../shared/AnalysisRunning";
import { get } from "../shared/api";
import { BiosGuideDialog } from "../shared/BiosGuideDialog";
import { CheckRow } from "../shared/CheckRow";
import { EmptyState } from "../shared/EmptyState";
import { FindingCard } from "../shared/FindingCard";
import { dateTime } from "../shared/format";
import { Icon } from "../shared/Icon";
import { levelOf } from "../shared/level";
import { Progress } from "../shared/Progress";
import { StatTile } from "../shared/StatTile";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { CheckActions } from "./CheckActions";
import {
  type CheckData,
  type ChecksReply,
  categoryTally,
  countRows,
  groupByCategory,
  nextChecksReply,
  refusedPass,
  shown,
} from "./checks_view";
import { DlssMeasure } from "./DlssMeasure";
import { MachineAdvice } from "./MachineAdvice";
import "./checks.css";

// How often the panel asks again while the analysis runs.
const waitPollMs = 1500;

function RowView({
  row,
  onChanged,
  onGuide,
}: {
  row: CheckData;
  onChanged: () => void;
  onGuide?: (topic: string) => void;
}) {
  const level = levelOf(row.status === "ignored" ? "ignored" : row.status);
  const rec = shown(row.rec);
  const pros = Array.isArray(row.pros) ? row.pros : [];
  const cons = Array.isArray(row.cons) ? row.cons : [];
  // A green row is as recommended, except a row that offers a choice: it is green because choosing
  // is optional, and its recommendation says which to pick.
  const showRec = rec !== "—" && (row.status !== "green" || row.action?.type === "select");
  return (
    <div class="check-block" data-check={row.id}>
      <CheckRow
        level={level}
        name={row.name ?? row.id ?? ""}
        value={shown(row.value)}
        detail={row.detail}
        badge={row.status === "ignored" ? t("Ignorado") : undefined}
      >
        <CheckActions row={row} onChanged={onChanged} onGuide={onGuide} />
      </CheckRow>
      {row.id === "nv_dlss_sr" && <DlssMeasure onChanged={onChanged} />}
      {typeof row.credit === "string" && row.credit && <p class="check-credit muted">{row.credit}</p>}
      {(showRec || pros.length > 0 || cons.length > 0) && (
        <div class="check-more">
          {showRec && <span class="check-rec">{t("Recomendado: {0}", rec)}</span>}
          {pros.map((p) => (
            <span key={p} class="pro">
              + {p}
            </span>
          ))}
          {cons.map((c) => (
            <span key={c} class="con">
              − {c}
            </span>
          ))}
        </div>
      )}
    </div>
  );
}

const analysisRuns = (reply: ChecksReply): boolean =>
  reply.pending === true || reply.bg === true || typeof reply.slow === "string";

// Optimizar's checks: every check of the analysis by category, what it found, what is recommended
// and why, with the fix or the place to change it; while an analysis runs, its stage.
export function ChecksPanel() {
  const [reply, setReply] = useState<ChecksReply | null>(null);
  const [lost, setLost] = useState(false);
  const [guide, setGuide] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const alive = useRef(true);

  const load = useCallback(async (refresh: boolean) => {
    clearTimeout(timer.current);
    const answer = await get<ChecksReply>(refresh ? "/api/checks?refresh=1" : "/api/checks");
    if (!alive.current) return;
    if (answer.kind !== "ok" || !answer.data || typeof answer.data !== "object") {
      setLost(true);
      return;
    }
    setLost(false);
    const data = answer.data;
    // The review on the page stays there, told as being brought up to date, until the pass ends.
    setReply((before) => nextChecksReply(before, data));
    const refused = refresh ? refusedPass(data) : null;
    if (refused !== null) toast(refused, "bad");
    // A result shown while a slow run or a fresh pass goes on is followed up as well.
    if (analysisRuns(data)) timer.current = setTimeout(() => void load(false), waitPollMs);
  }, []);

  useEffect(() => {
    alive.current = true;
    void load(false);
    return () => {
      alive.current = false;
      clearTimeout(timer.current);
    };
  }, [load]);

  const again = () => void load(false);
  const refresh = () => void load(true);

  if (!reply) {
    return lost ? (
      <EmptyState icon="info" title={t("No se pudo leer la revisión")}>
        <button type="button" class="btn" onClick={again}>
          {t("Reintentar")}
        </button>
      </EmptyState>
    ) : (
      // Not known yet whether a review runs: saying so would promise one that may not be there.
      <section class="panel" aria-busy="true">
        <Progress label={t("Leyendo la revisión…")} />
      </section>
    );
  }
  if (reply.never) {
    return (
      <EmptyState icon="shield" title={t("Aún no se ha revisado tu PC")}>
        <p>
          {t(
            "La revisión mira Windows, la tarjeta gráfica, la red y la configuración del juego, y te dice qué cambiar.",
          )}
        </p>
        <button type="button" class="btn btn-primary" onClick={refresh}>
          {t("Revisar mi PC")}
        </button>
      </EmptyState>
    );
  }
  if (reply.pending) return <AnalysisRunning stage={reply.slow || reply.step} />;

  const rows = Array.isArray(reply.checks) ? reply.checks : [];
  const counts = countRows(rows);
  const groups = groupByCategory({ ...reply, checks: rows.filter((row) => row.status !== "ignored") });
  const ignored = rows.filter((row) => row.status === "ignored");
  const headline =
    rows.length === 0
      ? t("La revisión no dio resultados")
      : counts.red === 1
        ? t("Hay un problema que frena el juego")
        : counts.red > 1
          ? t("Hay {0} problemas que frenan el juego", counts.red)
          : counts.yellow > 0
            ? counts.yellow === 1
              ? t("Tu PC está bien; queda 1 cosa por revisar")
              : t("Tu PC está bien; quedan {0} cosas por revisar", counts.yellow)
            : t("Tu PC está lista para jugar");
  return (
    <div class="checks-panel">
      <section class="panel">
        <header>
          <Icon name="shield" />
          <h2>{headline}</h2>
          <button type="button" class="btn" onClick={refresh} disabled={analysisRuns(reply)}>
            {t("Revisar de nuevo")}
          </button>
        </header>
        {reply.bg === true && (
          <Progress
            label={t("Revisando tu PC…")}
            detail={
              reply.step
                ? `${t("Ahora: {0}", reply.step)} · ${t("Se muestra la revisión anterior mientras tanto.")}`
                : t("Se muestra la revisión anterior mientras tanto.")
            }
          />
        )}
        {typeof reply.slow === "string" && (
          <Progress
            label={t("La revisión tarda más de lo normal")}
            detail={reply.slow ? t("Ahora: {0}", reply.slow) : undefined}
          />
        )}
        {reply.error && (
          <FindingCard level="bad" title={t("La revisión no terminó bien")}>
            <p>{reply.error}</p>
          </FindingCard>
        )}
        {rows.length > 0 && (
          <div class="grid cols-4">
            <StatTile label={t("Problemas")} value={String(counts.red)} level={counts.red > 0 ? "bad" : "good"} />
            <StatTile
              label={t("Por revisar")}
              value={String(counts.yellow)}
              level={counts.yellow > 0 ? "warn" : "good"}
            />
            <StatTile label={t("Bien")} value={String(counts.green)} level="good" />
            <StatTile label={t("Ignorados")} value={String(counts.ignored)} level="off" />
          </div>
        )}
        {typeof reply.time === "number" && <p class="muted">{t("Revisado el {0}", dateTime(reply.time))}</p>}
      </section>

      {Array.isArray(reply.changes) && reply.changes.length > 0 && (
        <section class="panel">
          <header>
            <h2>{t("Qué cambió desde la revisión anterior")}</h2>
          </header>
          {reply.changes.map((change) => (
            <CheckRow
              key={`${change.what}-${change.new}`}
              level={levelOf(change.status)}
              name={change.what ?? ""}
              value={change.new ?? ""}
              detail={t("Antes: {0}", change.old ?? "—")}
            />
          ))}
        </section>
      )}

      {groups.length === 0 && (
        <EmptyState icon="info" title={t("La revisión no encontró nada que mostrar")}>
          <p>{t("Vuelve a revisar en un momento; si sigue igual, reinicia VQ Control como administrador.")}</p>
        </EmptyState>
      )}
      {groups.map((group) => (
        <section class="panel checks-category" key={group.name}>
          <header>
            <h2>{group.name}</h2>
            <span class="muted figures">{categoryTally(group.rows)}</span>
          </header>
          <div class="checks-list">
            {group.rows.map((row) => (
              <RowView key={row.id ?? row.name} row={row} onChanged={again} onGuide={setGuide} />
            ))}
          </div>
        </section>
      ))}

      {ignored.length > 0 && (
        <section class="panel">
          <header>
            <h2>{t("Ignorados")}</h2>
          </header>
          <p class="muted">{t("No cuentan como problema. Vuelve a revisarlos cuando quieras.")}</p>
          {ignored.map((row) => (
            <RowView key={`ignored-${row.id}`} row={row} onChanged={again} onGuide={setGuide} />
          ))}
        </section>
      )}

      <MachineAdvice info={reply.info ?? {}} reviewed={typeof reply.time === "number" ? reply.time : undefined} />
      {guide && <BiosGuideDialog topic={guide} onClose={() => setGuide(null)} />}
    </div>
  );
}
