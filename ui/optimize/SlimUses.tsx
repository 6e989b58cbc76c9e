import { post } from "../shared/api";
import { Panel } from "../shared/Panel";
import { Switch } from "../shared/Switch";
import { t } from "../shared/words";
import type { SlimStatus } from "./slim_view";

interface Props {
  status: SlimStatus;
  onChanged: (next: SlimStatus) => void;
  // The answer was saved while another request reads Windows: the status is to be read once that ends.
  onStillReading: () => void;
}

// What the player uses of Windows: what is marked here is never switched off by the presets.
export function SlimUses({ status, onChanged, onStillReading }: Props) {
  const names = status.use_names ?? {};
  const answers = status.uses ?? {};
  const answer = async (id: string, yes: boolean) => {
    const next: Record<string, boolean> = {};
    for (const key of Object.keys(names)) if (key in answers) next[key] = answers[key] === true;
    next[id] = yes;
    const reply = await post<SlimStatus>("/api/slim/uses", { uses: next });
    // Not saved (the client says so in red), the answer still holds until VQ Control closes.
    if (reply.kind !== "ok" && reply.kind !== "failed") return;
    if (reply.data.items) {
      onChanged(reply.data);
      return;
    }
    // Held while another request reads Windows: the switch shows it now, the counts come with the status.
    onChanged({ ...status, uses: { ...answers, ...next } });
    onStillReading();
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
