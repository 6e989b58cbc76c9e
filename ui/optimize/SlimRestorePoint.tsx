import { useEffect, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { LevelBadge } from "../shared/LevelBadge";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { SlimReadFailed } from "./SlimReadFailed";

export interface RestorePointView {
  running: boolean;
  last: { when: string; desc: string } | null;
  age_min: number | null;
  recent: boolean;
  msg: string;
  // The program is still reading the newest point: nothing above is known yet.
  pending?: boolean;
  // Whether the last finished creation made its point; null before one ends.
  created?: boolean | null;
  // Why Windows could not list its points; empty when it did.
  read_error?: string;
}

const pollMs = 3000;
const readPollMs = 1000;

// A Windows restore point before optimising, and how old the newest one is.
export function SlimRestorePoint() {
  const [view, setView] = useState<RestorePointView | null>(null);
  // Raised after a creation starts, so that its progress is followed from then on.
  const [round, setRound] = useState(0);
  // The last read got no answer: told with a way to read again, in place of a wait that never ends.
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    let alive = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const load = async () => {
      const reply = await get<RestorePointView>("/api/restorepoint");
      if (!alive) return;
      if (reply.kind !== "ok") {
        setFailed(true);
        return;
      }
      setFailed(false);
      if (reply.data.pending) {
        timer = setTimeout(() => void load(), readPollMs);
        return;
      }
      setView((before) => {
        // Told by how the creation went: an older point that is recent does not make a failure good.
        if (before?.running && !reply.data.running && reply.data.msg)
          toast(reply.data.msg, reply.data.created === true ? "good" : "bad");
        return reply.data;
      });
      // Only a creation in progress is followed.
      if (reply.data.running) timer = setTimeout(() => void load(), pollMs);
    };
    void load();
    return () => {
      alive = false;
      clearTimeout(timer);
    };
  }, [round]);
  const create = async () => {
    const reply = await post<{ msg?: string }>("/api/restorepoint");
    if (reply.kind !== "ok") return;
    toast(reply.data.msg ?? "", "info");
    setRound((n) => n + 1);
  };
  return (
    <section class="panel">
      <header>
        <h2>{t("Punto de restauración")}</h2>
      </header>
      {failed && (
        <SlimReadFailed
          text={t("No se pudo leer el punto de restauración.")}
          onRetry={() => {
            setFailed(false);
            setRound((n) => n + 1);
          }}
        />
      )}
      {!view && !failed && <Progress label={t("Buscando el último punto de restauración…")} />}
      {view && (
        <>
          <p class="headline-text">
            {view.last ? (
              <>
                <LevelBadge level={view.recent ? "good" : "warn"} label={view.recent ? t("Reciente") : t("Antiguo")} />{" "}
                {t("El último es del {0} ({1}).", view.last.when, view.last.desc)}
              </>
            ) : view.read_error ? (
              <>
                <LevelBadge level="warn" label={t("Sin datos")} />{" "}
                {t("Windows no dijo qué puntos de restauración tiene esta PC ({0}).", view.read_error)}
              </>
            ) : (
              t("Esta PC no tiene puntos de restauración. Crea uno antes de optimizar.")
            )}
          </p>
          {view.running ? (
            !failed && (
              <Progress
                label={t("Creando el punto de restauración…")}
                detail={t("Tarda de 20 segundos a un par de minutos.")}
              />
            )
          ) : (
            <>
              {view.msg && <p class={view.created === false ? "restore-failed" : "muted"}>{view.msg}</p>}
              <button type="button" class="btn btn-primary" onClick={() => void create()}>
                {t("Crear punto de restauración")}
              </button>
            </>
          )}
        </>
      )}
    </section>
  );
}
