import { useState } from "preact/hooks";
import { pollSoon } from "../frame/poller";
import { post } from "../shared/api";
import { FindingCard } from "../shared/FindingCard";
import { Icon } from "../shared/Icon";
import { Progress } from "../shared/Progress";
import type { Snapshot } from "../shared/snapshot";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { spikeProgress } from "./spike_view";

// The guided test that tells whether the program's own monitoring causes the micro-spikes.
export function SpikeTest({ s }: { s: Snapshot }) {
  const test = s.spiketest ?? {};
  const [busy, setBusy] = useState(false);
  const act = async (action: "start" | "cancel" | "clear") => {
    setBusy(true);
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/spiketest", { action });
    setBusy(false);
    if (reply.kind === "ok" && reply.data.msg) toast(reply.data.msg, "info");
    pollSoon();
  };
  const progress = spikeProgress(test);
  const result = test.result;
  return (
    <section class="panel">
      <header>
        <Icon name="spark" />
        <h2>{t("Prueba de micro-picos")}</h2>
      </header>
      {test.running ? (
        <>
          <Progress label={test.label ?? ""} value={progress.value} detail={progress.detail} />
          <div class="row">
            <button type="button" class="btn" disabled={busy} onClick={() => act("cancel")}>
              {t("Cancelar la prueba")}
            </button>
          </div>
        </>
      ) : (
        <>
          <p class="muted">
            {t(
              "¿Ves tirones pequeños y regulares? Esta prueba pausa por turnos cada parte del monitoreo de VQ Control durante un minuto y medio y te dice si la causa es VQ Control u otro programa. Quédate quieto en el juego mientras dura.",
            )}
          </p>
          {result && (
            <FindingCard
              level={result.ok === false ? "warn" : result.culprit === "external" ? "info" : "good"}
              title={result.title ?? ""}
            >
              {result.text && <p>{result.text}</p>}
            </FindingCard>
          )}
          <div class="row">
            <button type="button" class="btn btn-primary" disabled={busy} onClick={() => act("start")}>
              {t("Buscar la causa de los picos")}
            </button>
            {result && (
              <button type="button" class="btn btn-ghost" disabled={busy} onClick={() => act("clear")}>
                {t("Borrar el resultado")}
              </button>
            )}
          </div>
        </>
      )}
    </section>
  );
}
