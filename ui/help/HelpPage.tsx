import { PanelSection } from "../frame/PanelSection";
import { helpPanels } from "./panels";

export function HelpPage() {
  return <PanelSection section="ayuda" panels={helpPanels} />;
}
