import { CheckRow } from "../shared/CheckRow";
import { FindingCard } from "../shared/FindingCard";
import { duration, isNumber, num } from "../shared/format";
import { lightLevel } from "../shared/level";
import { StatTile } from "../shared/StatTile";
import { t } from "../shared/words";
import {
  confidenceWord,
  configChangeNotes,
  mapChoices,
  mapName,
  noPartnerText,
  valueText,
  verdictLevel,
  verdictTitle,
} from "./match_reading";
import type { ChangeEntry, MatchesView, MatchRecord } from "./match_types";

interface Props {
  view: MatchesView;
  match: MatchRecord;
  onMap: (map: string | null) => void;
  onClearVersus: () => void;
}

function MapPicker({ view, match, onMap }: Pick<Props, "view" | "match" | "onMap">) {
  const choices = mapChoices(view, match);
  return (
    <label class="inline-choice">
      <span>{t("Mapa de esta partida")}</span>
      <select
        value={typeof match.map === "string" ? match.map : ""}
        onChange={(event) => {
          const value = (event.currentTarget as HTMLSelectElement).value;
          onMap(value || null);
        }}
      >
        <option value="">{t("Sin marcar")}</option>
        {choices.map((row) => (
          <option key={row.id} value={row.id}>
            {row.name ?? row.id}
          </option>
        ))}
        <option value="grande">{t("Mapa grande")}</option>
        <option value="chico">{t("Mapa chico")}</option>
      </select>
    </label>
  );
}

export function ChangeTable({ changes }: { changes: readonly ChangeEntry[] }) {
  return (
    <table class="list changes">
      <thead>
        <tr>
          <th>{t("Ajuste")}</th>
          <th>{t("Antes")}</th>
          <th>{t("Después")}</th>
        </tr>
      </thead>
      <tbody>
        {changes.map(([key, before, after]) => (
          <tr key={key}>
            <td>{key}</td>
            <td>{valueText(before)}</td>
            <td>{valueText(after)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

// One match: its figures, how it compares with an earlier one, and what changed in the game's
// configuration since the match before it.
export function MatchDetail({ view, match, onMap, onClearVersus }: Props) {
  const cmp = view.cmp;
  const chg = view.chg;
  const { changes, notes } = configChangeNotes(view);
  const map = mapName(view, match.map);
  return (
    <section class="panel" aria-label={t("Partida elegida")}>
      <header>
        <h2>{t("Partida del {0}", match.when ?? "—")}</h2>
        <span class="muted">{[match.game, map, duration(match.dur_s)].filter(Boolean).join(" · ")}</span>
      </header>
      <div class="grid cols-4">
        <StatTile label={t("FPS medios")} value={num(match.fps_avg)} />
        <StatTile label={t("1 % bajos")} value={num(match.low1)} hint={t("0,1 % bajos: {0}", num(match.low01))} />
        <StatTile label={t("Estabilidad")} value={num(match.stab)} unit="%" hint={t("1 % bajos ÷ FPS medios")} />
        <StatTile
          label={t("Tirones notorios")}
          value={num(match.hitch_min, 2)}
          unit={t("/min")}
          hint={t("{0} en toda la partida", num(match.hitch))}
        />
        <StatTile
          label={t("Ping")}
          value={num(match.ping)}
          unit="ms"
          hint={isNumber(match.jitter) ? t("jitter {0} ms", num(match.jitter, 1)) : undefined}
        />
        <StatTile label={t("Pérdida")} value={num(match.loss, 2)} unit="%" />
        <StatTile label={t("Procesador")} value={num(match.cpu_avg)} unit="%" />
        <StatTile label={t("Tarjeta gráfica")} value={num(match.gpu_avg)} unit="%" />
      </div>
      <MapPicker view={view} match={match} onMap={onMap} />
      {cmp ? (
        <FindingCard level={verdictLevel(cmp)} title={verdictTitle(cmp)} badge={confidenceWord(cmp.conf)}>
          <div class="match-lines">
            {(cmp.lines ?? []).map((line) => (
              <CheckRow key={line.text} level={lightLevel(line.lvl, "info")} name={line.text ?? ""} />
            ))}
          </div>
          {cmp.map_note && <p class="muted">{cmp.map_note}</p>}
          <div class="row">
            <span class="muted">
              {cmp.picked
                ? t("Comparada con la partida que elegiste.")
                : t("Comparada con la partida anterior más parecida.")}
            </span>
            {cmp.picked && (
              <button type="button" class="btn btn-small btn-ghost" onClick={onClearVersus}>
                {t("Comparar con la anterior")}
              </button>
            )}
          </div>
        </FindingCard>
      ) : (
        <p class="muted">{noPartnerText(view, match)}</p>
      )}
      {chg && (
        <div class="match-changes">
          <h3>
            {typeof chg.from_num === "number" && typeof chg.to_num === "number" && chg.from_num !== chg.to_num
              ? t(
                  "Qué cambió desde la partida del {0} (configuración {1} → {2})",
                  chg.prev?.when ?? "",
                  chg.from_num,
                  chg.to_num,
                )
              : t("Qué cambió desde la partida del {0}", chg.prev?.when ?? "")}
          </h3>
          {changes.length > 0 && <ChangeTable changes={changes} />}
          {notes.map((note) => (
            <p key={note} class="muted">
              {note}
            </p>
          ))}
        </div>
      )}
    </section>
  );
}
