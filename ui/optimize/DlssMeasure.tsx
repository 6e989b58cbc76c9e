import { useEffect, useRef, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import type { Done } from "../shared/replies";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { type DlssMeasurement, measureView } from "./dlss_measure";

// How often the row asks again what the measurement holds: it gathers during play, beside the page.
const followMs = 5000;

// The DLSS preset is judged from real play: the next match is measured and the row then names the
// preset that suits this PC. The row shows the measurement the program holds, so a reload never offers
// to start again what is being gathered. When a measurement is armed or an armed one ends, the checks
// are read again: the row's recommendation and figures follow the measurement the program holds.
export function DlssMeasure({ onChanged }: { onChanged: () => void }) {
  const [held, setHeld] = useState<DlssMeasurement | null>(null);
  const wasArmed = useRef(false);

  const load = async () => {
    const reply = await get<DlssMeasurement>("/api/dlss/analizar");
    if (reply.kind !== "ok" || !reply.data || typeof reply.data !== "object") return;
    const armed = reply.data.armed === true;
    if (wasArmed.current && !armed) onChanged();
    wasArmed.current = armed;
    setHeld(reply.data);
  };

  useEffect(() => {
    void load();
    const timer = setInterval(() => void load(), followMs);
    return () => clearInterval(timer);
  }, []);

  const arm = async () => {
    const reply = await post<Done>("/api/dlss/analizar");
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    await load();
    if (reply.kind === "ok") onChanged();
  };

  const view = measureView(held);
  if (!view.offer && view.notes.length === 0) return null;
  return (
    <div class="dlss-measure">
      {view.offer && (
        <button type="button" class="btn btn-small" disabled={!view.offer.enabled} onClick={() => void arm()}>
          {t("Analizar mi partida")}
        </button>
      )}
      {view.notes.map((note) => (
        <span key={note} class="muted">
          {note}
        </span>
      ))}
    </div>
  );
}
