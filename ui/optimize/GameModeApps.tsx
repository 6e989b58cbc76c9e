import { useEffect, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { type AppGroup, appAction, groupApps, isExeName, type PlayApp } from "./game_mode_apps";

export interface AppsView {
  apps?: PlayApp[];
  ok?: boolean;
  msg?: string;
}

// The app list: what game mode does to each known app, and which ones close while playing.
export function GameModeApps() {
  const [apps, setApps] = useState<PlayApp[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [all, setAll] = useState(false);
  const load = async (refresh: boolean) => {
    const reply = await get<AppsView>(`/api/playapps${refresh ? "?refresh=1" : ""}`);
    if (reply.kind === "ok" && Array.isArray(reply.data.apps)) {
      setApps(reply.data.apps);
      setFailed(false);
    } else setFailed(true);
  };
  useEffect(() => {
    void load(true);
  }, []);

  const edit = async (body: Record<string, unknown>) => {
    const reply = await post<AppsView>("/api/playapps", body);
    if (reply.kind !== "ok" && reply.kind !== "failed") return false;
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    if (Array.isArray(reply.data.apps)) setApps(reply.data.apps);
    return reply.kind === "ok";
  };

  return (
    <section class="panel">
      <header>
        <h2>{t("Apps mientras juegas")}</h2>
        <button type="button" class="btn btn-small" onClick={() => void load(true)}>
          {t("Actualizar")}
        </button>
      </header>
      <p class="muted">
        {t("Ninguna app se cierra si no lo marcas. Las que cierres se abren de nuevo al terminar la partida.")}
      </p>
      {failed && !apps && (
        <EmptyState icon="game" title={t("No se pudo leer la lista de apps")}>
          {t("El programa no respondió. Pulsa Actualizar para intentarlo otra vez.")}
        </EmptyState>
      )}
      {!failed && !apps && <p class="muted">{t("Leyendo las apps…")}</p>}
      {apps && !all && !apps.some((app) => app.running || app.close) && (
        <p>{t("Ninguna app conocida está abierta ahora.")}</p>
      )}
      {apps && groupApps(apps, all).map((group) => <AppGroupView key={group.category} group={group} edit={edit} />)}
      {apps && (
        <button type="button" class="btn btn-small game-mode-all" onClick={() => setAll(!all)}>
          {all ? t("Ver solo las abiertas y las que se cierran") : t("Ver todas las apps conocidas ({0})", apps.length)}
        </button>
      )}
    </section>
  );
}

function AppGroupView({ group, edit }: { group: AppGroup; edit: (body: Record<string, unknown>) => Promise<boolean> }) {
  return (
    <div class="game-mode-group">
      <h3>{t(group.title)}</h3>
      {group.apps.length === 0 && group.category === "custom" && (
        <p class="muted">{t("Añade aquí una app que quieras frenar o cerrar mientras juegas.")}</p>
      )}
      {group.apps.length > 0 && (
        <ul class="game-mode-apps">
          {group.apps.map((app) => (
            <AppRow key={app.id} app={app} edit={edit} />
          ))}
        </ul>
      )}
      {group.category === "custom" && <AddApp edit={edit} />}
    </div>
  );
}

function AppRow({ app, edit }: { app: PlayApp; edit: (body: Record<string, unknown>) => Promise<boolean> }) {
  const untouched = app.category === "untouched";
  return (
    <li class="game-mode-app">
      <div class="game-mode-app-name">
        <strong>{app.name}</strong>
        {app.running && <span class="badge lv-good">{t("Abierta ahora")}</span>}
        {app.desc && <span class="muted">{t(app.desc)}</span>}
        <span class="muted game-mode-action">{t(appAction(app))}</span>
      </div>
      {!untouched && (
        <div class="game-mode-choices">
          {app.can_close && (
            <label>
              <input
                type="checkbox"
                checked={app.close}
                onChange={() => void edit({ id: app.id, close: !app.close })}
              />
              {t("Cerrar al jugar")}
            </label>
          )}
          <label>
            <input
              type="checkbox"
              checked={app.priority}
              disabled={app.close}
              onChange={() => void edit({ id: app.id, priority: !app.priority })}
            />
            {t("Bajar prioridad")}
          </label>
          <label>
            <input
              type="checkbox"
              checked={app.affinity}
              disabled={app.close}
              onChange={() => void edit({ id: app.id, affinity: !app.affinity })}
            />
            {t("Núcleos de eficiencia")}
          </label>
          {app.category === "custom" && (
            <button
              type="button"
              class="btn btn-ghost btn-small"
              aria-label={t("Quitar {0}", app.name)}
              onClick={() => void edit({ remove: app.id })}
            >
              {t("Quitar")}
            </button>
          )}
        </div>
      )}
    </li>
  );
}

function AddApp({ edit }: { edit: (body: Record<string, unknown>) => Promise<boolean> }) {
  const [text, setText] = useState("");
  return (
    <form
      class="row"
      onSubmit={async (event) => {
        event.preventDefault();
        if (await edit({ add: text.trim() })) setText("");
      }}
    >
      <input
        type="text"
        value={text}
        placeholder={t("por ejemplo miapp.exe")}
        aria-label={t("Ejecutable de la app")}
        onInput={(event) => setText((event.currentTarget as HTMLInputElement).value)}
      />
      <button type="submit" class="btn" disabled={!isExeName(text)}>
        {t("Añadir app")}
      </button>
    </form>
  );
}
