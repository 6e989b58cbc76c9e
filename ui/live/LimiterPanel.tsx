import { CheckRow } from "../shared/CheckRow";
import { num, withUnit } from "../shared/format";
import { levelOf } from "../shared/level";
import type { FpsBlock, Num, Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";

interface Props {
  fps: FpsBlock;
  measure: Snapshot["measure"];
  maxHz: Num;
}

// What sets the frame rate now, and how the frames reach the screen.
export function LimiterPanel({ fps, measure, maxHz }: Props) {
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
      {fps.present_mode?.label && (
        <CheckRow
          level={levelOf(fps.present_mode.level)}
          name={t("Modo de presentación")}
          value={fps.present_mode.label}
        />
      )}
      {measure?.monitor && (
        <CheckRow level="info" name={t("Monitor")} value={measure.monitor} detail={measure.stats_gpu ?? undefined} />
      )}
      {typeof maxHz === "number" && maxHz > 0 && (
        <CheckRow level="info" name={t("Frecuencia del monitor")} value={withUnit(maxHz, "Hz")} />
      )}
      {(measure?.warns ?? []).map((warn) => (
        <CheckRow key={warn.text} level={levelOf(warn.level)} name={warn.text} />
      ))}
    </section>
  );
}
