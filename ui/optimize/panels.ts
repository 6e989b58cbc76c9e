import type { Panel } from "../frame/PanelSection";
import { ChecksPanel } from "./ChecksPanel";
import { GameModePanel } from "./GameModePanel";
import { HistoryPanel } from "./HistoryPanel";
import { PlanPanel } from "./PlanPanel";
import { SlimPanel } from "./SlimPanel";

// The panels of this section, in the order the player meets them. Each feature adds its row.
export const optimizePanels: readonly Panel[] = [
  { id: "plan", name: "Optimizar PC", view: PlanPanel },
  { id: "revision", name: "Revisión de la PC", view: ChecksPanel },
  { id: "modo-juego", name: "Modo juego", view: GameModePanel },
  { id: "ligero", name: "Windows ligero", view: SlimPanel },
  { id: "historial", name: "Historial", view: HistoryPanel },
];
