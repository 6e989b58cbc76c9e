import { useEffect } from "preact/hooks";
import { AnalyzerPage } from "../analyzer/AnalyzerPage";
import { LivePage } from "../live/LivePage";
import { Toasts } from "../shared/Toast";
import { ConnectionBanner } from "./ConnectionBanner";
import { Later } from "./Later";
import { Nav } from "./Nav";
import { startPolling } from "./poller";
import { RefusalToasts } from "./RefusalToasts";
import { StatusBar } from "./StatusBar";
import { current, sectionOf } from "./sections";
import { TermsDialog } from "./TermsDialog";

export function App() {
  useEffect(() => startPolling(), []);
  const section = sectionOf(current.value);
  return (
    <div class="frame">
      <Nav />
      <StatusBar section={section} />
      <main class="content" id="main">
        <ConnectionBanner />
        {section.id === "envivo" && <LivePage />}
        {section.id === "analizador" && <AnalyzerPage />}
        {!section.built && <Later section={section} />}
      </main>
      <TermsDialog />
      <RefusalToasts />
      <Toasts />
    </div>
  );
}
