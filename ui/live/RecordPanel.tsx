import { useState } from "preact/hooks";
import { pollSoon } from "../frame/poller";
import { go } from "../frame/sections";
import { post } from "../shared/api";
import { isNumber } from "../shared/format";
import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { Progress } from "../shared/Progress";
import type { Snapshot } from "../shared/snapshot";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { delays, durations, hotkeys, storedChoice, withStored } from "./record_choices";
import { framesText, recordingDetail } from "./record_reading";

function lengthLabel(seconds: number): string {
  const named = durations.find((d) => d.seconds === seconds);
  if (named) return t(named.label);
  return seconds < 60 ? `${seconds} s` : `${Math.floor(seconds / 60)} min`;
}

// Without the game the program in front is measured in its place, and a recording keeps its frames;
// without PresentMon no frames come from anything.
function withoutGame(s: Snapshot): string {
  if (s.fps?.presentmon === false) return t("Sin el juego abierto se graban los sensores.");
  const app = s.app?.running === true ? s.app.name : undefined;
  return app
    ? t("Sin el juego abierto se graban los FPS de {0} y los sensores.", app)
    : t("Sin el juego abierto se graban los sensores, y los FPS de la app que tengas al frente si los da.");
}

export interface RecordReply {
  ok?: boolean;
  msg?: string;
  hotkey?: string | null;
}

// Records a stretch of play for the Analizador: how long, after how many seconds, under what name,
// and the key that starts and stops a recording from inside the game.
export function RecordPanel({ s }: { s: Snapshot }) {
  const rec = s.rec ?? {};
  const prefs = s.prefs ?? {};
  const [length, setLength] = useState<number | null>(null);
  const [delay, setDelay] = useState<number | null>(null);
  const [name, setName] = useState("");
  const [hotkey, setHotkey] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const storedLength = storedChoice(prefs.rec_duration, 30);
  const storedDelay = storedChoice(prefs.rec_delay, 0);
  const chosenLength = length ?? storedLength;
  const chosenDelay = delay ?? storedDelay;
  const lengthChoices = withStored(
    durations.map((d) => d.seconds),
    storedLength,
  );
  const waiting = isNumber(rec.waiting) && rec.waiting > 0;

  const act = async (path: string, body: Record<string, unknown> = {}) => {
    setBusy(true);
    const reply = await post<RecordReply>(path, body);
    setBusy(false);
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    pollSoon();
    return reply;
  };
  const start = () => act("/api/record/start", { duration: chosenLength, delay: chosenDelay, name: name.trim() });
  // "Cancelar" keeps nothing, also when the countdown ends while its request is on the way.
  const stop = () => act("/api/record/stop", waiting ? { cancel: true } : {});
  const changeKey = async () => {
    const reply = await act("/api/hotkey", { hotkey: hotkey ?? rec.hotkey ?? "" });
    if (reply.kind === "ok") setHotkey(null);
  };

  return (
    <section class="panel">
      <header>
        <Icon name="record" />
        <h2>{t("Grabar una captura")}</h2>
        {rec.recording && !waiting && <LevelBadge level="bad" label={t("Grabando")} />}
      </header>
      {rec.recording ? (
        <div class="record-live">
          {waiting ? (
            <>
              <div class="countdown figures" aria-live="polite">
                {Math.ceil(rec.waiting as number)}
              </div>
              <p>
                {s.fps?.presentmon === false
                  ? t(
                      "La grabación empieza en {0} s: solo se grabarán los sensores, porque no se pueden leer los FPS.",
                      Math.ceil(rec.waiting as number),
                    )
                  : s.game?.running === false
                    ? t(
                        "La grabación empieza en {0} s: pon al frente la app que quieras medir.",
                        Math.ceil(rec.waiting as number),
                      )
                    : t("La grabación empieza en {0} s: vuelve al juego.", Math.ceil(rec.waiting as number))}
              </p>
            </>
          ) : (
            <Progress
              label={rec.name ? t("Grabando «{0}»", rec.name) : t("Grabando")}
              value={isNumber(rec.duration) && rec.duration > 0 ? (rec.elapsed ?? 0) / rec.duration : undefined}
              detail={recordingDetail(rec.elapsed, rec.duration, rec.frames)}
            />
          )}
          <button type="button" class="btn btn-danger" disabled={busy} onClick={stop}>
            <Icon name="stop" size={16} />
            {waiting ? t("Cancelar") : t("Detener y guardar")}
          </button>
        </div>
      ) : (
        <div class="grid cols-3">
          <label class="field">
            {t("Duración")}
            <select value={chosenLength} onChange={(e) => setLength(Number((e.target as HTMLSelectElement).value))}>
              {lengthChoices.map((seconds) => (
                <option key={seconds} value={seconds}>
                  {lengthLabel(seconds)}
                </option>
              ))}
            </select>
          </label>
          <label class="field">
            {t("Empezar tras")}
            <select value={chosenDelay} onChange={(e) => setDelay(Number((e.target as HTMLSelectElement).value))}>
              {withStored(delays, storedDelay).map((d) => (
                <option key={d} value={d}>
                  {d === 0 ? t("Al momento") : `${d} s`}
                </option>
              ))}
            </select>
          </label>
          <label class="field">
            {t("Nombre (opcional)")}
            <input
              type="text"
              maxLength={60}
              value={name}
              placeholder={t("p. ej. Partida en Rebirth")}
              onInput={(e) => setName((e.target as HTMLInputElement).value)}
            />
          </label>
        </div>
      )}
      {!rec.recording && (
        <div class="row">
          <button type="button" class="btn btn-primary" disabled={busy} onClick={start}>
            <Icon name="record" size={16} />
            {t("Grabar")}
          </button>
          {s.game?.running === false && <span class="muted">{withoutGame(s)}</span>}
        </div>
      )}
      {!rec.recording && rec.failed && (
        <div class="row record-failed">
          <LevelBadge level="bad" label={t("La última grabación no se guardó")} />
          <span>{rec.failed}</span>
        </div>
      )}
      {rec.last?.id && (
        <div class="row spread record-last">
          <span>
            {t("Última captura:")} <strong>{rec.last.name || rec.last.id}</strong>{" "}
            <span class="muted">{framesText(rec.last.frames)}</span>
          </span>
          <button
            type="button"
            class="btn"
            onClick={() => go("analizador", `capture/${encodeURIComponent(rec.last?.id ?? "")}`)}
          >
            {t("Abrir en Analizador")}
          </button>
        </div>
      )}
      <div class="row hotkey-row">
        <span>{t("Atajo para grabar desde el juego:")}</span>
        <select
          aria-label={t("Atajo para grabar desde el juego:")}
          value={hotkey ?? rec.hotkey ?? ""}
          onChange={(e) => setHotkey((e.target as HTMLSelectElement).value)}
        >
          {rec.hotkey && !hotkeys.includes(rec.hotkey) && <option value={rec.hotkey}>{rec.hotkey}</option>}
          {!rec.hotkey && <option value="">{t("Ninguno")}</option>}
          {hotkeys.map((key) => (
            <option key={key} value={key}>
              {key}
            </option>
          ))}
        </select>
        {hotkey !== null && hotkey !== rec.hotkey && (
          <button type="button" class="btn" disabled={busy} onClick={changeKey}>
            {t("Usar este atajo")}
          </button>
        )}
        {rec.hotkey_ok === false && <LevelBadge level="warn" label={t("No se pudo registrar")} />}
      </div>
    </section>
  );
}
