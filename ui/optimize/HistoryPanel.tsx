import { useEffect, useState } from "preact/hooks";
import { snapshot } from "../frame/poller";
import { get, post } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { EmptyState } from "../shared/EmptyState";
import { dateTime } from "../shared/format";
import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import {
  canGoBack,
  canUndoAll,
  gameFileKept,
  type HistoryPoint,
  type HistoryReply,
  type HistoryView,
  hasBackButton,
  heldByGame,
  keptByGame,
  readHistory,
  undoneBy,
} from "./history_points";
import "./history.css";

const sources: Record<string, string> = {
  correccion: "Corrección",
  optimizar: "Optimizar",
  windows: "Windows ligero",
};

export interface RevertReply {
  ok?: boolean;
  msg?: string;
  // An undo whose new analysis could not start: the check list still shows the PC as it was before it.
  analysis_msg?: string;
}

const shownLabels = 40;
// How soon the panel asks again while an undo it did not start runs.
const undoPollMs = 1500;

type Asked = { kind: "point"; point: HistoryPoint } | { kind: "all" } | null;

function PointCard({
  point,
  current,
  undoes,
  locked,
  onBack,
}: {
  point: HistoryPoint;
  current: number;
  // How many points going back to this one undoes now; none while the open game holds them all.
  undoes: number;
  // An undo is running: no other may start.
  locked: boolean;
  onBack: () => void;
}) {
  const active = point.reverted === null;
  // The program sends the first labels of a long point; the rest is only counted.
  const more = point.labels.length >= shownLabels ? point.n - point.labels.length : 0;
  return (
    <li class={`history-point${active ? "" : " history-undone"}`}>
      <div class="row spread">
        <div>
          <h3>{point.title || t("Cambio sin nombre")}</h3>
          <p class="muted">
            {dateTime(point.time)} · {t(sources[point.source] ?? "Otro")} ·{" "}
            {point.n === 1 ? t("1 cambio") : t("{0} cambios", point.n)}
          </p>
        </div>
        <div class="row">
          {point.game && <LevelBadge level="info" label={t("Archivo del juego")} />}
          {active ? (
            <LevelBadge level="good" label={point.id === current ? t("Estado actual") : t("Activo")} />
          ) : (
            <LevelBadge
              level={point.partly ? "warn" : "off"}
              label={
                point.partly
                  ? point.reverted
                    ? t("Deshecho en parte el {0}", dateTime(point.reverted))
                    : t("Deshecho en parte")
                  : point.reverted
                    ? t("Deshecho el {0}", dateTime(point.reverted))
                    : t("Deshecho")
              }
            />
          )}
          {hasBackButton(point, current) && (
            <button
              type="button"
              class="btn btn-small"
              disabled={locked || undoes === 0}
              title={undoes === 0 ? t("Cierra el juego para volver a este punto.") : undefined}
              onClick={onBack}
            >
              <Icon name="back" size={16} />
              {t("Volver a este punto")}
            </button>
          )}
        </div>
      </div>
      {point.labels.length > 0 && (
        <ul>
          {point.labels.map((label) => (
            <li key={label}>{label}</li>
          ))}
          {more > 0 && <li class="muted">{t("y {0} más", more)}</li>}
        </ul>
      )}
    </li>
  );
}

// What the confirmation promises: what the undo will do now, the open game's hold included. It is only
// asked when the undo does something.
function confirmText(view: HistoryView, asked: NonNullable<Asked>): string {
  const count = undoneBy(view, asked.kind === "all" ? 0 : asked.point.id);
  if (asked.kind === "all") {
    // No point left active: only the values kept from before the first change are put back.
    if (gameFileKept(view))
      return view.active === 0
        ? t(
            "El juego está abierto: su archivo de configuración se queda como está; se restauran los demás valores que quedan de antes del primer cambio.",
          )
        : t(
            "Se deshacen todos los puntos activos y se restauran los valores que había antes del primer cambio, salvo el archivo de configuración del juego, que está abierto.",
          );
    if (view.active === 0) return t("Se restauran los valores que quedan de antes del primer cambio.");
    if (!heldByGame(view))
      return t("Se deshacen todos los puntos activos y se restauran los valores que había antes del primer cambio.");
    return count === 1
      ? t("El juego está abierto: se deshace solo 1 punto, el más nuevo que el que cambió su archivo de configuración.")
      : t(
          "El juego está abierto: se deshacen solo {0} puntos, los más nuevos que el que cambió su archivo de configuración.",
          count,
        );
  }
  const undone =
    count === 1
      ? t("Se deshace 1 punto más nuevo que «{0}».", asked.point.title)
      : t("Se deshacen {0} puntos más nuevos que «{1}».", count, asked.point.title);
  const kept = keptByGame(view, asked.point.id);
  if (kept === 0) return undone;
  return `${undone} ${
    kept === 1
      ? t("El juego está abierto: el punto que cambió su archivo de configuración se queda hasta que lo cierres.")
      : t(
          "El juego está abierto: {0} puntos más nuevos que «{1}», desde el que cambió su archivo de configuración, se quedan hasta que lo cierres.",
          kept,
          asked.point.title,
        )
  }`;
}

// Every lasting change the program made, newest first, and the way back: to any earlier point, or to
// how the PC was before the first one.
export function HistoryPanel() {
  const [view, setView] = useState<HistoryView | null>(null);
  const [failed, setFailed] = useState(false);
  const [asked, setAsked] = useState<Asked>(null);
  const [busy, setBusy] = useState(false);

  const load = async () => {
    const reply = await get<HistoryReply>("/api/history");
    const read = reply.kind === "ok" ? readHistory(reply.data) : null;
    setFailed(read === null);
    if (read) setView(read);
  };
  // Read again whenever the window is shown again: a change or an undo made meanwhile shows at once.
  useEffect(() => {
    void load();
    const onVisible = () => {
      if (!document.hidden) void load();
    };
    document.addEventListener("visibilitychange", onVisible);
    return () => document.removeEventListener("visibilitychange", onVisible);
  }, []);
  // An undo still running when the panel opened (left while it ran, or started in another window):
  // the panel shows it and reads the history again until it ends.
  // A fix recording meanwhile is waited for the same way: until it ends, what is left to undo is not known.
  const othersUndo = (view?.reverting === true || view?.changing === true) && !busy;
  useEffect(() => {
    if (!othersUndo) return;
    const timer = setTimeout(() => void load(), undoPollMs);
    return () => clearTimeout(timer);
  }, [othersUndo, view]);
  // The game opened or closed while the panel is shown: what it holds back changes with it.
  const gameNow = snapshot.value.game?.running;
  useEffect(() => {
    if (typeof gameNow === "boolean" && view && gameNow !== view.gameRunning) void load();
  }, [gameNow]);

  const answer = async (confirmed: boolean) => {
    const question = asked;
    setAsked(null);
    if (!confirmed || !question) return;
    setBusy(true);
    const reply =
      question.kind === "all"
        ? await post<RevertReply>("/api/revert", {}, { ownFailure: true })
        : await post<RevertReply>("/api/history/revert", { point: question.point.id }, { ownFailure: true });
    setBusy(false);
    // An undo that left some changes in place lists them under the history; the program keeps the
    // list, so it is still there when the panel is opened again.
    if (reply.kind === "ok" || reply.kind === "failed") {
      toast(reply.data.msg ?? "", reply.kind === "failed" ? "warn" : "good");
      if (reply.data.analysis_msg) toast(reply.data.analysis_msg, "warn");
      const read = readHistory(reply.data);
      if (read) setView(read);
    }
    await load();
  };

  if (view === null) {
    return (
      <div class="panel">
        {failed ? (
          <EmptyState icon="info" title={t("No se pudo leer el historial de cambios.")}>
            <button type="button" class="btn" onClick={load}>
              {t("Reintentar")}
            </button>
          </EmptyState>
        ) : (
          <Progress label={t("Leyendo el historial…")} />
        )}
      </div>
    );
  }
  if (view.points.length === 0 && !view.legacy && !view.changing) {
    return (
      <div class="panel">
        <EmptyState icon="shield" title={t("Aún no hay cambios")}>
          <p>
            {t(
              "Cada corrección que apliques queda aquí como un punto, con lo que cambió. Desde aquí puedes volver a cualquier punto o deshacer todo cuando quieras.",
            )}
          </p>
        </EmptyState>
      </div>
    );
  }
  const canUndo = canUndoAll(view);
  const undoing = busy || view.reverting;
  // With no point active the backup may still hold values from before the first change (a full undo
  // that could not put them all back, or game-file values kept while the game ran): "Deshacer todo"
  // restores them.
  const heading =
    view.active === 0
      ? view.changing
        ? t("El historial está cambiando ahora")
        : view.legacy
          ? gameFileKept(view)
            ? t("No hay puntos activos; el archivo de configuración del juego se restaura con el juego cerrado")
            : t("No hay puntos activos, pero quedan valores por restaurar")
          : t("No hay cambios activos")
      : view.active === 1
        ? t("1 punto de cambios activo")
        : t("{0} puntos de cambios activos", view.active);
  return (
    <section class="panel history">
      <header>
        <h2>{heading}</h2>
        <button
          type="button"
          class="btn btn-danger"
          disabled={!canUndo || undoing}
          onClick={() => setAsked({ kind: "all" })}
        >
          <Icon name="back" size={16} />
          {t("Deshacer todo")}
        </button>
      </header>
      {canGoBack(view) && (
        <p class="muted">
          {t("Volver a un punto deshace los cambios hechos después de él, del más nuevo al más viejo.")}
        </p>
      )}
      {heldByGame(view) && (
        <p class="notice">
          <LevelBadge level="warn" />{" "}
          {t(
            "El juego está abierto: los puntos que cambiaron su archivo de configuración, y los anteriores a ellos, solo se pueden deshacer con el juego cerrado.",
          )}
        </p>
      )}
      {undoing && <Progress label={t("Deshaciendo los cambios…")} />}
      {view.changing && !undoing && (
        <p class="notice">
          <LevelBadge level="info" />{" "}
          {t("Se está guardando un cambio en el historial. Deshacer se activa cuando termine.")}
        </p>
      )}
      {view.undoErrors.length > 0 && !undoing && (
        <div class="history-errors" role="alert">
          <h3>{t("Lo que no se pudo restaurar")}</h3>
          <ul>
            {view.undoErrors.map((error) => (
              <li key={error}>{error}</li>
            ))}
          </ul>
        </div>
      )}
      <ol class="history-points">
        {view.points.map((point) => (
          <PointCard
            key={point.id}
            point={point}
            current={view.current}
            undoes={undoneBy(view, point.id)}
            locked={undoing || view.changing}
            onBack={() => setAsked({ kind: "point", point })}
          />
        ))}
      </ol>
      {asked && (
        <ConfirmDialog
          title={asked.kind === "all" ? t("¿Deshacer todos los cambios?") : t("¿Volver a este punto?")}
          confirm={asked.kind === "all" ? t("Deshacer todo") : t("Volver a este punto")}
          danger
          onAnswer={answer}
        >
          <p>{confirmText(view, asked)}</p>
        </ConfirmDialog>
      )}
    </section>
  );
}
