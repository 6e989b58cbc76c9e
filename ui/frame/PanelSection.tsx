import type { FunctionComponent } from "preact";
import { t } from "../shared/words";
import { go, type SectionId, sectionOf, subpath } from "./sections";

// One part of a section that has several: Optimizar's checks, its history, Windows ligero and so on.
export interface Panel {
  id: string;
  name: string;
  view: FunctionComponent;
}

// A section made of panels, one shown at a time and named in the address ("#optimizar/<panel>"), so
// the window comes back to the same place after a reload.
export function PanelSection({ section, panels }: { section: SectionId; panels: readonly Panel[] }) {
  const [head = ""] = subpath.value.split("/");
  const shown = panels.find((panel) => panel.id === head) ?? (panels[0] as Panel);
  const View = shown.view;
  return (
    <div class="section">
      {panels.length > 1 && (
        <div class="panel-tabs" role="tablist" aria-label={t(sectionOf(section).name)}>
          {panels.map((panel) => (
            <button
              key={panel.id}
              type="button"
              role="tab"
              aria-selected={panel === shown}
              onClick={() => go(section, panel.id)}
            >
              {t(panel.name)}
            </button>
          ))}
        </div>
      )}
      <View />
    </div>
  );
}
