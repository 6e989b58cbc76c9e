import { go } from "../frame/sections";
import { t } from "../shared/words";
import "./analyzer_tabs.css";

type Shown = "captures" | "matches";

const tabs: readonly { id: Shown; name: string; sub: string }[] = [
  { id: "captures", name: "Capturas", sub: "" },
  { id: "matches", name: "Partidas", sub: "matches" },
];

// Analizador's own navigation: the recorded captures, or the matches kept by the analysis mode.
export function AnalyzerTabs({ shown }: { shown: Shown }) {
  return (
    <div class="panel-tabs" role="tablist" aria-label={t("Analizador")}>
      {tabs.map((tab) => (
        <button
          key={tab.id}
          type="button"
          role="tab"
          aria-selected={tab.id === shown}
          onClick={() => go("analizador", tab.sub)}
        >
          {t(tab.name)}
        </button>
      ))}
    </div>
  );
}
