import { useMemo } from "preact/hooks";
import { Chart } from "../shared/Chart";
import { num } from "../shared/format";
import type { FpsBlock } from "../shared/snapshot";
import { t } from "../shared/words";

// The frame times of the last seconds, moving with each poll; a flat line is smooth play.
export function FrameTimeGraph({ fps }: { fps: FpsBlock }) {
  const values = fps.ft_spark ?? [];
  const x = useMemo(() => values.map((_, i) => i), [values]);
  return (
    <section class="panel">
      <header>
        <h2>{t("Tiempo por cuadro, últimos segundos")}</h2>
        <span class="muted">
          {fps.stutters_min === 1
            ? t("1 tirón en el último minuto")
            : t("{0} tirones en el último minuto", num(fps.stutters_min))}
        </span>
      </header>
      <Chart
        x={x}
        series={[{ label: t("Tiempo por cuadro"), color: "#FFB627", values }]}
        height={200}
        ariaLabel={t("Gráfica del tiempo por cuadro")}
        yUnit="ms"
        xFormat={() => ""}
      />
    </section>
  );
}
