import { subpath } from "../frame/sections";
import { CaptureList } from "./CaptureList";
import { CaptureView } from "./CaptureView";
import { CompareView } from "./CompareView";

// Analizador: the saved captures, one capture judged in words and charts, or two side by side.
export function AnalyzerPage() {
  const [view = "", first = "", second = ""] = subpath.value.split("/");
  if (view === "capture" && first) return <CaptureView id={decodeURIComponent(first)} />;
  if (view === "compare" && first && second)
    return <CompareView ids={[decodeURIComponent(first), decodeURIComponent(second)]} />;
  return <CaptureList />;
}
