import { useState } from "preact/hooks";
import { post } from "../shared/api";
import { CheckRow } from "../shared/CheckRow";
import { num, withUnit } from "../shared/format";
import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { Progress } from "../shared/Progress";
import type { Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";

interface Platform {
  id?: string;
  name?: string;
  codec?: string;
  encoder?: string;
  res?: string;
  bitrate?: number;
  keyframe?: number;
  rate?: string;
  notes?: string[];
  warn?: string | null;
  hw?: boolean;
}

export interface StreamAdvice {
  summary?: string;
  platforms?: Platform[];
  general?: string[];
  tips?: string[];
}

// Streaming and recording apps that run now, and the encoder settings the program advises for each
// platform, fitted to the player's upload speed.
export function StreamingAdvice({ s }: { s: Snapshot }) {
  const apps = s.streaming?.apps ?? [];
  const [upload, setUpload] = useState("");
  const [advice, setAdvice] = useState<StreamAdvice | null>(null);
  const [busy, setBusy] = useState(false);
  const ask = async () => {
    setBusy(true);
    const body: Record<string, unknown> = {};
    if (upload.trim()) body.upload_mbps = upload.trim().replace(",", ".");
    const reply = await post<StreamAdvice>("/api/stream/suggest", body);
    setBusy(false);
    // The toast tells what failed; advice fitted to an earlier request is not left as if it were the answer.
    setAdvice(reply.kind === "ok" ? reply.data : null);
  };
  return (
    <section class="panel">
      <header>
        <Icon name="stream" />
        <h2>{t("Streaming")}</h2>
      </header>
      {apps.length > 0 ? (
        apps.map((app) => (
          <CheckRow
            key={app.app}
            level={app.encoding ? "good" : "info"}
            badge={app.encoding ? t("Codificando con la tarjeta") : t("Abierto")}
            name={app.app ?? ""}
            detail={t("procesador {0} % · tarjeta {1} %", num(app.cpu, 1), num(app.gpu, 1))}
          />
        ))
      ) : (
        <p class="muted">{t("No hay programas de streaming ni de grabación abiertos.")}</p>
      )}
      <div class="row">
        <label class="field">
          {t("Tu velocidad de subida (Mbps)")}
          <input
            type="text"
            inputMode="decimal"
            value={upload}
            placeholder="20"
            onInput={(e) => setUpload((e.target as HTMLInputElement).value)}
          />
        </label>
        <button type="button" class="btn btn-primary advice-button" disabled={busy} onClick={ask}>
          {t("Ver ajustes recomendados")}
        </button>
      </div>
      {busy && <Progress label={t("Preparando la recomendación…")} />}
      {advice && !busy && (
        <div class="advice">
          {advice.summary && <p class="advice-summary">{advice.summary}</p>}
          <table class="list">
            <thead>
              <tr>
                <th>{t("Plataforma")}</th>
                <th>{t("Codificador")}</th>
                <th>{t("Imagen")}</th>
                <th class="num">{t("Bitrate")}</th>
              </tr>
            </thead>
            <tbody>
              {(advice.platforms ?? []).map((p) => (
                <tr key={p.id ?? p.name}>
                  <td>
                    <strong>{p.name}</strong>
                    {(p.notes ?? []).map((note) => (
                      <div key={note} class="muted">
                        {note}
                      </div>
                    ))}
                    {p.warn && (
                      <div>
                        <LevelBadge level="warn" label={p.warn} />
                      </div>
                    )}
                  </td>
                  <td>
                    {p.codec} · {p.encoder}
                    <div class="muted">
                      {p.rate} · {t("clave cada {0} s", num(p.keyframe))}
                    </div>
                  </td>
                  <td>{p.res}</td>
                  <td class="num">{withUnit(p.bitrate, "kbps")}</td>
                </tr>
              ))}
            </tbody>
          </table>
          {[...(advice.general ?? []), ...(advice.tips ?? [])].map((tip) => (
            <CheckRow key={tip} level="info" name={tip} />
          ))}
        </div>
      )}
    </section>
  );
}
