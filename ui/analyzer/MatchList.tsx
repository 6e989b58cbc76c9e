import { useState } from "preact/hooks";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { duration, isNumber, num, withUnit } from "../shared/format";
import { Icon } from "../shared/Icon";
import { t } from "../shared/words";
import { mapName } from "./match_reading";
import type { MatchesView, MatchRecord } from "./match_types";

interface Props {
  view: MatchesView;
  selected: number | null;
  versus: number | null;
  onPick: (id: number) => void;
  onCompare: (id: number) => void;
  onDelete: (id: number) => Promise<boolean>;
}

// The kept matches, newest first: one is picked to be shown, and another can be chosen to compare.
export function MatchList({ view, selected, versus, onPick, onCompare, onDelete }: Props) {
  const [asked, setAsked] = useState<MatchRecord | null>(null);
  const list = view.list ?? [];
  const stored = isNumber(view.stored) ? view.stored : list.length;
  const answer = async (confirmed: boolean) => {
    const match = asked;
    setAsked(null);
    if (confirmed && typeof match?.id === "number") await onDelete(match.id);
  };
  return (
    <section class="panel">
      <header>
        <h2>{stored === 1 ? t("1 partida guardada") : t("{0} partidas guardadas", num(stored))}</h2>
        <span class="muted">
          {stored > list.length && `${t("Se muestran las {0} más recientes.", num(list.length))} `}
          {t("Elige una para verla; «Comparar» la pone frente a la elegida.")}
        </span>
      </header>
      <div class="match-scroll">
        <table class="list matches">
          <thead>
            <tr>
              <th>{t("Partida")}</th>
              <th>{t("Mapa")}</th>
              <th class="num">{t("Duración")}</th>
              <th class="num">{t("FPS medios")}</th>
              <th class="num">{t("1 % bajos")}</th>
              <th class="num">{t("Tirones/min")}</th>
              <th class="num">{t("Ping")}</th>
              <th>{t("Config.")}</th>
              <th>
                <span class="visually-hidden">{t("Acciones")}</span>
              </th>
            </tr>
          </thead>
          <tbody>
            {list.map((match) => {
              const id = typeof match.id === "number" ? match.id : null;
              const picked = id !== null && id === selected;
              return (
                <tr key={id ?? match.when} class={picked ? "match-picked" : id === versus ? "match-versus" : undefined}>
                  <td>
                    <button
                      type="button"
                      class="link-button"
                      aria-pressed={picked}
                      disabled={id === null}
                      onClick={() => id !== null && onPick(id)}
                    >
                      <strong>{match.when ?? "—"}</strong>
                      <span class="muted"> · {match.game ?? ""}</span>
                    </button>
                  </td>
                  <td>{mapName(view, match.map) || <span class="muted">{t("Sin mapa")}</span>}</td>
                  <td class="num">{duration(match.dur_s)}</td>
                  <td class="num">{num(match.fps_avg)}</td>
                  <td class="num">{num(match.low1)}</td>
                  <td class="num">{num(match.hitch_min, 2)}</td>
                  <td class="num">{withUnit(match.ping, "ms")}</td>
                  <td>{typeof match.cfg_num === "number" ? t("N.º {0}", match.cfg_num) : "—"}</td>
                  <td class="num">
                    <span class="row actions">
                      <button
                        type="button"
                        class="btn btn-small"
                        disabled={picked || id === null}
                        onClick={() => id !== null && onCompare(id)}
                        aria-label={t("Comparar la partida del {0}", match.when ?? "")}
                      >
                        <Icon name="compare" size={14} />
                        {t("Comparar")}
                      </button>
                      <button
                        type="button"
                        class="btn btn-small btn-danger"
                        onClick={() => setAsked(match)}
                        aria-label={t("Borrar la partida del {0}", match.when ?? "")}
                      >
                        <Icon name="trash" size={14} />
                      </button>
                    </span>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {asked && (
        <ConfirmDialog danger title={t("¿Borrar esta partida?")} confirm={t("Borrar")} onAnswer={answer}>
          <p>{t("Se borra la partida del {0} y sus cifras. No se puede deshacer.", asked.when ?? "")}</p>
        </ConfirmDialog>
      )}
    </section>
  );
}
