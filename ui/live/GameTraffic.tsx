import { useMemo } from "preact/hooks";
import { Chart } from "../shared/Chart";
import { isNumber, num } from "../shared/format";
import { t } from "../shared/words";
import type { NetTraffic } from "./net_types";

// A rate reads with a decimal only while it is small.
function kbps(value: number): string {
  return num(value, value < 10 ? 1 : 0);
}

function totalMb(value: unknown): string {
  return num(value, isNumber(value) && value < 10 ? 1 : 0);
}

// What the game receives and sends, in words, then its last minute; absent before the first second
// of traffic was counted.
export function GameTraffic({ traffic }: { traffic: NetTraffic | undefined }) {
  const down = traffic?.down ?? [];
  const up = traffic?.up ?? [];
  const x = useMemo(() => down.map((_, i) => i - down.length + 1), [down]);
  if (!traffic || !isNumber(traffic.down_kbps)) return null;
  const sent = traffic.up_kbps;
  const said = isNumber(sent)
    ? t(
        "El juego recibe {0} kbit/s y envía {1} kbit/s ({2} y {3} paquetes por segundo).",
        kbps(traffic.down_kbps),
        kbps(sent),
        num(traffic.pps_in),
        num(traffic.pps_out),
      )
    : t(
        num(traffic.pps_in) === "1"
          ? "El juego recibe {0} kbit/s ({1} paquete por segundo); no se pudo medir lo que envía."
          : "El juego recibe {0} kbit/s ({1} paquetes por segundo); no se pudo medir lo que envía.",
        kbps(traffic.down_kbps),
        num(traffic.pps_in),
      );
  // Without a measured upload its series holds only the zeros of what could not be seen. The unit
  // goes with the names: beside each figure of the axis it would not fit.
  const series = [{ label: t("Recibe (kbit/s)"), color: "#5AB4FF", values: down }];
  if (isNumber(sent)) series.push({ label: t("Envía (kbit/s)"), color: "#BDBDBD", values: up });
  return (
    <div class="net-game-traffic">
      <h3>{t("Tráfico del juego")}</h3>
      <p>{said}</p>
      <p class="muted">
        {t("{0} MB en total en los ratos medidos desde que se abrió el juego.", totalMb(traffic.total_mb))}
        {isNumber(sent) && traffic.up_src === "etw" && (
          <> {t("Lo que envía lo cuenta Windows, porque los paquetes que salen del juego no se ven aquí.")}</>
        )}
      </p>
      {down.length > 1 && (
        <Chart
          x={x}
          series={series}
          height={110}
          ariaLabel={t("Tráfico del juego, último minuto")}
          xFormat={(value) => (value === 0 ? t("ahora") : `${value} s`)}
        />
      )}
    </div>
  );
}
