import { useState } from "preact/hooks";
import { go } from "../frame/sections";
import { post } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { FindingCard } from "../shared/FindingCard";
import { Icon } from "../shared/Icon";
import { levelOf } from "../shared/level";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { loadHome, loadSessions, sessions } from "./home_data";
import { sessionDate, sessionFigures } from "./home_reading";
import type { PlaySession } from "./home_types";

function LastSession({ session }: { session: PlaySession }) {
  const summary = session.summary ?? {};
  const other = Array.isArray(summary.other) ? summary.other : [];
  return (
    <FindingCard level={levelOf(summary.level)} title={summary.text ?? ""}>
      <p>{[sessionDate(session), sessionFigures(session)].filter(Boolean).join(" · ")}</p>
      {other.length > 0 && (
        <ul>
          {other.map((text) => (
            <li key={text}>{text}</li>
          ))}
        </ul>
      )}
    </FindingCard>
  );
}

// Recent play: the verdict on the last session and the list of kept ones, which the player may clear.
export function HomeSessions({ last }: { last?: PlaySession | null }) {
  const [asking, setAsking] = useState<{ ids?: string[]; all?: boolean } | null>(null);
  const list = sessions.value ?? [];
  const remove = async (body: { ids?: string[]; all?: boolean }) => {
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/sessions/delete", body);
    if (reply.kind !== "ok") return;
    toast(reply.data.msg ?? "", "good");
    await Promise.all([loadSessions(), loadHome()]);
  };
  return (
    <section class="panel home-sessions">
      <header>
        <Icon name="game" />
        <h2>{t("Lo último que jugaste")}</h2>
        {list.length > 1 && (
          <button type="button" class="btn btn-small btn-ghost" onClick={() => setAsking({ all: true })}>
            {t("Borrar el historial")}
          </button>
        )}
      </header>
      {last && <LastSession session={last} />}
      {list.length === 0 ? (
        <div class="row home-sessions-empty">
          <p class="muted">
            <strong>{t("No hay sesiones de juego guardadas.")}</strong>{" "}
            {t("Para ver cómo corre el juego, ábrelo y mira En vivo; para guardar un tramo, graba una captura.")}
          </p>
          <button type="button" class="btn" onClick={() => go("envivo")}>
            {t("Ir a En vivo")}
          </button>
        </div>
      ) : (
        <table class="list">
          <thead>
            <tr>
              <th>{t("Cuándo")}</th>
              <th>{t("Cómo fue")}</th>
              <th>
                <span class="visually-hidden">{t("Acciones")}</span>
              </th>
            </tr>
          </thead>
          <tbody>
            {list.map((session) => (
              <tr key={session.id}>
                <td class="home-session-date">{sessionDate(session)}</td>
                <td>{sessionFigures(session) || "—"}</td>
                <td class="num">
                  <button
                    type="button"
                    class="btn btn-small btn-ghost"
                    aria-label={t("Borrar {0}", sessionDate(session))}
                    onClick={() => session.id && setAsking({ ids: [session.id] })}
                  >
                    <Icon name="trash" size={16} />
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {asking && (
        <ConfirmDialog
          title={asking.all ? t("¿Borrar todo el historial de sesiones?") : t("¿Borrar esta sesión de juego?")}
          confirm={t("Borrar")}
          danger
          onAnswer={(yes) => {
            const body = asking;
            setAsking(null);
            if (yes) void remove(body);
          }}
        >
          <p>{t("Solo se borra el registro; no toca capturas ni ajustes.")}</p>
        </ConfirmDialog>
      )}
    </section>
  );
}
