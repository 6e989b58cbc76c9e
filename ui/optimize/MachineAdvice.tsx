import { useEffect, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { FindingCard } from "../shared/FindingCard";
import { isNumber, num } from "../shared/format";
import { levelOf } from "../shared/level";
import { StatTile } from "../shared/StatTile";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { type CheckInfo, type Quality, shown } from "./checks_view";
import { type OverclockGain, overclockBadge } from "./overclock_gain";
import { type PowerLimits, unusedMargin } from "./power_margin";

export interface GpuPower {
  vendor?: string;
  // How much an overclock of the card would help, from the analysis' verdict of what limits the FPS.
  level?: OverclockGain;
  text?: string;
  power?: PowerLimits;
}

// A limit above the card's factory one (or one an earlier run left raised) can be put back; the program
// never raises it.
function raisedLimit(power: GpuPower | null): boolean {
  const watts = power?.power;
  if (!watts) return false;
  return watts.on === true || (isNumber(watts.current) && isNumber(watts.default) && watts.current > watts.default);
}
export interface HardwareAdvice {
  items?: { id?: string; title?: string; why?: string; impact?: number; cost?: string; kind?: string }[];
  analyzed?: boolean;
}

const costWords: Record<string, string> = { free: "Gratis", low: "Barato", mid: "Inversión media" };

function tipOf(tip: unknown): { level: string; text: string } | null {
  if (Array.isArray(tip) && typeof tip[1] === "string") return { level: String(tip[0]), text: tip[1] };
  return null;
}

function FpsTable({ quality, goal }: { quality: Quality; goal?: number }) {
  const rows = Array.isArray(quality.rows) ? quality.rows : [];
  const modes = rows[0]?.cells?.map((cell) => cell.mode ?? "") ?? [];
  if (rows.length === 0) return null;
  return (
    <div class="table-scroll">
      <table class="list fps-table">
        <caption>
          {t("FPS estimados en calidad {0}", quality.name ?? "")}
          {isNumber(goal) ? ` · ${t("meta {0} FPS", goal)}` : ""}
        </caption>
        <thead>
          <tr>
            <th>{t("Resolución")}</th>
            {modes.map((mode) => (
              <th key={mode} class="num">
                {mode}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.res} class={row.mine ? "mine" : undefined}>
              <th scope="row">
                {row.label} <span class="muted">{row.res}</span>
                {row.mine && row.label !== t("tu monitor") && <span class="muted"> · {t("tu monitor")}</span>}
              </th>
              {(row.cells ?? []).map((cell) => (
                <td key={cell.mode} class={`num ${cell.ok ? "lv-good" : cell.near ? "lv-warn" : ""}`}>
                  {num(cell.fps)}
                  {cell.lim === "cpu" ? <span class="muted"> CPU</span> : null}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

// What the analysis says of the hardware: how processor and card match, the FPS to expect, the
// upscaler in use, the card's power headroom and what would be worth changing. The power card's verdict
// and the advice come from the analysis too: they are read again whenever a new one is shown
// (`reviewed`, its time), so they never tell of an earlier one beside it.
export function MachineAdvice({ info, reviewed }: { info: CheckInfo; reviewed?: number }) {
  const [power, setPower] = useState<GpuPower | null>(null);
  const [advice, setAdvice] = useState<HardwareAdvice | null>(null);
  const readPower = () => void get<GpuPower>("/api/gpuoc").then((reply) => reply.kind === "ok" && setPower(reply.data));
  const restoreDefault = async () => {
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/gpuoc", { action: "power_default" });
    if (reply.kind === "lost") toast(t("VQ Control no respondió."), "bad");
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    if (reply.kind === "ok" || reply.kind === "failed") readPower();
  };
  useEffect(() => {
    readPower();
    void get<HardwareAdvice>("/api/asesor").then((reply) => reply.kind === "ok" && setAdvice(reply.data));
  }, [reviewed]);
  const balance = info.balance ?? null;
  const render = info.render ?? null;
  const qualities = balance?.resolutions?.qualities ?? [];
  const tips = (balance?.tips ?? []).map(tipOf).filter((tip) => tip !== null);
  const tableTips = (balance?.resolutions?.tips ?? []).map(tipOf).filter((tip) => tip !== null);
  const gain = overclockBadge(power?.level);
  const items = advice?.items ?? [];
  const watts = power?.power;
  const margin = unusedMargin(watts);
  return (
    <>
      {balance && (
        <section class="panel">
          <header>
            <h2>{t("Equilibrio entre procesador y tarjeta")}</h2>
          </header>
          <div class="grid cols-3">
            <StatTile label={t("Procesador")} value={shown(balance.cpu?.tier)} hint={balance.cpu?.name} />
            <StatTile label={t("Tarjeta gráfica")} value={shown(balance.gpu?.tier)} hint={balance.gpu?.name} />
            <StatTile
              label={t("Equilibrio")}
              value={shown(balance.overall?.label)}
              level={balance.overall?.level ? levelOf(balance.overall.level) : undefined}
              hint={balance.display ?? undefined}
            />
          </div>
          {balance.note && <p class="muted">{balance.note}</p>}
          {tips.map((tip) => (
            <FindingCard key={tip.text} level={levelOf(tip.level)} title={tip.text} />
          ))}
          {qualities.map((quality) => (
            <FpsTable key={quality.name} quality={quality} goal={balance.resolutions?.goal} />
          ))}
          {tableTips.map((tip) => (
            <FindingCard key={tip.text} level={levelOf(tip.level)} title={tip.text} />
          ))}
          {balance.resolutions?.note && <p class="muted">{balance.resolutions.note}</p>}
        </section>
      )}
      {(render?.upscaler || power?.text) && (
        <section class="panel">
          <header>
            <h2>{t("Escalado y margen de la tarjeta")}</h2>
          </header>
          <div class="grid cols-3">
            {render && (
              <StatTile
                label={t("Escalado del juego")}
                value={render.upscaler ? String(render.upscaler).toUpperCase() : t("Nativo")}
                hint={render.mode ? String(render.mode) : isNumber(render.scale) ? `${render.scale} %` : undefined}
              />
            )}
            {watts && isNumber(watts.current) && (
              <StatTile
                label={t("Límite de potencia")}
                value={num(watts.current)}
                unit="W"
                hint={isNumber(watts.max) ? t("máximo {0} W", num(watts.max)) : undefined}
              />
            )}
            {margin !== null && <StatTile label={t("Margen sin usar")} value={num(margin)} unit="%" />}
          </div>
          {power?.text && <FindingCard level={gain.level} badge={gain.badge} title={power.text} />}
          {raisedLimit(power) && (
            <button type="button" class="btn btn-small" onClick={() => void restoreDefault()}>
              {t("Volver al límite de fábrica")}
            </button>
          )}
        </section>
      )}
      {items.length > 0 && (
        <section class="panel">
          <header>
            <h2>{t("Qué mejorar en tu equipo")}</h2>
          </header>
          {items.map((item) => (
            <FindingCard
              key={item.id ?? item.title}
              level="info"
              title={item.title ?? ""}
              badge={item.cost ? t(costWords[item.cost] ?? item.cost) : undefined}
            >
              {item.why && <p>{item.why}</p>}
            </FindingCard>
          ))}
        </section>
      )}
    </>
  );
}
