import { isNumber, num } from "../shared/format";
import { StatTile } from "../shared/StatTile";
import type { FpsBlock } from "../shared/snapshot";
import { t } from "../shared/words";
import { lagChainParts } from "./lag_chain";

// The four figures a player looks at, in large type, and what the input lag is made of.
export function FrameFigures({ fps }: { fps: FpsBlock }) {
  const lag = fps.input_lag?.value ?? fps.pc_latency?.value;
  const lagHint = fps.input_lag?.value !== undefined ? t("de punta a punta") : (fps.pc_latency?.src_label ?? "");
  const parts = lagChainParts(fps.input_lag);
  return (
    <>
      <div class="grid cols-4">
        <StatTile
          big
          label={t("FPS")}
          value={num(fps.now)}
          hint={
            isNumber(fps.real)
              ? t("{0} reales · {1} % generados", num(fps.real), num(fps.gen_share))
              : t("media de 10 s: {0}", num(fps.avg10))
          }
        />
        <StatTile big label={t("1 % bajos")} value={num(fps.low1)} hint={t("0,1 % bajos: {0}", num(fps.low01))} />
        <StatTile
          big
          label={t("Tiempo por cuadro")}
          value={num(fps.ft_now, 1)}
          unit="ms"
          hint={t("mediana: {0} ms", num(fps.ft_med, 1))}
        />
        <StatTile big label={t("Input lag")} value={num(lag)} unit="ms" hint={lagHint} />
      </div>
      {parts.length > 0 && (
        <dl class="facts lag-chain" aria-label={t("De qué se compone el input lag")}>
          {parts.map((part) => (
            <div key={part.name}>
              <dt>{part.name}</dt>
              <dd>
                <span class="figures">{part.value}</span>
                {part.note && <span class="muted"> · {part.note}</span>}
              </dd>
            </div>
          ))}
        </dl>
      )}
    </>
  );
}
