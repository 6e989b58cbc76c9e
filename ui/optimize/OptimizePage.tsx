import { PanelSection } from "../frame/PanelSection";
import { optimizePanels } from "./panels";

export function OptimizePage() {
  return <PanelSection section="optimizar" panels={optimizePanels} />;
}
