import { useEffect, useRef, useState } from "preact/hooks";
import { snapshot } from "../frame/poller";
import { get, post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { Progress } from "../shared/Progress";
import { Switch } from "../shared/Switch";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { AnalyzerTabs } from "./AnalyzerTabs";
import { ConfigTable } from "./ConfigTable";
import { MapQuestion } from "./MapQuestion";
import { MatchDetail } from "./MatchDetail";
import { MatchList } from "./MatchList";
import { currentAfter, currentText, discardedLines, overlayLineText } from "./match_reading";
import type { MatchesView } from "./match_types";
import { RenderThreadsAnalysis } from "./RenderThreadsAnalysis";
import "./matches.css";

// While the matches are shown, the state of the match under way is asked for again now and then,
// and more often while a server counts towards a match, which opens when the countdown ends.
const refreshMs = 15000;
const countdownRefreshMs = 3000;

interface Choice {
  sel: number | null;
  vs: number | null;
  cmap: string;
}

function query(choice: Choice): string {
  const parts = [`cmap=${encodeURIComponent(choice.cmap)}`];
  if (choice.sel !== null) parts.push(`sel=${choice.sel}`);
  if (choice.vs !== null) parts.push(`vs=${choice.vs}`);
  return parts.join("&");
}

// The switch's reply brings the whole view of the first match; a pick made while it was on its way
// (counted by `picks`) asks for its own view instead.
function AnalysisSwitch({
  view,
  onChange,
  picks,
}: {
  view: MatchesView;
  onChange: (next: MatchesView, picksBefore: number) => void;
  picks: { current: number };
}) {
  const [busy, setBusy] = useState(false);
  const toggle = async (on: boolean) => {
    const picksBefore = picks.current;
    setBusy(true);
    const reply = await post<{ ok?: boolean; msg?: string; state?: MatchesView }>("/api/matches", {
      action: "enable",
      on,
    });
    setBusy(false);
    // A switch that could not be saved is told by the client, and still comes with the view in force.
    if (reply.kind !== "ok" && reply.kind !== "failed") return;
    if (reply.kind === "ok" && reply.data.msg) toast(reply.data.msg, on ? "good" : "info");
    if (reply.data.state) onChange(reply.data.state, picksBefore);
  };
  return (
    <Switch
      label={t("Modo análisis")}
      hint={t("Guarda cada partida de más de 3 minutos y la compara con la anterior.")}
      checked={view.enabled === true}
      disabled={busy}
      onChange={toggle}
    />
  );
}

// Analizador's matches: each match kept with its figures, compared with an earlier one, and the
// game configurations played ranked by the matches they gave.
export function MatchesPage() {
  const [view, setView] = useState<MatchesView | null>(null);
  const [failed, setFailed] = useState(false);
  const [choice, setChoice] = useState<Choice>({ sel: null, vs: null, cmap: "all" });
  const latest = useRef(choice);
  latest.current = choice;
  // When the view shown was built, so that the countdown and the time played go on from it.
  const shownAt = useRef(Date.now());
  const [now, setNow] = useState(Date.now());

  const show = (next: MatchesView) => {
    shownAt.current = Date.now();
    setNow(shownAt.current);
    setView(next);
  };
  // Only the newest request is shown: a timed refresh that answers after the player picked a match, a
  // comparison or a map would bring the old choice back.
  const asked = useRef(0);
  const load = async (next: Choice = latest.current) => {
    const mine = ++asked.current;
    const reply = await get<MatchesView>(`/api/matches?${query(next)}`);
    if (mine !== asked.current) return;
    if (reply.kind === "ok" && reply.data && typeof reply.data === "object") {
      show(reply.data);
      setFailed(false);
    } else setFailed(true);
  };
  const state = view?.current?.state;
  const counting = state === "starting" && view?.enabled === true;
  useEffect(() => {
    void load();
    // A match closed while the window was away shows as soon as the player comes back.
    const shown = () => document.hidden || void load();
    document.addEventListener("visibilitychange", shown);
    return () => document.removeEventListener("visibilitychange", shown);
  }, []);
  useEffect(() => {
    // A hidden window skips the refresh rather than queueing it.
    const timer = setInterval(() => document.hidden || void load(), counting ? countdownRefreshMs : refreshMs);
    return () => clearInterval(timer);
  }, [counting]);
  useEffect(() => {
    if (state !== "starting" && state !== "match") return;
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [state]);

  const picks = useRef(0);
  const choose = (next: Partial<Choice>) => {
    picks.current += 1;
    const merged = { ...latest.current, ...next };
    // At once: a timed refresh sent before the next render asks for this choice too.
    latest.current = merged;
    setChoice(merged);
    void load(merged);
  };
  // The view a reply carries is built for a choice of its own (a named map shows its match picked);
  // the page takes that choice too, so its next refresh asks for the same view.
  const showReplyView = (state: MatchesView, shown: Partial<Choice>) => {
    // Newer than any refresh still on its way.
    asked.current += 1;
    const next = { ...latest.current, ...shown };
    latest.current = next;
    setChoice(next);
    show(state);
  };
  const act = async (body: Record<string, unknown>, shown: Partial<Choice> = {}) => {
    const picksBefore = picks.current;
    const reply = await post<{ ok?: boolean; state?: MatchesView }>(
      "/api/matches",
      { ...body, sel: latest.current.sel, vs: latest.current.vs, cmap: latest.current.cmap },
      { failure: t("No se pudo guardar el cambio en el disco.") },
    );
    // A change that did not reach the disk still comes with the view the program holds; when the
    // player chose something else meanwhile, the view of that choice is asked for instead.
    if (picks.current !== picksBefore) void load();
    else if ((reply.kind === "ok" || reply.kind === "failed") && reply.data.state)
      showReplyView(reply.data.state, shown);
    return reply.kind === "ok";
  };
  const nameMap = (id: number, map: string | null) => act({ action: "map", id, map }, { sel: id });
  // A deleted match is no longer a choice: without it the program shows the newest match again.
  const remove = (id: number) => {
    const now = latest.current;
    const next = { ...now, sel: now.sel === id ? null : now.sel, vs: now.vs === id ? null : now.vs };
    latest.current = next;
    setChoice(next);
    return act({ action: "delete", id });
  };

  if (!view) {
    return (
      <div class="section">
        <AnalyzerTabs shown="matches" />
        <div class="panel">
          {failed ? (
            <EmptyState icon="info" title={t("No se pudo leer la lista de partidas.")}>
              <button type="button" class="btn" onClick={() => load()}>
                {t("Reintentar")}
              </button>
            </EmptyState>
          ) : (
            <Progress label={t("Leyendo las partidas…")} />
          )}
        </div>
      </div>
    );
  }
  const list = view.list ?? [];
  const sel = view.sel ?? null;
  return (
    <div class="section">
      <AnalyzerTabs shown="matches" />
      <section class="panel">
        <header>
          <h2>{t("Partidas")}</h2>
          <span class="muted">
            {currentText({ ...view, current: currentAfter(view, (now - shownAt.current) / 1000) }, view.current)}
          </span>
        </header>
        <AnalysisSwitch
          view={view}
          onChange={(state, picksBefore) =>
            picks.current === picksBefore ? showReplyView(state, { sel: null, vs: null, cmap: "all" }) : void load()
          }
          picks={picks}
        />
        {view.enabled && <p class="muted">{overlayLineText(view.overlay_item === true)}</p>}
        {discardedLines(view, snapshot.value.admin).map((line) => (
          <p key={line} class="muted">
            {line}
          </p>
        ))}
        {failed && <p class="muted">{t("No se pudo actualizar la lista: se muestra la última que se leyó.")}</p>}
      </section>
      <MapQuestion newest={list[0] ?? null} onMap={nameMap} />
      {list.length === 0 ? (
        <div class="panel">
          <EmptyState icon="game" title={t("Aún no hay partidas guardadas")}>
            <p>
              {view.enabled
                ? t(
                    "Con el modo análisis encendido, cada partida de más de 3 minutos se guarda con sus FPS, tirones y ping, y se compara sola con la anterior. Juega una partida.",
                  )
                : t(
                    "Con el modo análisis encendido, cada partida de más de 3 minutos se guarda con sus FPS, tirones y ping, y se compara sola con la anterior. Enciéndelo y juega una partida.",
                  )}
            </p>
          </EmptyState>
        </div>
      ) : (
        <>
          <MatchList
            view={view}
            selected={sel?.id ?? null}
            versus={view.cmp?.picked ? (view.cmp.prev?.id ?? null) : null}
            onPick={(id) => choose({ sel: id, vs: null })}
            onCompare={(id) => choose({ vs: id })}
            onDelete={remove}
          />
          {sel && (
            <MatchDetail
              view={view}
              match={sel}
              onMap={(map) => typeof sel.id === "number" && nameMap(sel.id, map)}
              onClearVersus={() => choose({ vs: null })}
            />
          )}
          {view.cfgs && <ConfigTable comparison={view.cfgs} onFilter={(cmap) => choose({ cmap })} />}
        </>
      )}
      {view.rwc && <RenderThreadsAnalysis rwc={view.rwc} />}
    </div>
  );
}
