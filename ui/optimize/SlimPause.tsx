import { post } from "../shared/api";
import { Switch } from "../shared/Switch";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import type { SlimStatus } from "./slim_view";

// Pausing background services and closing apps while the game runs; all put back when it closes.
export function SlimPause({ status, onChanged }: { status: SlimStatus; onChanged: (next: SlimStatus) => void }) {
  const change = async (body: Record<string, unknown>, next: Partial<SlimStatus>) => {
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/slim/pause", body);
    // Not saved (the client says so in red) it still holds until VQ Control closes.
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    if (reply.kind === "ok" || reply.kind === "failed") onChanged({ ...status, ...next });
  };
  const pausable = (status.pausable ?? []).filter((service) => service.exists);
  const paused = status.paused_now ?? [];
  return (
    <section class="panel">
      <header>
        <h2>{t("Mientras juegas")}</h2>
      </header>
      {paused.length > 0 && (
        <p class="headline-text">{t("En pausa ahora: {0}. Vuelven al cerrar el juego.", paused.join(", "))}</p>
      )}
      <Switch
        label={t("Pausar servicios mientras juegas")}
        hint={t("Actualizaciones, indexado y telemetría se detienen al abrir el juego y vuelven al cerrarlo.")}
        checked={status.pause_on !== false}
        onChange={(on) => void change({ on }, { pause_on: on })}
      />
      <Switch
        label={t("Cerrar apps mientras juegas")}
        hint={t("Se vuelven a abrir al cerrar el juego.")}
        checked={status.close_on !== false}
        onChange={(on) => void change({ close_on: on }, { close_on: on })}
      />
      {/* The mode says what closing apps closes: with that switched off it does nothing. */}
      <Switch
        label={t("Modo agresivo")}
        hint={
          status.close_on === false
            ? t("Solo actúa con «Cerrar apps mientras juegas» activado.")
            : t("Cierra todo lo que no sea crítico de Windows, el juego, la Suite VQ ni esté en tus Exclusiones.")
        }
        disabled={status.close_on === false}
        checked={status.pause_mode === "aggressive"}
        onChange={(on) =>
          void change({ mode: on ? "aggressive" : "standard" }, { pause_mode: on ? "aggressive" : "standard" })
        }
      />
      {pausable.length > 0 && (
        <details class="slim-pausable">
          <summary>{t("Servicios que se pausan ({0})", pausable.length)}</summary>
          {pausable.map((service) => (
            <div key={service.tech} class="check">
              <div class="check-name">{service.name}</div>
              <div class="check-detail">
                {service.desc}
                {service.disabled && <span class="muted"> · {t("ya deshabilitado")}</span>}
              </div>
            </div>
          ))}
        </details>
      )}
    </section>
  );
}
