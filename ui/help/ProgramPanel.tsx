import { useEffect } from "preact/hooks";
import { Progress } from "../shared/Progress";
import { Switch } from "../shared/Switch";
import { t } from "../shared/words";
import {
  changeStartup,
  readFailed,
  reading,
  readStartup,
  readVersion,
  startup,
  switchingTo,
  tray,
  version,
} from "./program_state";

export type { StartupState } from "./program_state";

function ReadFailed({ text }: { text: string }) {
  return (
    <div class="program-startup-failed">
      <p>{text}</p>
      <button type="button" class="btn" disabled={reading.value} onClick={() => void readStartup()}>
        {t("Reintentar")}
      </button>
    </div>
  );
}

function StartupSwitch() {
  const current = startup.value;
  const wanted = switchingTo.value;
  if (current === null) {
    if (!readFailed.value) return <Progress label={t("Leyendo si VQ Control se abre con Windows…")} />;
    return <ReadFailed text={t("No se pudo leer si VQ Control se abre con Windows.")} />;
  }
  const hint =
    wanted === null
      ? tray.value
        ? t("Se queda en la bandeja del sistema, sin ventana, unos segundos después de iniciar sesión.")
        : t("Se abre sin ventana unos segundos después de iniciar sesión.")
      : wanted
        ? t("Activando el inicio con Windows…")
        : t("Quitando el inicio con Windows…");
  return (
    <>
      <Switch
        label={t("Abrir VQ Control al iniciar Windows")}
        hint={hint}
        checked={current.enabled === true}
        disabled={wanted !== null}
        onChange={(on) => void changeStartup(on)}
      />
      {/* The tray menu may have changed it since: the switch shows only what the last good read found. */}
      {readFailed.value && wanted === null && (
        <ReadFailed
          text={t(
            "No se pudo volver a leer si VQ Control se abre con Windows: el interruptor muestra lo último leído.",
          )}
        />
      )}
    </>
  );
}

// The program itself: its version, and whether it starts with Windows (into the tray, without its
// window).
export function ProgramPanel() {
  // Asked again each time the panel is opened, and when the player comes back to the window: the tray
  // menu changes the same setting.
  useEffect(() => {
    const look = () => {
      if (switchingTo.value === null && !document.hidden) void readStartup();
    };
    look();
    void readVersion();
    window.addEventListener("focus", look);
    document.addEventListener("visibilitychange", look);
    return () => {
      window.removeEventListener("focus", look);
      document.removeEventListener("visibilitychange", look);
    };
  }, []);
  return (
    <section class="panel">
      <header>
        <h2>VQ Control</h2>
        {version.value && <span class="muted">{t("Versión {0}", version.value)}</span>}
      </header>
      <StartupSwitch />
      <p class="muted">
        {tray.value
          ? t(
              "Para cerrar VQ Control del todo, usa «Salir de VQ Control» abajo a la izquierda o el menú del icono de la bandeja.",
            )
          : t("Para cerrar VQ Control del todo, usa «Salir de VQ Control» abajo a la izquierda.")}
      </p>
    </section>
  );
}
