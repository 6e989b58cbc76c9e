import { useState } from "preact/hooks";
import { BiosGuideDialog } from "../shared/BiosGuideDialog";
import { CheckRow } from "../shared/CheckRow";
import { noValue } from "../shared/format";
import { levelOf } from "../shared/level";
import { Panel } from "../shared/Panel";
import { t } from "../shared/words";
import { CheckActions } from "./CheckActions";
import { type CheckData, shown } from "./checks_view";

const firstShown = 5;

// What the player changes by hand: the BIOS, the parts, the network and the settings the program has
// no fix for. The most important first, each with what the analysis found and its guide or the place
// to change it. Shown on the home page and at the end of the optimisation plan;
// `onChanged` reads the page's data again after a row's action changed something.
export function HardwareSuggestions({ rows, onChanged }: { rows: CheckData[]; onChanged: () => void }) {
  const [all, setAll] = useState(false);
  const [guide, setGuide] = useState<string | null>(null);
  if (rows.length === 0) return null;
  const visible = all ? rows : rows.slice(0, firstShown);
  return (
    <Panel title={t("Lo que solo puedes cambiar tú")} class="hw-suggestions">
      <p class="muted">{t("Cada uno con lo que encontró la revisión y lo que puedes hacer.")}</p>
      <div>
        {visible.map((row) => {
          const value = shown(row.value);
          const rec = shown(row.rec);
          return (
            <CheckRow
              key={row.id}
              level={levelOf(row.status)}
              name={row.name ?? row.id ?? ""}
              value={value !== noValue ? value : undefined}
              detail={[row.detail, rec !== noValue ? t("Recomendado: {0}", rec) : ""].filter(Boolean).join(" · ")}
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
