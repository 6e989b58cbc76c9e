import { CheckRow } from "../shared/CheckRow";
import { num } from "../shared/format";
import { levelOf } from "../shared/level";
import { t } from "../shared/words";
import type { DeepScan } from "./capture";
import { presetLines } from "./capture_context";

// The deep scan: what set the frame rate, where the stutters came from, and the DLSS preset.
export function DeepScanView({ deep, ft }: { deep: DeepScan | null | undefined; ft?: readonly (number | null)[] }) {
  if (!deep) return null;
  const bound = deep.bound;
  const stutter = deep.stutter;
  return (
    <section class="panel">
      <header>
        <h2>{t("Análisis a fondo")}</h2>
      </header>
      <div class="grid cols-2">
        <div>
          <h3>{t("Qué marcó los FPS")}</h3>
          {bound?.ok ? (
            <>
              <p class="deep-title">{bound.title}</p>
              {bound.summary && <p class="muted">{bound.summary}</p>}
              <div class="shares" role="img" aria-label={t("Reparto de los cuadros")}>
                <Share label={t("Tarjeta gráfica")} value={bound.gpu_pct} color="#5AB4FF" />
                <Share label={t("Procesador")} value={bound.cpu_pct} color="#FFB627" />
                <Share label={t("Esperando")} value={bound.wait_pct} color="#BDBDBD" />
              </div>
              <ul>
                {(bound.causes ?? []).map((c) => (
                  <li key={c}>{c}</li>
                ))}
              </ul>
            </>
          ) : (
            <p class="muted">{bound?.why ?? t("La captura no trae los tiempos de procesador y tarjeta.")}</p>
          )}
        </div>
        <div>
          <h3>{t("De dónde salieron los tirones")}</h3>
          {stutter ? (
            <>
              <CheckRow
                level={levelOf(stutter.level)}
                name={stutter.events === 1 ? t("1 tirón") : t("{0} tirones", num(stutter.events))}
                value={t("{0} por minuto", num(stutter.per_min, 1))}
              />
              <ul>
                {(stutter.explain ?? []).map((c) => (
                  <li key={c}>{c}</li>
                ))}
              </ul>
            </>
          ) : (
            <p class="muted">{t("Sin tirones que analizar.")}</p>
          )}
          <h3>{t("Preset de DLSS")}</h3>
          {presetLines(deep.preset, ft).map((line) => (
            <p key={line} class="muted">
              {line}
            </p>
          ))}
        </div>
      </div>
    </section>
  );
}

function Share({ label, value, color }: { label: string; value: unknown; color: string }) {
  const share = typeof value === "number" && Number.isFinite(value) ? Math.max(0, Math.min(100, value)) : 0;
  return (
    <div class="share">
      <div class="share-text">
        <span>{label}</span>
        <span class="figures">{num(share)} %</span>
      </div>
      <div class="bar">
        <div style={{ width: `${share}%`, background: color }} />
      </div>
    </div>
  );
}
