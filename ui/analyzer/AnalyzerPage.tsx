import { subpath } from "../frame/sections";
import { AnalyzerTabs } from "./AnalyzerTabs";
import { CaptureList } from "./CaptureList";
import { CaptureView } from "./CaptureView";
import { CompareView } from "./CompareView";
import { MatchesPage } from "./MatchesPage";

// Analizador: the saved captures, one capture judged in words and charts, or two side by side.
export function AnalyzerPage() {
  const [view = "", first = "", second = ""] = subpath.value.split("/");
  if (view === "capture" && first) return <CaptureView id={decodeURIComponent(first)} />;
  if (view === "compare" && first && second)
    return <CompareView ids={[decodeURIComponent(first), decodeURIComponent(second)]} />;
  if (view === "matches") return <MatchesPage />;
  return (
    <div class="analyzer-nav">
      <AnalyzerTabs shown="captures" />
      <CaptureList />
    </div>
  );
}
