import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import type { HardwareChange } from "./machine_types";

// What changed in the PC since the program last ran: a new card, a driver, a monitor taken away.
export function MachineChanges({ changes, checking }: { changes: readonly HardwareChange[]; checking: boolean }) {
  if (!checking && changes.length === 0) return null;
  return (
    <section class="panel" aria-label={t("Qué cambió en tu PC")}>
      <header>
        <h2>{t("Qué cambió en tu PC")}</h2>
      </header>
      {checking && <Progress label={t("Comparando tu PC con la última vez…")} />}
      {changes.length > 0 && (
        <table class="list">
          <thead>
            <tr>
              <th>{t("Pieza")}</th>
              <th>{t("Antes")}</th>
              <th>{t("Ahora")}</th>
            </tr>
          </thead>
          <tbody>
            {changes.map((change) => (
              <tr key={change.what}>
                <td>{change.what}</td>
                <td class="muted">{change.old}</td>
                <td>{change.new}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
