import { useEffect, useState } from "preact/hooks";
import type { VersionReply } from "../frame/QuitButton";
import { get, post, stateIn } from "../shared/api";
import { Progress } from "../shared/Progress";
import { Switch } from "../shared/Switch";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";

export interface StartupState {
  enabled?: boolean | null;
  ok?: boolean;
  msg?: string;
}

// The program itself: its version, and whether it starts with Windows (into the tray, without its
// window).
export function ProgramPanel() {
  const [startup, setStartup] = useState<StartupState | null>(null);
  const [version, setVersion] = useState("");
  const [tray, setTray] = useState(false);
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    void get<StartupState>("/api/autostart").then((reply) => reply.kind === "ok" && setStartup(reply.data));
    void get<VersionReply>("/api/version").then((reply) => {
      if (reply.kind !== "ok") return;
      setVersion(reply.data.version ?? "");
      setTray(reply.data.tray === true);
    });
  }, []);
  const change = async (on: boolean) => {
    setBusy(true);
    const reply = await post<StartupState>("/api/autostart", { on });
    setBusy(false);
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    // A switch that failed still says where the startup task stands.
    const next = stateIn(reply, "enabled");
    if (next) setStartup({ enabled: next.enabled === true });
  };
  return (
    <section class="panel">
      <header>
        <h2>VQ Control</h2>
        {version && <span class="muted">{t("Versión {0}", version)}</span>}
      </header>
      {startup === null ? (
        <Progress label={t("Leyendo si VQ Control se abre con Windows…")} />
      ) : (
        <Switch
          label={t("Abrir VQ Control al iniciar Windows")}
          hint={t("Se queda en la bandeja del sistema, sin ventana, unos segundos después de iniciar sesión.")}
          checked={startup.enabled === true}
          disabled={busy}
          onChange={(on) => void change(on)}
        />
      )}
      <p class="muted">
        {tray
          ? t(
              "Para cerrar VQ Control del todo, usa «Salir de VQ Control» abajo a la izquierda o el menú del icono de la bandeja.",
            )
          : t("Para cerrar VQ Control del todo, usa «Salir de VQ Control» abajo a la izquierda.")}
      </p>
    </section>
  );
}
