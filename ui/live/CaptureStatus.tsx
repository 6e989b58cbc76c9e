import { useState } from "preact/hooks";
import { pollSoon } from "../frame/poller";
import { post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import type { Snapshot } from "../shared/snapshot";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";

interface Props {
  s: Snapshot;
  // The served game, or the program in front that is measured in its place.
  subject: "game" | "app";
}

// Something is measured but no frames arrive: the capture's own sentence says why, and the player can
// free the trace sessions of other tools that hold the frame counter.
export function CaptureStatus({ s, subject }: Props) {
  const [busy, setBusy] = useState(false);
  const noCounter = subject === "game" && s.game?.no_fps === true;
  const said = s.fps?.capture;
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
  // Without PresentMon no frames will come, nor would freeing the counter bring them.
  if (s.fps?.presentmon === false) {
    return (
      <div class="panel">
        <EmptyState icon="live" title={t("Sin PresentMon no se miden los FPS")}>
          {said && <p>{said}</p>}
          <p>{t("Mientras tanto VQ Control mide el procesador, la tarjeta gráfica y la red, sin cuadros.")}</p>
        </EmptyState>
      </div>
    );
  }
  if (noCounter) {
    return (
      <div class="panel">
        <EmptyState icon="live" title={t("Este juego no da contador de FPS")}>
          <p>{said || t("Para este juego VQ Control mide el procesador, la tarjeta gráfica y la red, sin cuadros.")}</p>
        </EmptyState>
      </div>
    );
  }
  return (
    <div class="panel">
      <EmptyState
        icon="live"
        title={subject === "game" ? t("Todavía no llegan los FPS") : t("Todavía no llegan los cuadros de la app")}
      >
        {said && <p>{said}</p>}
        {s.admin === false ? (
          <p>
            {t(
              "Sin permisos de administrador no se pueden leer los FPS. Cierra VQ Control con «Salir de VQ Control» y ábrelo de nuevo aceptando el aviso de Windows.",
            )}
          </p>
        ) : (
          <p>
            {subject === "game"
              ? t(
                  "Entra a una partida o al campo de práctica. Si otro programa de FPS o de grabación tiene ocupado el contador, libéralo:",
                )
              : t("Si otro programa de FPS o de grabación tiene ocupado el contador, libéralo:")}
          </p>
        )}
        <button type="button" class="btn btn-primary" disabled={busy} onClick={free}>
          {busy ? t("Liberando…") : t("Liberar ahora")}
        </button>
      </EmptyState>
    </div>
  );
}
