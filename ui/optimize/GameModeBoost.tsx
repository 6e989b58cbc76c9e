import { useEffect, useState } from "preact/hooks";
import { get, post, stateIn } from "../shared/api";
import { Switch } from "../shared/Switch";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";

export interface BoostStatus {
  timer?: boolean;
  timer_active?: boolean;
  standby?: boolean;
  standby_mode?: string;
  purges?: number;
  freed_mb?: number;
  ok?: boolean;
  msg?: string;
}

const modes: { id: string; label: string }[] = [
  { id: "start", label: "Al empezar la partida" },
  { id: "15m", label: "Al empezar y cada 15 min" },
  { id: "45m", label: "Al empezar y cada 45 min" },
];

const refreshMs = 5000;

// Live boost: Windows' timer at 0.5 ms and the standby memory emptied while the game runs.
export function GameModeBoost() {
  const [status, setStatus] = useState<BoostStatus | null>(null);
  const [purging, setPurging] = useState(false);
  // Read again now and then: the timer turns on when the game starts and the purges count up in play.
  useEffect(() => {
    let alive = true;
    const read = () => {
      if (document.hidden) return;
      void get<BoostStatus>("/api/liveboost").then((reply) => {
        if (alive && reply.kind === "ok") setStatus(reply.data);
      });
    };
    read();
    const timer = setInterval(read, refreshMs);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, []);
  if (!status) return null;

  const save = async (body: Record<string, unknown>) => {
    const reply = await post<BoostStatus>("/api/liveboost", body);
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    const next = stateIn(reply, "standby");
    if (next) setStatus(next);
  };
  const purge = async () => {
    setPurging(true);
    const reply = await post<BoostStatus>("/api/liveboost/purge");
    setPurging(false);
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    else if (reply.kind !== "failed") return;
    const latest = await get<BoostStatus>("/api/liveboost");
    if (latest.kind === "ok") setStatus(latest.data);
  };

  return (
    <section class="panel">
      <header>
        <h2>{t("Rendimiento en vivo")}</h2>
      </header>
      <Switch
        label={t("Reloj de Windows a 0,5 ms mientras juegas")}
        hint={
          status.timer_active
            ? t("Activo ahora: el juego recibe su turno con más precisión.")
            : t("Da al juego turnos más precisos; vuelve a su valor al cerrarlo.")
        }
        checked={status.timer === true}
        onChange={(timer) => save({ timer })}
      />
      <Switch
        label={t("Limpiar la memoria en espera")}
        hint={t("Solo cuando queda poca memoria libre y Windows guarda mucha en espera.")}
        checked={status.standby === true}
        onChange={(standby) => save({ standby })}
      />
      <div class="row">
        <label class="field">
          {t("Cuándo")}
          <select
            value={status.standby_mode ?? "start"}
            disabled={status.standby !== true}
            onChange={(event) => save({ standby_mode: (event.currentTarget as HTMLSelectElement).value })}
          >
            {modes.map((mode) => (
              <option key={mode.id} value={mode.id}>
                {t(mode.label)}
              </option>
            ))}
          </select>
        </label>
        <button type="button" class="btn" disabled={purging} onClick={() => void purge()}>
          {purging ? t("Limpiando…") : t("Limpiar ahora")}
        </button>
      </div>
      {(status.purges ?? 0) > 0 && (
        <p class="muted">
          {t("Limpiezas en esta sesión: {0} ({1} MB liberados)", status.purges ?? 0, status.freed_mb ?? 0)}
        </p>
      )}
    </section>
  );
}
