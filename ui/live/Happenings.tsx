import { CheckRow } from "../shared/CheckRow";
import { duration, num } from "../shared/format";
import { levelOf } from "../shared/level";
import type { Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";

// What the program noticed: its alerts, the recent events and why the game stuttered.
export function Happenings({ s }: { s: Snapshot }) {
  const alerts = s.alerts ?? [];
  const events = s.events ?? [];
  const causes = s.stutter_causes?.list ?? [];
  return (
    <section class="panel">
      <header>
        <h2>{t("Avisos y tirones")}</h2>
      </header>
      {alerts.map((alert, i) => (
        <CheckRow key={`a${i}`} level={levelOf(alert.level)} name={alert.text ?? ""} />
      ))}
      {causes.length > 0 && (
        <>
          <h3>{t("Por qué hubo tirones")}</h3>
          {causes.map((cause) => (
            <CheckRow
              key={cause.key}
              level="warn"
              badge={cause.n === 1 ? t("1 vez") : t("{0} veces", num(cause.n))}
              name={cause.cause ?? ""}
              detail={cause.tip}
            />
          ))}
        </>
      )}
      <h3>{t("Lo último que pasó")}</h3>
      {events.length === 0 ? (
        <p class="muted">{t("Nada fuera de lo normal por ahora.")}</p>
      ) : (
        events.map((event, i) => (
          <CheckRow
            key={`e${i}`}
            level={levelOf(event.level)}
            name={event.text ?? ""}
            value={typeof event.ago === "number" ? t("hace {0}", duration(event.ago)) : undefined}
          />
        ))
      )}
    </section>
  );
}
