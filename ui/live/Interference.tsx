import { CheckRow } from "../shared/CheckRow";
import { levelOf } from "../shared/level";
import type { Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";

// What on the PC gets in the way of the game, and the maker's programs that run beside it.
export function Interference({ s }: { s: Snapshot }) {
  const items = s.interf?.items ?? [];
  const suite = s.interf?.suite ?? [];
  return (
    <section class="panel">
      <header>
        <h2>{t("Qué afecta al rendimiento")}</h2>
      </header>
      {items.length === 0 ? (
        <CheckRow level="good" name={t("Nada en el equipo le quita rendimiento al juego ahora.")} />
      ) : (
        items.map((item, i) => (
          <CheckRow
            key={`${item.app}${i}`}
            level={levelOf(item.level)}
            badge={item.short}
            name={item.app || item.text || ""}
            detail={[item.app ? item.text : "", item.advice].filter(Boolean).join(" ")}
          />
        ))
      )}
      {suite.length > 0 && (
        <>
          <h3>{t("Programas del fabricante abiertos")}</h3>
          {suite.map((item, i) => (
            <CheckRow
              key={`s${i}`}
              level={levelOf(item.level)}
              badge={item.short}
              name={item.app ?? ""}
              detail={item.text}
            />
          ))}
        </>
      )}
    </section>
  );
}
