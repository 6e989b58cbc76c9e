import { useEffect, useState } from "preact/hooks";
import { go } from "../frame/sections";
import { get, post } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { EmptyState } from "../shared/EmptyState";
import { duration, num } from "../shared/format";
import { Icon } from "../shared/Icon";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import type { CaptureSummary } from "./capture";

// How often the list is read again while it is on screen.
const refreshMs = 5000;

type Asked = { kind: "delete"; capture: CaptureSummary } | { kind: "delete_all" } | null;

export function csvAddress(id: string): string {
  return `/api/capture.csv?id=${encodeURIComponent(id)}`;
}

interface RowProps {
  capture: CaptureSummary;
  picked: boolean;
  editing: boolean;
  draft: string;
  onToggle: () => void;
  onDraft: (name: string) => void;
  onRename: () => void;
  onEdit: (editing: boolean) => void;
  onDelete: () => void;
}

// One saved capture: the box that marks it for a comparison, its name (or the form that renames it),
// its figures and its actions.
function CaptureRow({ capture: c, picked, editing, draft, onToggle, onDraft, onRename, onEdit, onDelete }: RowProps) {
  return (
    <tr>
      <td>
        <input type="checkbox" aria-label={t("Comparar {0}", c.name || c.id)} checked={picked} onChange={onToggle} />
      </td>
      <td>
        {editing ? (
          <form
            class="row"
            onSubmit={(e) => {
              e.preventDefault();
              onRename();
            }}
          >
            <input
              type="text"
              maxLength={60}
              aria-label={t("Nuevo nombre")}
              value={draft}
              ref={(input) => input?.focus()}
              onInput={(e) => onDraft((e.target as HTMLInputElement).value)}
              onKeyDown={(e) => e.key === "Escape" && onEdit(false)}
            />
            <button type="submit" class="btn btn-small btn-primary">
              {t("Guardar")}
            </button>
            <button type="button" class="btn btn-small" onClick={() => onEdit(false)}>
              {t("Cancelar")}
            </button>
          </form>
        ) : (
          <button
            type="button"
            class="link-button"
            onClick={() => go("analizador", `capture/${encodeURIComponent(c.id)}`)}
          >
            <strong>{c.name || t("Sin nombre")}</strong>
            <span class="muted"> · {c.date}</span>
          </button>
        )}
      </td>
      <td class="num">{duration(c.duration)}</td>
      <td class="num">{num(c.fps_avg)}</td>
      <td class="num">{num(c.fps_low1)}</td>
      <td class="num">{num(c.fps_low01)}</td>
      <td class="num">{num(c.frames)}</td>
      <td class="num">
        <span class="row actions">
          <button
            type="button"
            class="btn btn-small"
            onClick={() => onEdit(true)}
            aria-label={t("Renombrar {0}", c.name || c.id)}
          >
            <Icon name="edit" size={14} />
            {t("Renombrar")}
          </button>
          <a class="btn btn-small" href={csvAddress(c.id)} download aria-label={t("CSV de {0}", c.name || c.id)}>
            <Icon name="download" size={14} />
            CSV
          </a>
          <button
            type="button"
            class="btn btn-small btn-danger"
            onClick={onDelete}
            aria-label={t("Borrar {0}", c.name || c.id)}
          >
            <Icon name="trash" size={14} />
            {t("Borrar")}
          </button>
        </span>
      </td>
    </tr>
  );
}

// The saved captures, in the order the program lists them (newest first), with what can be done to each.
export function CaptureList() {
  const [list, setList] = useState<CaptureSummary[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [editing, setEditing] = useState<string | null>(null);
  const [draft, setDraft] = useState("");
  const [asked, setAsked] = useState<Asked>(null);
  const [picked, setPicked] = useState<string[]>([]);

  const load = async () => {
    const reply = await get<CaptureSummary[]>("/api/captures");
    if (reply.kind === "ok" && Array.isArray(reply.data)) {
      const ids = new Set(reply.data.map((c) => c.id));
      setList(reply.data);
      // A capture deleted meanwhile is no choice for a comparison any more.
      setPicked((now) => (now.every((id) => ids.has(id)) ? now : now.filter((id) => ids.has(id))));
      setFailed(false);
    } else setFailed(true);
  };
  useEffect(() => {
    void load();
    // A capture is also saved by the hotkey or when a set length ends, with this list on screen or the
    // window away: the list is read again now and then while shown, and as soon as it shows again.
    const timer = setInterval(() => document.hidden || void load(), refreshMs);
    const shown = () => document.hidden || void load();
    document.addEventListener("visibilitychange", shown);
    return () => {
      clearInterval(timer);
      document.removeEventListener("visibilitychange", shown);
    };
  }, []);

  const rename = async (id: string) => {
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/capture/rename", { id, name: draft.trim() });
    setEditing(null);
    if (reply.kind === "ok") toast(reply.data.msg ?? t("Nombre guardado."), "good");
    await load();
  };
  const answer = async (confirmed: boolean) => {
    const question = asked;
    setAsked(null);
    if (!confirmed || !question) return;
    const reply =
      question.kind === "delete"
        ? await post<{ ok?: boolean; msg?: string }>("/api/capture/delete", { id: question.capture.id })
        : await post<{ ok?: boolean; msg?: string }>("/api/capture/delete_all");
    if (reply.kind === "ok") toast(reply.data.msg ?? t("Borrado."), "good");
    setPicked([]);
    await load();
  };
  const toggle = (id: string) =>
    setPicked((now) => (now.includes(id) ? now.filter((p) => p !== id) : [...now.slice(-1), id]));

  if (list === null) {
    return (
      <div class="section">
        <div class="panel">
          {failed ? (
            <EmptyState icon="info" title={t("No se pudo leer la lista de capturas.")}>
              <button type="button" class="btn" onClick={load}>
                {t("Reintentar")}
              </button>
            </EmptyState>
          ) : (
            <Progress label={t("Leyendo las capturas…")} />
          )}
        </div>
      </div>
    );
  }
  return (
    <div class="section">
      {list.length === 0 ? (
        <div class="panel">
          <EmptyState icon="chart" title={t("Aún no hay capturas")}>
            <p>
              {t(
                "Una captura guarda cada cuadro y los sensores de un rato de juego; aquí ves si hubo tirones, por qué y qué cambiar. Graba una desde En vivo o con el atajo de teclado mientras juegas.",
              )}
            </p>
            <button type="button" class="btn btn-primary" onClick={() => go("envivo")}>
              {t("Ir a En vivo")}
            </button>
          </EmptyState>
        </div>
      ) : (
        <section class="panel">
          <header>
            <h2>{list.length === 1 ? t("1 captura guardada") : t("{0} capturas guardadas", list.length)}</h2>
            <button
              type="button"
              class="btn"
              disabled={picked.length !== 2}
              onClick={() =>
                go(
                  "analizador",
                  `compare/${encodeURIComponent(picked[0] ?? "")}/${encodeURIComponent(picked[1] ?? "")}`,
                )
              }
            >
              <Icon name="compare" size={16} />
              {picked.length === 2 ? t("Comparar las dos") : t("Marca dos para compararlas")}
            </button>
            <button type="button" class="btn btn-danger" onClick={() => setAsked({ kind: "delete_all" })}>
              <Icon name="trash" size={16} />
              {t("Borrar todas")}
            </button>
          </header>
          <p class="muted">{t("Abre una captura para ver su veredicto, sus tirones y sus sensores.")}</p>
          <table class="list captures">
            <thead>
              <tr>
                <th>
                  <span class="visually-hidden">{t("Comparar")}</span>
                </th>
                <th>{t("Captura")}</th>
                <th class="num">{t("Duración")}</th>
                <th class="num">{t("FPS medios")}</th>
                <th class="num">{t("1 % bajos")}</th>
                <th class="num">{t("0,1 % bajos")}</th>
                <th class="num">{t("Cuadros")}</th>
                <th>
                  <span class="visually-hidden">{t("Acciones")}</span>
                </th>
              </tr>
            </thead>
            <tbody>
              {list.map((c) => (
                <CaptureRow
                  key={c.id}
                  capture={c}
                  picked={picked.includes(c.id)}
                  editing={editing === c.id}
                  draft={draft}
                  onToggle={() => toggle(c.id)}
                  onDraft={setDraft}
                  onRename={() => void rename(c.id)}
                  onEdit={(start) => {
                    if (start) setDraft(c.name ?? "");
                    setEditing(start ? c.id : null);
                  }}
                  onDelete={() => setAsked({ kind: "delete", capture: c })}
                />
              ))}
            </tbody>
          </table>
        </section>
      )}
      {asked && (
        <ConfirmDialog
          danger
          title={asked.kind === "delete" ? t("¿Borrar esta captura?") : t("¿Borrar todas las capturas?")}
          confirm={asked.kind === "delete" ? t("Borrar") : t("Borrar todas")}
          onAnswer={answer}
        >
          <p>
            {asked.kind === "delete"
              ? t("Se borra «{0}» del equipo. No se puede deshacer.", asked.capture.name || asked.capture.id)
              : list.length === 1
                ? t("Se borra la única captura del equipo. No se puede deshacer.")
                : t("Se borran las {0} capturas del equipo. No se puede deshacer.", list.length)}
          </p>
        </ConfirmDialog>
      )}
    </div>
  );
}
