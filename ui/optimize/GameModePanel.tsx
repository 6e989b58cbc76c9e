import { useEffect, useState } from "preact/hooks";
import { pollSoon, snapshot } from "../frame/poller";
import { get, post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { Switch } from "../shared/Switch";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { GameModeApps } from "./GameModeApps";
import { GameModeBoost } from "./GameModeBoost";
import "./game_mode.css";

export interface SessionView {
  cfg?: { on?: boolean; trim?: boolean; keep?: string[] };
  status?: { active?: boolean; n?: number; apps?: string[]; ecores?: boolean };
  cats?: { name?: string; why?: string; procs?: { name?: string; pid?: number; braked?: boolean }[] }[];
}

export interface GameModeReply {
  ok?: boolean;
  msg?: string;
}

// The page refreshes what is braked this often while it is shown.
const refreshMs = 5000;

// Game mode: what is done to the rest of the PC while the game runs, all of it put back afterwards.
export function GameModePanel() {
  const [session, setSession] = useState<SessionView | null>(null);
  const [failed, setFailed] = useState(false);

  const load = async () => {
    if (document.hidden) return;
    const reply = await get<SessionView>("/api/gsession");
    if (reply.kind === "ok") {
      setSession(reply.data);
      setFailed(false);
    } else setFailed(true);
  };
  useEffect(() => {
    void load();
    const timer = setInterval(() => void load(), refreshMs);
    return () => clearInterval(timer);
  }, []);

  const playing = snapshot.value.game?.running === true;
  const save = async (body: Record<string, unknown>) => {
    const reply = await post<GameModeReply & SessionView>("/api/gsession", body);
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    if (reply.kind === "ok" || reply.kind === "failed") void load();
  };

  if (!session) {
    return failed ? (
      <EmptyState icon="game" title={t("No se pudo leer el modo juego")}>
        {t("El programa no respondió. Vuelve a intentarlo en unos segundos.")}
      </EmptyState>
    ) : (
      <p class="muted">{t("Leyendo el modo juego…")}</p>
    );
  }
  const cfg = session.cfg ?? {};
  const braked = session.status?.apps ?? [];
  return (
    <div class="game-mode">
      <section class="panel">
        <header>
          <h2>{t("Modo juego")}</h2>
        </header>
        <p class="game-mode-lead">{leadText(cfg.on !== false, playing, braked.length)}</p>
        <Switch
          label={t("Frenar las apps en segundo plano mientras juegas")}
          hint={t(
            "Menos prioridad y, si el procesador los tiene, núcleos de eficiencia. Todo vuelve al cerrar el juego.",
          )}
          checked={cfg.on !== false}
          onChange={(on) => save({ on })}
        />
        <Switch
          label={t("Liberar la memoria de las apps frenadas")}
          hint={t("Una vez al frenarlas; la recuperan si la necesitan.")}
          checked={cfg.trim !== false}
          disabled={cfg.on === false}
          onChange={(trim) => save({ trim })}
        />
        <Switch
          label={t("Silenciar notificaciones mientras juegas")}
          hint={t("Los avisos de Windows no salen encima del juego; vuelven al cerrarlo.")}
          checked={snapshot.value.play?.notif?.on !== false}
          onChange={async (on) => {
            const reply = await post<GameModeReply>("/api/play/notif", { on });
            if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
            pollSoon();
          }}
        />
        <BrakedNow playing={playing} apps={braked} ecores={session.status?.ecores === true} />
        <KeepList keep={cfg.keep ?? []} onSave={(keep) => save({ keep })} />
        <OpenApps cats={session.cats ?? []} />
      </section>
      <GameModeApps />
      <GameModeBoost />
    </div>
  );
}

export interface OpenProcess {
  name?: string;
  pid?: number;
  cat?: string;
  braked?: boolean;
}

// What game mode would do with each app open now, by its kind; read when the player asks.
function OpenApps({ cats }: { cats: NonNullable<SessionView["cats"]> }) {
  const [procs, setProcs] = useState<OpenProcess[] | null>(null);
  const [failed, setFailed] = useState(false);
  const read = async () => {
    const reply = await get<{ procs?: OpenProcess[] }>("/api/gsession/procs");
    if (reply.kind === "ok" && Array.isArray(reply.data.procs)) {
      setProcs(reply.data.procs);
      setFailed(false);
    } else setFailed(true);
  };
  return (
    <details
      class="game-mode-open"
      onToggle={(event) => (event.currentTarget as HTMLDetailsElement).open && void read()}
    >
      <summary>{t("Qué haría con las apps abiertas ahora")}</summary>
      {failed && <p class="muted">{t("No se pudo leer la lista de apps. Vuelve a abrir esto en unos segundos.")}</p>}
      {procs === null && !failed && <p class="muted">{t("Leyendo las apps abiertas…")}</p>}
      {procs !== null && procs.length === 0 && (
        <p class="muted">{t("Ninguna app abierta ahora es de las que el modo juego frena.")}</p>
      )}
      {procs !== null &&
        cats.map((cat) => {
          const inCat = procs.filter((proc) => proc.cat === cat.name);
          if (inCat.length === 0) return null;
          return (
            <div key={cat.name} class="game-mode-cat">
              <h4>{cat.name}</h4>
              {cat.why && <p class="muted">{cat.why}</p>}
              <ul class="chips">
                {inCat.map((proc) => (
                  <li key={proc.pid} class="chip">
                    {proc.name}
                    {proc.braked ? ` · ${t("frenada")}` : ""}
                  </li>
                ))}
              </ul>
            </div>
          );
        })}
    </details>
  );
}

function leadText(on: boolean, playing: boolean, braked: number): string {
  if (!on) return t("El modo juego está apagado: las demás apps siguen igual mientras juegas.");
  if (!playing)
    return t("Al abrir el juego, las apps en segundo plano dejan sitio y vuelven a la normalidad al cerrarlo.");
  if (braked === 0) return t("Estás jugando y ninguna app en segundo plano necesitaba frenarse.");
  if (braked === 1) return t("Estás jugando: una app en segundo plano va frenada para dejarle sitio al juego.");
  return t("Estás jugando: {0} apps en segundo plano van frenadas para dejarle sitio al juego.", braked);
}

function BrakedNow({ playing, apps, ecores }: { playing: boolean; apps: string[]; ecores: boolean }) {
  if (!playing || apps.length === 0) return null;
  return (
    <div class="game-mode-braked">
      <h3>{t("Frenadas ahora")}</h3>
      <ul class="chips">
        {apps.map((name, index) => (
          <li key={`${name}-${index}`} class="chip">
            {name}
          </li>
        ))}
      </ul>
      {ecores && <p class="muted">{t("Van en los núcleos de eficiencia del procesador.")}</p>}
    </div>
  );
}

// Apps the player never wants touched, by executable name.
function KeepList({ keep, onSave }: { keep: string[]; onSave: (keep: string[]) => void }) {
  const [text, setText] = useState("");
  const add = () => {
    const name = text.trim();
    if (!name) return;
    setText("");
    if (!keep.some((k) => k.toLowerCase() === name.toLowerCase())) onSave([...keep, name]);
  };
  return (
    <div class="game-mode-keep">
      <h3>{t("Exclusiones")}</h3>
      <p class="muted">{t("Estas apps nunca se frenan ni se cierran.")}</p>
      {keep.length > 0 && (
        <ul class="chips">
          {keep.map((name) => (
            <li key={name} class="chip">
              {name}
              <button
                type="button"
                class="btn btn-ghost btn-small"
                aria-label={t("Quitar {0}", name)}
                onClick={() => onSave(keep.filter((k) => k !== name))}
              >
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
      <form
        class="row"
        onSubmit={(event) => {
          event.preventDefault();
          add();
        }}
      >
        <input
          type="text"
          value={text}
          placeholder={t("por ejemplo discord.exe")}
          aria-label={t("App que no se toca")}
          onInput={(event) => setText((event.currentTarget as HTMLInputElement).value)}
        />
        <button type="submit" class="btn" disabled={!text.trim()}>
          {t("Añadir")}
        </button>
      </form>
    </div>
  );
}
