import { consentAsked, termsDate } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { t } from "../shared/words";
import { type Keeping, keepingOf } from "./terms_promise";

// What the dialog says of the action's way back, true of that action.
const promises: Record<Keeping, string> = {
  history: "VQ Control guarda cada cambio en el historial y puede deshacerlo. No cambia nada con el juego abierto.",
  deleted:
    "La limpieza borra los archivos elegidos para siempre: no queda en el historial y no se puede deshacer. Se hace también con el juego abierto; lo que esté en uso se queda.",
  keys: "Solo se envía esa combinación de teclas a la NVIDIA App: no queda en el historial. Para volver atrás, envíala otra vez.",
};

// Before its first change to the PC the program asks for the terms to be accepted; the dialog says
// what the action will change and what of it can be undone.
export function TermsDialog() {
  const asked = consentAsked.value;
  if (!asked) return null;
  return (
    <ConfirmDialog title={t("Confirma los cambios")} confirm={t("Acepto y aplico")} onAnswer={asked.answer}>
      <p>
        {t("Esto va a cambiar:")} <strong>{asked.change}</strong>
      </p>
      <p>
        {t(promises[keepingOf(asked.path, asked.body)])}{" "}
        {t("Al aceptar confirmas los términos de uso del {0}.", termsDate)}
      </p>
    </ConfirmDialog>
  );
}
