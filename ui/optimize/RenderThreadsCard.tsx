import { useState } from "preact/hooks";
import { post } from "../shared/api";
import { LevelBadge } from "../shared/LevelBadge";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { type RenderThreads, renderThreadChoices, renderThreadsLine } from "./plan_view";

const automatic = "auto";

// The game's render threads (RendererWorkerCount): the value in its file, the one recommended and
// the player's own choice, which the optimisation writes; written alone on request.
export function RenderThreadsCard({ rwc, onChanged }: { rwc: RenderThreads; onChanged: () => void }) {
  const [working, setWorking] = useState(false);
  if (!rwc.has) return null;
  const choices = renderThreadChoices(rwc);
  const running = rwc.game_running === true;

  const send = async (path: string, value: number | null) => {
    setWorking(true);
    try {
      const reply = await post<RenderThreads>(path, { value }, { change: t("Hilos de render del juego") });
      if (reply.kind !== "ok" && reply.kind !== "failed") return;
      if (reply.kind === "ok" && reply.data.msg) toast(reply.data.msg, "good");
      onChanged();
    } finally {
      setWorking(false);
    }
  };

  return (
    <section class="panel plan-rwc" data-part="rwc">
      <header>
        <h2>{t("Hilos de render")}</h2>
        {rwc.file && <span class="muted">{rwc.file}</span>}
      </header>
      <p class="headline-text">{renderThreadsLine(rwc)}</p>
      {rwc.detail && <p class="muted">{rwc.detail}</p>}
      <div class="row">
        <label class="plan-rwc-choice">
          <span>{t("Valor")}</span>
          <select
            class="field"
            value={rwc.choice === null || rwc.choice === undefined ? automatic : String(rwc.choice)}
            disabled={working}
            onChange={(event) => {
              const chosen = (event.currentTarget as HTMLSelectElement).value;
              void send("/api/rwc_pick", chosen === automatic ? null : Number(chosen));
            }}
          >
            <option value={automatic}>
              {rwc.rec === null || rwc.rec === undefined
                ? t("Automático")
                : t("Automático ({0}, recomendado)", rwc.rec)}
            </option>
            {choices.map((value) => (
              <option key={value} value={String(value)}>
                {value}
              </option>
            ))}
          </select>
        </label>
        <button
          type="button"
          class="btn"
          disabled={working || running || !rwc.change}
          onClick={() => void send("/api/rwc_apply", rwc.target ?? null)}
        >
          {t("Escribir solo este ajuste")}
        </button>
        {running && <LevelBadge level="warn" label={t("Juego abierto")} />}
      </div>
    </section>
  );
}
