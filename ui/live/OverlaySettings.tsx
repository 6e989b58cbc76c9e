import { useEffect, useState } from "preact/hooks";
import { pollSoon } from "../frame/poller";
import { get, post } from "../shared/api";
import { LevelBadge } from "../shared/LevelBadge";
import { lang } from "../shared/lang";
import { levelOf } from "../shared/level";
import { Switch } from "../shared/Switch";
import type { Snapshot } from "../shared/snapshot";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { toggledItems } from "./overlay_items";

export interface OverlayConfig {
  enabled?: boolean;
  hotkey?: string;
  items?: string[];
  scale?: number;
  opacity?: number;
  logo?: boolean;
}

export interface OverlayView {
  cfg?: OverlayConfig;
  items?: { id: string; label: string; unit: string }[];
  hotkey_ok?: boolean;
  move?: boolean;
  err?: string | null;
}

// The combinations offered for showing and hiding the overlay; none is one the record panel offers.
const overlayHotkeys: readonly string[] = [
  "Ctrl+Shift+L",
  "Ctrl+Shift+P",
  "Ctrl+Alt+L",
  "Ctrl+Alt+O",
  "Ctrl+F8",
  "F8",
  "ScrollLock",
  "Pause",
];

// The key that shows and hides the overlay, as it stands: a combination the system refused is no key
// in the game, and says what to do.
function hotkeyHint(hotkey: string, registered: boolean): string {
  if (!hotkey) return t("Sin atajo en el juego.");
  if (!registered)
    return t("{0} no funciona en el juego: ya la usa otra aplicación o Windows. Elige otra combinación abajo.", hotkey);
  return t("Atajo en el juego: {0}", hotkey);
}

// The overlay over the game: switched on here, its readings chosen, and a preview of what it shows now.
export function OverlaySettings({ s }: { s: Snapshot }) {
  const [view, setView] = useState<OverlayView | null>(null);
  const [hotkey, setHotkey] = useState<string | null>(null);
  // Read once the window is shown (the client holds reads back while it is hidden).
  useEffect(() => {
    void get<OverlayView>("/api/overlay").then((reply) => {
      if (reply.kind === "ok") setView(reply.data);
    });
  }, []);
  // The overlay's hotkey switches it from inside the game: the tick's own word follows it.
  const live = s.overlay?.on;
  useEffect(() => {
    if (typeof live !== "boolean") return;
    setView((known) =>
      known?.cfg && known.cfg.enabled !== live ? { ...known, cfg: { ...known.cfg, enabled: live } } : known,
    );
  }, [live]);
  if (!view?.cfg) return null;
  const cfg = view.cfg;
  const chosen = cfg.items ?? [];

  const save = async (body: Record<string, unknown>) => {
    const reply = await post<{ ok?: boolean; msg?: string; cfg?: OverlayConfig }>("/api/overlay", body);
    if (reply.kind !== "ok" && reply.kind !== "failed") return;
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    // A change the program could not keep comes with the settings as they stand.
    setView({ ...view, cfg: reply.data.cfg ?? cfg, move: body.move === undefined ? view.move : body.move === true });
    pollSoon();
  };
  // Whether the system took a new combination is read back from the settings.
  const changeKey = async () => {
    await save({ hotkey: hotkey ?? current });
    setHotkey(null);
    const again = await get<OverlayView>("/api/overlay");
    if (again.kind === "ok") setView(again.data);
  };
  const current = cfg.hotkey ?? "";
  const registered = view.hotkey_ok === true;

  return (
    <section class="panel overlay-settings">
      <header>
        <h2>{t("Overlay sobre el juego")}</h2>
      </header>
      <Switch
        label={t("Mostrar el overlay")}
        hint={hotkeyHint(current, registered)}
        checked={cfg.enabled === true}
        onChange={(on) => save({ enabled: on })}
      />
      <Switch
        label={t("Colocar con el ratón")}
        hint={t("Arrastra el overlay a su sitio y apaga esto al terminar.")}
        checked={view.move === true}
        onChange={(on) => save({ move: on })}
      />
      {view.err && <p class="muted">{view.err}</p>}
      <div class="row hotkey-row">
        <span>{t("Atajo para mostrarlo u ocultarlo:")}</span>
        <select
          aria-label={t("Atajo para mostrarlo u ocultarlo:")}
          value={hotkey ?? current}
          onChange={(e) => setHotkey((e.target as HTMLSelectElement).value)}
        >
          {current && !overlayHotkeys.includes(current) && <option value={current}>{current}</option>}
          {!current && <option value="">{t("Ninguno")}</option>}
          {overlayHotkeys.map((key) => (
            <option key={key} value={key}>
              {key}
            </option>
          ))}
        </select>
        {hotkey !== null && hotkey !== current && (
          <button type="button" class="btn" onClick={() => void changeKey()}>
            {t("Usar este atajo")}
          </button>
        )}
        {current && !registered && <LevelBadge level="warn" label={t("No se pudo registrar")} />}
      </div>
      <div class="grid cols-2">
        <label class="field">
          {t("Tamaño: {0} %", cfg.scale ?? 100)}
          <input
            type="range"
            min={50}
            max={200}
            step={10}
            value={cfg.scale ?? 100}
            onChange={(e) => save({ scale: Number((e.target as HTMLInputElement).value) })}
          />
        </label>
        <label class="field">
          {t("Opacidad: {0} %", cfg.opacity ?? 85)}
          <input
            type="range"
            min={20}
            max={100}
            step={5}
            value={cfg.opacity ?? 85}
            onChange={(e) => save({ opacity: Number((e.target as HTMLInputElement).value) })}
          />
        </label>
      </div>
      <fieldset class="overlay-items">
        <legend>{t("Datos que muestra")}</legend>
        {(view.items ?? []).map((item) => (
          <label key={item.id} class="overlay-item">
            <input
              type="checkbox"
              checked={chosen.includes(item.id)}
              onChange={(e) => save({ items: toggledItems(chosen, item.id, (e.target as HTMLInputElement).checked) })}
            />
            {t(item.label)}
            {item.unit && <span class="muted"> {item.unit}</span>}
          </label>
        ))}
      </fieldset>
      <OverlayPreview rows={s.ov ?? []} />
      <OverlayForStreaming />
    </section>
  );
}

// The same readings for a stream: as a browser source (the rows as text, or the overlay's own
// picture), or as a window of their own to capture.
function OverlayForStreaming() {
  // An English player's source asks for the rows in English.
  const english = lang.value === "en";
  const sources = [
    {
      address: `${location.origin}/overlay${english ? "?lang=en" : ""}`,
      what: t("Los datos en texto, con fondo transparente"),
    },
    { address: `${location.origin}/overlay?pic=1`, what: t("El overlay tal como se pinta sobre el juego") },
  ];
  const openWindow = async () => {
    await post("/api/overlay/window", {}, { failure: t("No se pudo abrir la ventana del overlay.") });
  };
  const copy = async (address: string) => {
    try {
      await navigator.clipboard.writeText(address);
      toast(t("Dirección copiada."), "good");
    } catch {
      toast(t("No se pudo copiar: selecciónala y cópiala a mano."), "warn");
    }
  };
  return (
    <div class="overlay-streaming">
      <h3>{t("Para tu stream")}</h3>
      <p class="muted">{t("En OBS, añade una fuente de navegador con una de estas direcciones:")}</p>
      {sources.map((source) => (
        <div key={source.address} class="row">
          <code class="overlay-address">{source.address}</code>
          <button type="button" class="btn btn-small" onClick={() => void copy(source.address)}>
            {t("Copiar")}
          </button>
          <span class="muted">{source.what}</span>
        </div>
      ))}
      <div class="row">
        <button type="button" class="btn btn-small" onClick={() => void openWindow()}>
          {t("Abrir en una ventana")}
        </button>
        <span class="muted">{t("Para capturarla como ventana.")}</span>
      </div>
    </div>
  );
}

// What the overlay shows now, as it looks over the game.
function OverlayPreview({ rows }: { rows: NonNullable<Snapshot["ov"]> }) {
  if (rows.length === 0) return <p class="muted">{t("Con el juego abierto aquí se ve lo que muestra el overlay.")}</p>;
  return (
    <section class="overlay-preview" aria-label={t("Vista previa del overlay")}>
      {/* The diagnosis's findings follow its line under the same id. */}
      {rows.map((row) => (
        <div key={`${row.id}:${row.value}`} class={`overlay-preview-row lv-${levelOf(row.level)}`}>
          <span class="muted">{t(row.label ?? "")}</span>
          <span class="figures">
            {row.value}
            {row.unit && <small> {row.unit}</small>}
          </span>
        </div>
      ))}
    </section>
  );
}
