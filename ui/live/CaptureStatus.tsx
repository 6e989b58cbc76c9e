import { useState } from "preact/hooks";
import { pollSoon } from "../frame/poller";
import { post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import type { Snapshot } from "../shared/snapshot";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";

// The game runs but no frames arrive: the capture's own status says why, and the player can free the
// trace sessions of other tools that hold the frame counter.
export function CaptureStatus({ s }: { s: Snapshot }) {
  const [busy, setBusy] = useState(false);
  const noCounter = s.game?.no_fps === true;
  const free = async () => {
    setBusy(true);
    const reply = await post<{ msg?: string; done?: string[]; failed?: string[] }>("/api/pm/free");
    setBusy(false);
    if (reply.kind === "ok") {
      // A session Windows would not let close may still hold the frame counter.
      const level = reply.data.failed?.length ? "warn" : reply.data.done?.length ? "good" : "info";
      toast(reply.data.msg ?? "", level);
      pollSoon();
    }
  };
  return (
    <div class="panel">
      <EmptyState
        icon="live"
        title={noCounter ? t("Este juego no da contador de FPS") : t("Todavía no llegan los FPS")}
      >
        {noCounter ? (
          <p>{t("Para este juego VQ Control mide el procesador, la tarjeta gráfica y la red, sin cuadros.")}</p>
        ) : (
          <>
            {s.fps?.capture && <p>{s.fps.capture}</p>}
            {s.admin === false ? (
              <p>
                {t(
                  "Sin permisos de administrador no se pueden leer los FPS. Cierra VQ Control desde la bandeja y ábrelo de nuevo aceptando el aviso de Windows.",
                )}
              </p>
            ) : (
              <p>
                {t(
                  "Entra a una partida o al campo de práctica. Si otro programa de FPS o de grabación tiene ocupado el contador, libéralo:",
                )}
              </p>
            )}
            <button type="button" class="btn btn-primary" disabled={busy} onClick={free}>
              {busy ? t("Liberando…") : t("Liberar ahora")}
            </button>
          </>
        )}
      </EmptyState>
    </div>
  );
}
