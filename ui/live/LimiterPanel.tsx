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
// Until the verdict names who limits, it says why: too few frames yet, or frames that never carry the
// graphics card's busy time (of a game or of the app measured in its place), which more will not bring.
function unknownText(fps: FpsBlock): string {
  const timed = [fps.cpu_busy_ms, fps.cpu_wait_ms, fps.gpu_queue_ms].some((value) => typeof value === "number");
  return typeof fps.gpu_busy_ms !== "number" && timed
    ? t("Estos cuadros no traen el tiempo de trabajo de la tarjeta gráfica: no se puede saber qué limita los FPS.")
    : t("Hacen falta unos segundos de medición para saberlo.");
}

export function LimiterPanel({ fps, maxHz }: Props) {
  const b = fps.bottleneck?.who ? fps.bottleneck : undefined;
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
        <p class="muted">{unknownText(fps)}</p>
      )}
      {typeof maxHz === "number" && maxHz > 0 && (
        <CheckRow level="info" name={t("Frecuencia del monitor")} value={withUnit(maxHz, "Hz")} />
      )}
    </section>
  );
}
