import { CheckRow } from "../shared/CheckRow";
import { num, withUnit } from "../shared/format";
import { levelOf } from "../shared/level";
import type { FpsBlock, Num } from "../shared/snapshot";
import { t } from "../shared/words";

interface Props {
  fps: FpsBlock;
  maxHz: Num;
}

// What sets the frame rate now, and the ceiling the monitor puts on it. How the frames reach the
// screen is the measured path's own panel.
export function LimiterPanel({ fps, maxHz }: Props) {
  const b = fps.bottleneck;
  return (
    <section class="panel">
      <header>
        <h2>{t("Qué limita los FPS")}</h2>
      </header>
      {b ? (
        <CheckRow
          level={levelOf(b.level)}
          badge={b.label}
          name={b.hint ?? ""}
          detail={t(
            "Tarjeta gráfica al {0} % · procesador al {1} % · la tarjeta sola daría {2} FPS, el procesador {3}",
            num(b.gpu_load),
            num(b.cpu_load),
            num(b.gpu_fps),
            num(b.cpu_fps),
          )}
        />
      ) : (
        <p class="muted">{t("Hace falta unos segundos de juego para saberlo.")}</p>
      )}
      {typeof maxHz === "number" && maxHz > 0 && (
        <CheckRow level="info" name={t("Frecuencia del monitor")} value={withUnit(maxHz, "Hz")} />
      )}
    </section>
  );
}
