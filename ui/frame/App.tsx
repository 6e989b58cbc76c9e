import { Fragment } from "preact";
import { useEffect } from "preact/hooks";
import { AnalyzerPage } from "../analyzer/AnalyzerPage";
import { HelpPage } from "../help/HelpPage";
import { HomePage } from "../home/HomePage";
import { LivePage } from "../live/LivePage";
import { OptimizePage } from "../optimize/OptimizePage";
import { lang } from "../shared/lang";
import { Toasts } from "../shared/Toast";
import { t } from "../shared/words";
import { ConnectionBanner } from "./ConnectionBanner";
import { Nav } from "./Nav";
import { startPolling } from "./poller";
import { ProgramEnded, programEnded } from "./QuitButton";
import { RefusalToasts } from "./RefusalToasts";
import { StatusBar } from "./StatusBar";
import { current, sectionOf } from "./sections";
import { TermsDialog } from "./TermsDialog";

export function App() {
  useEffect(() => startPolling(), []);
  const section = sectionOf(current.value);
  // The title keeps the program's name first: the app window is found by it.
  useEffect(() => {
    document.title = `VQ Control · ${t(section.name)}`;
  }, [section, lang.value]);
  if (programEnded.value) return <ProgramEnded />;
  return (
    <div class="frame">
      <Nav />
      <StatusBar section={section} />
      <main class="content" id="main">
        <ConnectionBanner />
        {/* The program's replies come in the language of their request: another language shows the
            section anew, and its panels ask again. */}
        <Fragment key={lang.value}>
          {section.id === "inicio" && <HomePage />}
          {section.id === "optimizar" && <OptimizePage />}
          {section.id === "envivo" && <LivePage />}
          {section.id === "analizador" && <AnalyzerPage />}
          {section.id === "ayuda" && <HelpPage />}
        </Fragment>
      </main>
      <TermsDialog />
      <RefusalToasts />
      <Toasts />
    </div>
  );
}
