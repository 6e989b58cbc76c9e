import { useEffect, useRef, useState } from "preact/hooks";
import "./update.css";
import { get, post, stateIn } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { EmptyState } from "../shared/EmptyState";
import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { Progress } from "../shared/Progress";
import { StatTile } from "../shared/StatTile";
import { Switch } from "../shared/Switch";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { safeNotes } from "./notes_html";
import {
  headline,
  installShare,
  isInstalling,
  isSkipped,
  isWorking,
  lastCheckText,
  offeredChanges,
  resultLine,
  truthy,
  type UpdateStatus,
  versionLabel,
} from "./update_view";

// While the program checks or installs, the panel follows it at this pace; otherwise it asks only
// when it is opened and after the player's own actions.
const followMs = 700;

function Notes({ html }: { html: string }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    box.current?.replaceChildren(safeNotes(html));
  }, [html]);
  return <div class="update-notes" ref={box} />;
}

export function UpdatePanel() {
  const [status, setStatus] = useState<UpdateStatus | null>(null);
  const [lost, setLost] = useState(false);
  const [confirming, setConfirming] = useState(false);
  // A skipped version shown again on the player's request, for this visit only.
  const [reopened, setReopened] = useState(false);

  const load = async () => {
    const reply = await get<UpdateStatus>("/api/update");
    if (reply.kind === "ok" && reply.data && typeof reply.data === "object") {
      setStatus(reply.data);
      setLost(false);
    } else {
      setLost(true);
    }
  };

  useEffect(() => {
    void load();
  }, []);

  const working = status ? isWorking(status) : false;
  useEffect(() => {
    if (!working) return;
    const timer = setInterval(() => {
      if (!document.hidden) void load();
    }, followMs);
    return () => clearInterval(timer);
  }, [working]);

  const act = async (body: Record<string, unknown>) => {
    const reply = await post<UpdateStatus>("/api/update", body);
    // A step that failed still comes with the updater's state.
    const next = stateIn(reply, "phase");
    if (!next) return;
    setStatus(next);
    if (reply.kind === "ok" && next.msg2) toast(next.msg2, "good");
  };

  if (!status) {
    return (
      <section class="panel update-panel">
        <header>
          <Icon name="download" />
          <h2>{t("Actualizaciones")}</h2>
        </header>
        {lost ? (
          <EmptyState title={t("No se pudo leer el estado de las actualizaciones")}>
            <p>{t("VQ Control no respondió. Vuelve a intentarlo en unos segundos.")}</p>
            <button
              type="button"
              class="btn"
              onClick={() => {
                setLost(false);
                void load();
              }}
            >
              {t("Reintentar")}
            </button>
          </EmptyState>
        ) : (
          <Progress label={t("Leyendo el estado de las actualizaciones…")} />
        )}
      </section>
    );
  }

  const head = headline(status);
  const result = resultLine(status.result);
  const skipped = isSkipped(status) && !reopened;
  const changes = skipped ? [] : offeredChanges(status);
  const installing = isInstalling(status);
  const offer = status.available && status.latest && !skipped ? status.latest : null;
  const skippedVersion = skipped ? versionLabel(status.latest?.version) : "";
  const page = typeof status.page === "string" && /^https?:\/\//i.test(status.page) ? status.page : "";

  return (
    <section class="panel update-panel">
      <header>
        <Icon name="download" />
        <h2>{t("Actualizaciones")}</h2>
        <LevelBadge level={head.level} label={head.badge} />
      </header>
      <p class="update-headline" aria-live="polite">
        {head.text}
      </p>

      <div class="grid cols-3">
        <StatTile label={t("Versión instalada")} value={versionLabel(status.current) || "—"} />
        <StatTile
          label={t("Versión nueva")}
          value={offer ? versionLabel(offer.version) : skippedVersion || "—"}
          hint={
            skipped
              ? t("Saltada")
              : offer && typeof offer.date === "string" && offer.date
                ? t("Publicada el {0}", offer.date)
                : undefined
          }
        />
        <StatTile label={t("Última búsqueda")} value={lastCheckText(status.last_check)} />
      </div>

      {installing ? (
        <Progress
          label={status.msg || t("Instalando…")}
          value={installShare(status)}
          detail={
            status.game_open
              ? t("El juego está abierto: VQ Control volverá sin abrir su ventana.")
              : t("No cierres VQ Control: se cerrará solo y volverá a abrir con la versión nueva.")
          }
        />
      ) : (
        <div class="row">
          <button type="button" class="btn" disabled={working} onClick={() => act({ action: "check" })}>
            {t("Buscar actualizaciones")}
          </button>
          {offer && status.can_install && (
            <button type="button" class="btn btn-primary" disabled={working} onClick={() => setConfirming(true)}>
              <Icon name="download" size={16} />
              {t("Instalar {0}", versionLabel(offer.version))}
            </button>
          )}
          {offer && !isSkipped(status) && (
            <button type="button" class="btn" disabled={working} onClick={() => act({ action: "dismiss" })}>
              {t("Saltar esta versión")}
            </button>
          )}
          {skipped && (
            <button type="button" class="btn" onClick={() => setReopened(true)}>
              {t("Ver la {0}", skippedVersion)}
            </button>
          )}
          {offer && !status.can_install && (
            <span class="muted">
              {t("Esta versión no se puede instalar desde la app.")}{" "}
              {page && (
                <a href={page} target="_blank" rel="noopener noreferrer">
                  {t("Descárgala del sitio")}
                </a>
              )}
            </span>
          )}
        </div>
      )}

      {result && (
        <div class={`update-result lv-${result.level}`}>
          <LevelBadge level={result.level} label={t("Última actualización")} />
          <span>{result.text}</span>
        </div>
      )}

      {changes.length > 0 && (
        <div class="update-changes">
          <h3>{t("Novedades")}</h3>
          {changes.map((change) => (
            <article key={change.version} class="update-change">
              <h4>{change.version}</h4>
              {change.html ? <Notes html={change.html} /> : <p class="muted">{t("Sin notas para esta versión.")}</p>}
            </article>
          ))}
        </div>
      )}

      <Switch
        label={t("Buscar actualizaciones al abrir")}
        hint={t("Una vez al día, cuando abres VQ Control. Nada se instala sin que lo pidas.")}
        checked={truthy(status.auto)}
        onChange={(on) => act({ action: "auto", on })}
      />

      {confirming && offer && (
        <ConfirmDialog
          title={t("¿Instalar {0}?", versionLabel(offer.version))}
          confirm={t("Instalar y reiniciar")}
          onAnswer={(yes) => {
            setConfirming(false);
            if (yes) void act({ action: "install" });
          }}
        >
          <p>
            {t(
              "VQ Control descargará la versión nueva, comprobará su firma y se cerrará unos segundos para instalarla. Tus datos y ajustes se quedan.",
            )}
          </p>
        </ConfirmDialog>
      )}
    </section>
  );
}
