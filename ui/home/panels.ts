import type { Panel } from "../frame/PanelSection";
import { MachinePanel } from "./MachinePanel";

// The panels of this section, in the order the player meets them. Each feature adds its row.
export const homePanels: readonly Panel[] = [{ id: "equipo", name: "Tu equipo", view: MachinePanel }];
