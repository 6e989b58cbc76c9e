import { connection } from "../shared/api";
import { t } from "../shared/words";

// The program is the page's server: when it is gone or was started again, the page says so.
export function ConnectionBanner() {
  if (connection.value === "ok") return null;
  const restarted = connection.value === "restarted";
  return (
    <div class="banner panel lv-bad" role="alert">
      <strong>{restarted ? t("VQ Control se reinició.") : t("Se perdió la conexión con VQ Control.")}</strong>
      <span class="muted">
        {restarted
          ? t("Recarga la ventana para seguir.")
          : t("¿Se cerró el programa? Ábrelo de nuevo; esta ventana vuelve a conectarse sola.")}
      </span>
      {restarted && (
        <button type="button" class="btn btn-primary" onClick={() => location.reload()}>
          {t("Recargar")}
        </button>
      )}
    </div>
  );
}
