import { post } from "../shared/api";
import { Panel } from "../shared/Panel";
import { Switch } from "../shared/Switch";
import { t } from "../shared/words";
import type { SlimStatus } from "./slim_view";

// What the player uses of Windows: what is marked here is never switched off by the presets.
export function SlimUses({ status, onChanged }: { status: SlimStatus; onChanged: (next: SlimStatus) => void }) {
  const names = status.use_names ?? {};
  const answers = status.uses ?? {};
  const answer = async (id: string, yes: boolean) => {
    const next: Record<string, boolean> = {};
    for (const key of Object.keys(names)) if (key in answers) next[key] = answers[key] === true;
    next[id] = yes;
    const reply = await post<SlimStatus>("/api/slim/uses", { uses: next });
    if (reply.kind === "ok" && !reply.data.pending) onChanged(reply.data);
  };
  return (
    <Panel title={t("¿Qué usas de Windows?")}>
      <p class="muted">{t("Lo que marques se queda encendido y los botones de un clic no lo tocan.")}</p>
      <div class="grid cols-2">
        {Object.entries(names).map(([id, label]) => (
          <Switch key={id} label={label} checked={answers[id] === true} onChange={(yes) => void answer(id, yes)} />
        ))}
      </div>
    </Panel>
  );
}
