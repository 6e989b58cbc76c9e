import type { Panel } from "../frame/PanelSection";
import { ManualPanel } from "./ManualPanel";
import { ProgramPanel } from "./ProgramPanel";
import { ReportPanel } from "./ReportPanel";
import { UpdatePanel } from "./UpdatePanel";

// The panels of this section, in the order the player meets them. Each feature adds its row.
export const helpPanels: readonly Panel[] = [
  { id: "manual", name: "Manual", view: ManualPanel },
  { id: "actualizaciones", name: "Actualizaciones", view: UpdatePanel },
  { id: "reporte", name: "Reporte técnico", view: ReportPanel },
  { id: "programa", name: "Programa", view: ProgramPanel },
];
