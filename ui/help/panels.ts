import type { Panel } from "../frame/PanelSection";
import { UpdatePanel } from "./UpdatePanel";

// The panels of this section, in the order the player meets them. Each feature adds its row.
export const helpPanels: readonly Panel[] = [{ id: "actualizaciones", name: "Actualizaciones", view: UpdatePanel }];
