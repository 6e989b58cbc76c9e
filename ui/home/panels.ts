import type { Panel } from "../frame/PanelSection";
import { HomeSummary } from "./HomeSummary";
import { MachinePanel } from "./MachinePanel";

// The panels of this section, in the order the player meets them. Each feature adds its row.
export const homePanels: readonly Panel[] = [
  { id: "resumen", name: "Resumen", view: HomeSummary },
  { id: "equipo", name: "Tu equipo", view: MachinePanel },
];
