import { consentAsked, termsDate } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { t } from "../shared/words";

// Before its first change to the PC the program asks for the terms to be accepted; the dialog says
// what the action will change and that it can be undone.
export function TermsDialog() {
  const asked = consentAsked.value;
  if (!asked) return null;
  return (
    <ConfirmDialog title={t("Confirma los cambios")} confirm={t("Acepto y aplico")} onAnswer={asked.answer}>
      <p>
        {t("Esto va a cambiar:")} <strong>{asked.change}</strong>
      </p>
      <p>
        {t(
          "VQ Control guarda cada cambio en el historial y puede deshacerlo. No cambia nada con el juego abierto. Al aceptar confirmas los términos de uso del {0}.",
          termsDate,
        )}
      </p>
    </ConfirmDialog>
  );
}
