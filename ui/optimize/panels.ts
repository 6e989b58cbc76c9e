import type { Panel } from "../frame/PanelSection";
import { SlimPanel } from "./SlimPanel";

// The panels of this section, in the order the player meets them. Each feature adds its row.
export const optimizePanels: readonly Panel[] = [{ id: "ligero", name: "Windows ligero", view: SlimPanel }];
