import { useState } from "preact/hooks";
import { BiosGuideDialog } from "../shared/BiosGuideDialog";
import { CheckRow } from "../shared/CheckRow";
import { levelOf } from "../shared/level";
import { Panel } from "../shared/Panel";
import { t } from "../shared/words";
import { CheckActions } from "./CheckActions";
import { type CheckData, shown } from "./checks_view";

const firstShown = 5;

// What no button can change: the BIOS, the parts, the network. The most important first, each with
// its guide or the place to change it. Shown on the home page and at the end of the optimisation plan;
// `onChanged` reads the page's data again after a row's action changed something.
export function HardwareSuggestions({ rows, onChanged }: { rows: CheckData[]; onChanged: () => void }) {
  const [all, setAll] = useState(false);
  const [guide, setGuide] = useState<string | null>(null);
  if (rows.length === 0) return null;
  const visible = all ? rows : rows.slice(0, firstShown);
  return (
    <Panel title={t("Lo que solo puedes cambiar tú")} class="hw-suggestions">
      <p class="muted">{t("La BIOS, las piezas y la red: VQ Control te dice qué mirar, pero no lo cambia por ti.")}</p>
      <div>
        {visible.map((row) => {
          const rec = shown(row.rec);
          return (
            <CheckRow
              key={row.id}
              level={levelOf(row.status)}
              name={row.name ?? row.id ?? ""}
              value={shown(row.value)}
              detail={[row.detail, rec !== "—" ? t("Recomendado: {0}", rec) : ""].filter(Boolean).join(" · ")}
            >
              <CheckActions row={row} onChanged={onChanged} onGuide={setGuide} />
            </CheckRow>
          );
        })}
      </div>
      {rows.length > firstShown && (
        <button type="button" class="btn btn-ghost" onClick={() => setAll(!all)}>
          {all ? t("Ver menos") : t("Ver las {0}", rows.length)}
        </button>
      )}
      {guide && <BiosGuideDialog topic={guide} onClose={() => setGuide(null)} />}
    </Panel>
  );
}
