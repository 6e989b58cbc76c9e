import { signal } from "@preact/signals";
import { useEffect, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { isNumber } from "../shared/format";
import { Icon } from "../shared/Icon";
import type { Snapshot } from "../shared/snapshot";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { snapshot } from "./poller";

// The program's version, and whether its tray icon shows: it does not with --no-tray, nor when the
// configuration turns it off.
export interface VersionReply {
  version?: string;
  tray?: boolean;
}

// Set once the program said it is ending: the window then says so instead of waiting for it.
export const programEnded = signal(false);

// What the quit takes away besides the measuring: the tray icon and the overlay, each only while there.
function quitSentence(tray: boolean, s: Snapshot): string {
  const overlay = s.overlay?.on === true;
  if (tray && overlay)
    return t("Se cierra del todo, también el icono de la bandeja y el overlay, y deja de medir el juego.");
  if (tray) return t("Se cierra del todo, también el icono de la bandeja, y deja de medir el juego.");
  if (overlay) return t("Se cierra del todo, también el overlay, y deja de medir el juego.");
  return t("Se cierra del todo y deja de medir el juego.");
}

// A recording that runs is saved as its stop would save it; one still counting down keeps nothing.
function recordingSentence(s: Snapshot): string | null {
  if (s.rec?.recording !== true) return null;
  if (isNumber(s.rec.waiting) && s.rec.waiting > 0) return t("La grabación que espera para empezar se cancela.");
  return t("La grabación en curso se guarda antes de cerrar.");
}

// Ends the whole program, tray icon and overlay included, after asking. What the exit puts back is
// only what was changed for the time of play; the tray is named only while there is one.
export function QuitButton() {
  const [asking, setAsking] = useState(false);
  // Unknown until the program answers: asked when the window opens, so the dialog rarely waits for it.
  const [tray, setTray] = useState<boolean | null>(null);
  useEffect(() => {
    let alive = true;
    void get<VersionReply>("/api/version").then((reply) => {
      if (alive && reply.kind === "ok") setTray(reply.data.tray === true);
    });
    return () => {
      alive = false;
    };
  }, [asking]);
  const s = snapshot.value;
  const recording = recordingSentence(s);
  const quit = async () => {
    const reply = await post<{ ok?: boolean }>("/api/quit");
    if (reply.kind === "ok") programEnded.value = true;
    else if (reply.kind !== "failed") toast(t("VQ Control no respondió."), "bad");
  };
  return (
    <>
      <button type="button" class="btn btn-small btn-ghost nav-quit" onClick={() => setAsking(true)}>
        <Icon name="close" size={14} /> {t("Salir de VQ Control")}
      </button>
      {asking && (
        <ConfirmDialog
          title={t("¿Salir de VQ Control?")}
          confirm={t("Salir")}
          onAnswer={(yes) => {
            setAsking(false);
            if (yes) void quit();
          }}
        >
          {tray !== null && <p>{quitSentence(tray, s)}</p>}
          {recording && <p>{recording}</p>}
          <p>
            {t(
              "Lo que se cambia solo mientras juegas vuelve a como estaba: el reloj de Windows, las afinidades del streaming, las apps frenadas o cerradas, las notificaciones silenciadas y los servicios en pausa. Lo demás que cambiaste en Optimizar se queda como está.",
            )}
          </p>
        </ConfirmDialog>
      )}
    </>
  );
}

export function ProgramEnded() {
  return (
    <div class="ended" role="alert">
      <img src="/img/emblema_96.webp" alt="" />
      <h1>{t("VQ Control se cerró")}</h1>
      <p class="muted">{t("Puedes cerrar esta ventana. Para volver, abre VQ Control desde su acceso directo.")}</p>
    </div>
  );
}
