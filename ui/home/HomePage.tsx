import { PanelSection } from "../frame/PanelSection";
import { homePanels } from "./panels";

export function HomePage() {
  return <PanelSection section="inicio" panels={homePanels} />;
}
