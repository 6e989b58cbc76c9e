import { useEffect, useRef, useState } from "preact/hooks";
import { shown } from "../optimize/checks_view";
import { settledRun } from "../optimize/plan_view";
import { post } from "../shared/api";
import { FindingCard } from "../shared/FindingCard";
import type { Scalar } from "../shared/format";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { afterChange } from "./home_data";
import type { ActionReply, HomeNotice } from "./home_types";

export const noticeId = (notice: HomeNotice) => `${notice.kind}:${String(notice.key)}`;

interface NoticesProps {
  notices: HomeNotice[];
  // The notices closed on this visit, by `noticeId`.
  closed: string[];
  onClosed: (closed: string[]) => void;
}

// A new graphics driver or a game update: what to do before playing, until the player closes it.
export function HomeNotices({ notices, closed, onClosed }: NoticesProps) {
  const open = notices.filter((notice) => !closed.includes(noticeId(notice)));
  if (open.length === 0) return null;
  const dismiss = async (notice: HomeNotice) => {
    const reply = await post<{ ok?: boolean }>(
      "/api/home/dismiss",
      { kind: notice.kind, key: notice.key },
      { failure: t("No se pudo cerrar el aviso.") },
    );
    // Closed also when it could not be saved (the client says so in red): it is back only after a restart.
    if (reply.kind === "ok" || reply.kind === "failed") onClosed([...closed, noticeId(notice)]);
    else toast(t("No se pudo cerrar el aviso."), "bad");
  };
  return (
    <div class="home-notices">
      {open.map((notice) => (
        <FindingCard key={noticeId(notice)} level="info" title={notice.title ?? ""}>
          <p>{notice.text}</p>
          <div class="row">
            <button type="button" class="btn btn-small" onClick={() => void dismiss(notice)}>
              {t("Entendido")}
            </button>
          </div>
        </FindingCard>
      ))}
    </div>
  );
}

interface ChangedProps {
  changed: { id?: string; name?: string; value?: Scalar }[];
  gameRunning: boolean;
  // A new driver's notice is open and sends the player here, so the card says so also when nothing changed.
  asked?: boolean;
  // The rows predate a new driver or game version: what changed is told once this run's analysis ends.
  rechecking?: boolean;
  optimizedAt?: string | null;
}

// Settings that were in order after the last optimisation and are not any more, usually because a
// game patch or a driver put them back; one button writes them again.
export function HomeChanged({ changed, gameRunning, asked = false, rechecking = false, optimizedAt }: ChangedProps) {
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<ActionReply | null>(null);
  const alive = useRef(true);
  // The program's record of the re-apply: one under way keeps the button off until it ends, and one
  // that ended while the player was elsewhere shows what it wrote again and what failed.
  const settle = async (): Promise<boolean> => {
    const { waited, ended } = await settledRun(
      "reapply",
      () => alive.current,
      () => setBusy(true),
    );
    if (!alive.current) return false;
    if (waited) setBusy(false);
    if (!ended) return false;
    setResult(ended);
    if (waited) afterChange();
    return true;
  };
  useEffect(() => {
    alive.current = true;
    void settle();
    return () => {
      alive.current = false;
    };
  }, []);
  if (changed.length === 0 && !result) {
    if (!asked && !(rechecking && optimizedAt)) return null;
    return (
      <FindingCard level={rechecking && optimizedAt ? "info" : "good"} title={t("Desde la última vez cambiaron")}>
        <p>
          {rechecking && optimizedAt
            ? t(
                "Se están comprobando de nuevo los ajustes de la última optimización: al terminar el análisis verás aquí si alguno cambió.",
              )
            : optimizedAt
              ? t("Nada: los ajustes de la última optimización siguen en su sitio.")
              : t("Nada que vigilar todavía: aún no has optimizado esta PC.")}
        </p>
      </FindingCard>
    );
  }
  const reapply = async () => {
    setBusy(true);
    setResult(null);
    const reply = await post<ActionReply>(
      "/api/optimize/reapply_changed",
      {},
      // The card tells what was written again and what failed.
      { change: t("Volver a aplicar los ajustes que cambiaron desde la última optimización"), ownFailure: true },
    );
    if (!alive.current) return;
    setBusy(false);
    if (reply.kind === "ok" || reply.kind === "failed") {
      // What the program kept of the last re-apply: this one, or the one already under way once it ends.
      // A re-apply refused because another change runs keeps the list, and says why.
      if (!(await settle()) && reply.data.msg) toast(reply.data.msg, "warn");
      afterChange();
    } else if (reply.kind === "pending") {
      toast(t("Esta versión de VQ Control todavía no puede reaplicarlos: usa Optimizar."), "warn");
    } else if (reply.kind === "lost") {
      toast(t("VQ Control no respondió."), "bad");
    }
  };
  const done = Array.isArray(result?.done) ? result.done : [];
  const errors = Array.isArray(result?.errors) ? result.errors : [];
  return (
    <FindingCard
      level={result ? (result.ok === false || errors.length > 0 ? "bad" : "good") : "warn"}
      // The driver notice sends the player to this card by its title.
      title={result ? (result.msg ?? "") : t("Desde la última vez cambiaron")}
    >
      {!result && (
        <>
          <p>
            {changed.length === 1
              ? t("Un ajuste que quedó bien en la última optimización ya no lo está")
              : t("{0} ajustes que quedaron bien en la última optimización ya no lo están", changed.length)}
            {t("; suele pasar tras un parche del juego o un driver nuevo:")}
          </p>
          <ul class="home-changed">
            {changed.map((item) => (
              <li key={item.id}>
                <strong>{item.name ?? item.id}</strong>: {shown(item.value)}
              </li>
            ))}
          </ul>
          <div class="row">
            <button type="button" class="btn btn-primary" disabled={busy || gameRunning} onClick={() => void reapply()}>
              {busy ? t("Reaplicando…") : t("Reaplicar ajustes")}
            </button>
            {gameRunning && <span class="muted">{t("Cierra el juego antes: con él abierto no se cambia nada.")}</span>}
          </div>
        </>
      )}
      {result && (done.length > 0 || errors.length > 0) && (
        <ul class="home-changed">
          {done.map((text) => (
            <li key={text}>✓ {text}</li>
          ))}
          {errors.map((text) => (
            <li key={text} class="home-error">
              ✕ {text}
            </li>
          ))}
        </ul>
      )}
      {result?.reboot === true && <p>{t("Reinicia la PC para que todo tome efecto.")}</p>}
    </FindingCard>
  );
}
