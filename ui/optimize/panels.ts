import type { Panel } from "../frame/PanelSection";
import { GameModePanel } from "./GameModePanel";

// The panels of this section, in the order the player meets them. Each feature adds its row.
export const optimizePanels: readonly Panel[] = [{ id: "modo-juego", name: "Modo juego", view: GameModePanel }];
