import { useEffect, useRef, useState } from "preact/hooks";
import { snapshot } from "../frame/poller";
import { get, post } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { EmptyState } from "../shared/EmptyState";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { SlimCleanUp } from "./SlimCleanUp";
import { SlimItems } from "./SlimItems";
import { SlimPause } from "./SlimPause";
import { SlimRestorePoint } from "./SlimRestorePoint";
import { SlimShaderCache } from "./SlimShaderCache";
import { SlimUses } from "./SlimUses";
import { applyNotes, type SlimStatus, slimHeadline } from "./slim_view";
import "./slim.css";

type Preset = "recomendado" | "maximo" | "restaurar";

const presetNames: Record<Preset, string> = {
  recomendado: "Recomendado",
  maximo: "Máximo",
  restaurar: "Restaurar todo",
};

const presetHints: Record<Preset, string> = {
  recomendado: "Apaga solo lo seguro: telemetría, anuncios, actualizadores y apps que no hacen falta al encender.",
  maximo: "También lo moderado, salvo lo que marcaste como usado.",
  restaurar: "Vuelve a dejar todo como estaba antes de que VQ lo cambiara.",
};

const pendingRetryMs = 1500;

// A change or clean-up under way: its words, and whether it is a clean-up.
type Work = { label: string; clean: boolean };

// Windows ligero: what Windows runs that a gaming PC does not need, switched off with its way back.
export function SlimPanel() {
  const [status, setStatus] = useState<SlimStatus | null>(null);
  const [failed, setFailed] = useState(false);
  const [working, setWorking] = useState<Work | null>(null);
  const [asked, setAsked] = useState<Preset | null>(null);

  const shown = useRef(true);
  const retry = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // The status as the program holds it; while another request builds it, asked again until it is built.
  const follow = async (refresh = false) => {
    clearTimeout(retry.current);
    const reply = await get<SlimStatus>(refresh ? "/api/slim?refresh=1" : "/api/slim");
    if (!shown.current) return;
    if (reply.kind === "ok" && reply.data.pending) {
      retry.current = setTimeout(() => void follow(), pendingRetryMs);
      return;
    }
    if (reply.kind === "ok") {
      setStatus(reply.data);
      // A change or clean-up asked for elsewhere, or before the section was left, is followed to its end.
      if (reply.data.working) retry.current = setTimeout(() => void follow(), pendingRetryMs);
    } else setFailed(true);
  };

  useEffect(() => {
    shown.current = true;
    void follow();
    return () => {
      shown.current = false;
      clearTimeout(retry.current);
    };
  }, []);

  const applyReply = (reply: Awaited<ReturnType<typeof post<SlimStatus>>>) => {
    if (reply.kind !== "ok" && reply.kind !== "failed") return;
    // A failure from inside the program comes without the state: the one shown stays.
    if (!reply.data.pending && (reply.kind === "ok" || reply.data.items)) setStatus(reply.data);
    for (const note of applyNotes(reply)) toast(note.text, note.level);
  };

  const run = async (label: string, path: string, body: Record<string, unknown>, change?: string) => {
    setWorking({ label, clean: path === "/api/slim/clean" });
    try {
      // The changes that could not be made are told one by one.
      applyReply(await post<SlimStatus>(path, body, { change, ownFailure: true }));
    } finally {
      setWorking(null);
    }
  };

  const applyPreset = (preset: Preset) =>
    run(t("Aplicando {0}…", t(presetNames[preset])), "/api/slim/apply", { preset }, t("Windows ligero"));
  const setItem = (id: string, on: boolean) =>
    run(t("Aplicando el cambio…"), "/api/slim/apply", { set: { [id]: on ? "on" : "off" } }, t("Windows ligero"));

  // The live snapshot says at once when the game opens or closes; the status read when the panel
  // opened may be from before.
  const playing = snapshot.value.game?.running;
  const gameRunning = typeof playing === "boolean" ? playing : status?.game_running === true;

  if (!status) {
    if (failed)
      return (
        <EmptyState icon="info" title={t("No se pudo leer Windows ligero")}>
          {t("VQ Control no respondió. Vuelve a abrir esta sección en un momento.")}
        </EmptyState>
      );
    return (
      <section class="panel">
        <Progress label={t("Leyendo los servicios, tareas y apps de Windows…")} />
      </section>
    );
  }
  if (status.error) {
    return (
      <EmptyState icon="info" title={status.error}>
        {t("Cierra y vuelve a abrir esta sección para leerlo de nuevo.")}
      </EmptyState>
    );
  }

  // What the program is changing now without this page having asked: told, and not asked twice.
  const elsewhere: Work | null =
    working === null && status.working
      ? status.working === "clean"
        ? { label: t("Limpiando…"), clean: true }
        : { label: t("Aplicando el cambio…"), clean: false }
      : null;
  const shownWork = working ?? elsewhere;
  const presets = status.presets ?? { recomendado: 0, maximo: 0, restaurar: 0 };
  const offNow = (status.items ?? []).filter((item) => item.state === "off").length;
  // A preset over a status without the services and tasks would leave them as they are.
  const unread = status.services_read === false;
  return (
    <div class="slim">
      <section class="panel">
        <header>
          <h2>{t("Windows ligero")}</h2>
        </header>
        <p class="headline-text">{slimHeadline(status)}</p>
        {unread && (
          <button
            type="button"
            class="btn"
            disabled={shownWork !== null}
            onClick={() => {
              setStatus(null);
              void follow(true);
            }}
          >
            {t("Leer de nuevo")}
          </button>
        )}
        <p class="muted">
          {offNow === 1
            ? t("1 de {0} elementos está apagado ahora. Todo se puede restaurar.", status.items?.length ?? 0)
            : t(
                "{0} de {1} elementos están apagados ahora. Todo se puede restaurar.",
                offNow,
                status.items?.length ?? 0,
              )}
        </p>
        <div class="grid cols-3 slim-presets">
          {(Object.keys(presetNames) as Preset[]).map((preset) => (
            <div key={preset} class="tile">
              <div class="tile-label">{t(presetNames[preset])}</div>
              <div class="tile-value figures">{presets[preset]}</div>
              <div class="tile-hint">{t(presetHints[preset])}</div>
              <button
                type="button"
                class={`btn ${preset === "restaurar" ? "" : "btn-primary"}`}
                disabled={shownWork !== null || unread || presets[preset] === 0}
                onClick={() => setAsked(preset)}
              >
                {preset === "restaurar" ? t("Restaurar") : t("Aplicar")}
              </button>
            </div>
          ))}
        </div>
        {shownWork && !shownWork.clean && (
          <Progress label={shownWork.label} detail={t("Los servicios pueden tardar unos segundos en detenerse.")} />
        )}
      </section>
      {asked && (
        <ConfirmDialog
          title={t(presetNames[asked])}
          confirm={asked === "restaurar" ? t("Restaurar") : t("Aplicar")}
          onAnswer={(yes) => {
            const preset = asked;
            setAsked(null);
            if (yes) void applyPreset(preset);
          }}
        >
          <p>
            {presets[asked] === 1 ? t("Se cambiará 1 elemento.") : t("Se cambiarán {0} elementos.", presets[asked])}
          </p>
          <p class="muted">{t(presetHints[asked])}</p>
        </ConfirmDialog>
      )}
      <SlimUses status={status} onChanged={setStatus} onStillReading={() => void follow()} />
      <SlimItems status={status} busy={shownWork !== null} onSwitch={setItem} />
      <SlimPause status={status} onChanged={setStatus} />
      <SlimCleanUp
        status={status}
        busy={shownWork !== null}
        cleaning={shownWork?.clean === true}
        onClean={(ids) => run(t("Limpiando…"), "/api/slim/clean", { ids }, t("Limpieza de disco"))}
      />
      <SlimRestorePoint />
      <SlimShaderCache gameRunning={gameRunning} />
    </div>
  );
}
