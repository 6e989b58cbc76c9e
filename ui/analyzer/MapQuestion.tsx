import { useEffect, useState } from "preact/hooks";
import { post } from "../shared/api";
import { duration } from "../shared/format";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import type { MapRow, MatchRecord, PendingMap } from "./match_types";

interface Props {
  // The newest kept match as the page shows it: a new one is a new question, and one whose map was
  // given (or left unknown) elsewhere on the page is no question any more.
  newest: MatchRecord | null;
  onMap: (id: number, map: string | null) => Promise<boolean>;
}

// The recent match whose map the player has not given yet, asked for as soon as the page opens:
// matches compare best with others of the same map. "No lo sé" leaves it without one for good.
export function MapQuestion({ newest, onMap }: Props) {
  const [pending, setPending] = useState<{ match: MatchRecord; maps: MapRow[] } | null>(null);
  const [busy, setBusy] = useState(false);
  const newestId = typeof newest?.id === "number" ? newest.id : null;
  const answered = Boolean(newest?.map) || newest?.map_skip === true;
  useEffect(() => {
    let alive = true;
    void post<PendingMap>("/api/matches", { action: "pending" }).then((reply) => {
      if (!alive || reply.kind !== "ok") return;
      const match = reply.data.match;
      setPending(match && typeof match.id === "number" ? { match, maps: reply.data.maps ?? [] } : null);
    });
    return () => {
      alive = false;
    };
  }, [newestId, answered]);
  if (!pending || typeof pending.match.id !== "number") return null;
  // Answered meanwhile in «Mapa de esta partida»: asking again, or "No lo sé" clearing that map, would be wrong.
  if (pending.match.id === newestId && answered) return null;
  const { match, maps } = pending;
  const answer = async (row: MapRow | null) => {
    setBusy(true);
    const done = await onMap(match.id as number, row?.id ?? null);
    setBusy(false);
    if (!done) return;
    setPending(null);
    if (row) toast(t("Mapa guardado: {0}.", row.name ?? row.id), "good");
  };
  return (
    <section class="panel map-question" aria-label={t("Mapa de tu última partida")}>
      <header>
        <h2>{t("¿En qué mapa jugaste tu última partida?")}</h2>
        <span class="muted">
          {[match.game, t("Partida del {0}", match.when ?? "—"), duration(match.dur_s)].filter(Boolean).join(" · ")}
        </span>
      </header>
      <p class="muted">{t("Con el mapa, cada partida se compara con otras del mismo mapa.")}</p>
      <div class="row">
        {maps.map((row) => (
          <button key={row.id} type="button" class="btn btn-small" disabled={busy} onClick={() => void answer(row)}>
            {row.name ?? row.id}
          </button>
        ))}
        <button type="button" class="btn btn-small btn-ghost" disabled={busy} onClick={() => void answer(null)}>
          {t("No lo sé")}
        </button>
      </div>
    </section>
  );
}
