import { go } from "../frame/sections";
import { startAnalysis } from "../home/home_data";
import { CheckRow } from "../shared/CheckRow";
import { EmptyState } from "../shared/EmptyState";
import { isNumber, num } from "../shared/format";
import { LevelBadge } from "../shared/LevelBadge";
import { lightLevel } from "../shared/level";
import { t } from "../shared/words";
import { ChangeTable } from "./MatchDetail";
import { groupCount, isBest, mapMix, metricText, valueText } from "./match_reading";
import type { ConfigComparison, ConfigGroup } from "./match_types";

interface Props {
  comparison: ConfigComparison;
  onFilter: (cmap: string) => void;
}

function MapFilter({ comparison, onFilter }: Props) {
  return (
    <label class="inline-choice">
      <span>{t("Partidas en")}</span>
      <select
        value={comparison.mapf ?? "all"}
        onChange={(event) => onFilter((event.currentTarget as HTMLSelectElement).value)}
      >
        <option value="all">{t("Todos los mapas")}</option>
        <option value="grande">{t("Mapas grandes")}</option>
        <option value="chico">{t("Mapas chicos")}</option>
        <option value="none">{t("Sin mapa marcado")}</option>
        {(comparison.maps ?? []).map((map) => (
          <option key={map.id} value={map.id}>
            {map.name ?? map.id}
          </option>
        ))}
      </select>
    </label>
  );
}

function GroupHead({ group, winner }: { group: ConfigGroup; winner: boolean }) {
  return (
    <th class="num cfg-head">
      <div>{t("Configuración {0}", group.num)}</div>
      {winner && <LevelBadge level="good" label={t("la mejor")} />}
      <div class="muted">{groupCount(group)}</div>
      {group.framegen === true && <div class="muted">{t("con generación de fotogramas")}</div>}
    </th>
  );
}

// Which of the game configurations played gave the best matches: the answer in words, then each
// configuration's averages side by side with the best of each figure marked, then what each one changed.
export function ConfigTable({ comparison, onFilter }: Props) {
  const groups = comparison.groups ?? [];
  const metrics = comparison.metrics ?? [];
  // The legend explains the green marks only where some figure carries one.
  const marked = groups.some((group) => metrics.some((metric) => isBest(comparison, metric.k, group)));
  const lines = comparison.lines ?? [];
  const legacy = isNumber(comparison.legacy) ? comparison.legacy : 0;
  const anyMaps = groups.some((group) => mapMix(group) !== "");
  const anyRwc = groups.some((group) => group.rwc !== null && group.rwc !== undefined);
  return (
    <section class="panel" aria-label={t("Comparación de configuraciones")}>
      <header>
        <h2>{t("Comparación de configuraciones")}</h2>
        <MapFilter comparison={comparison} onFilter={onFilter} />
      </header>
      {groups.length === 0 ? (
        <EmptyState icon="compare" title={t("Sin configuraciones que comparar")}>
          <p>
            {t(
              "Las partidas se agrupan por la configuración del juego con que se jugaron. Con partidas de dos configuraciones distintas aquí ves cuál rinde mejor.",
            )}
          </p>
          {legacy > 0 && (
            <>
              <p>
                {legacy === 1
                  ? t(
                      "Tu partida de este juego se jugó sin que VQ conociera la configuración: la lee al empezar cada partida del archivo de configuración del juego, que encuentra la revisión de la PC.",
                    )
                  : t(
                      "Tus {0} partidas de este juego se jugaron sin que VQ conociera la configuración: la lee al empezar cada partida del archivo de configuración del juego, que encuentra la revisión de la PC.",
                      num(legacy),
                    )}
              </p>
              <button
                type="button"
                class="btn"
                onClick={() => {
                  void startAnalysis();
                  go("optimizar", "revision");
                }}
              >
                {t("Revisar mi PC")}
              </button>
            </>
          )}
        </EmptyState>
      ) : (
        <>
          {lines.length > 0 && (
            <div class="match-lines">
              {lines.map((line) => (
                <CheckRow key={line.text} level={lightLevel(line.lvl, "info")} name={line.text ?? ""} />
              ))}
            </div>
          )}
          <div class="match-scroll">
            <table class="list cfg-table">
              <thead>
                <tr>
                  <th>{t("Cifra")}</th>
                  {groups.map((group) => (
                    <GroupHead key={group.num} group={group} winner={comparison.win === group.num} />
                  ))}
                </tr>
              </thead>
              <tbody>
                <tr>
                  <td class="muted">{t("Jugada")}</td>
                  {groups.map((group) => (
                    <td key={group.num} class="num">
                      {group.first === group.last ? group.first : `${group.first ?? ""} – ${group.last ?? ""}`}
                    </td>
                  ))}
                </tr>
                {anyMaps && (
                  <tr>
                    <td>{t("Mapas")}</td>
                    {groups.map((group) => (
                      <td key={group.num} class="num">
                        {mapMix(group) || "—"}
                      </td>
                    ))}
                  </tr>
                )}
                {metrics.map((metric) => (
                  <tr key={metric.k}>
                    <td>{metric.name}</td>
                    {groups.map((group) => (
                      <td key={group.num} class={`num${isBest(comparison, metric.k, group) ? " cfg-best" : ""}`}>
                        {metricText(group, metric.k, metric.dec, metric.u)}
                      </td>
                    ))}
                  </tr>
                ))}
                {anyRwc && (
                  <tr>
                    <td>RendererWorkerCount</td>
                    {groups.map((group) => (
                      <td key={group.num} class="num">
                        {valueText(group.rwc)}
                      </td>
                    ))}
                  </tr>
                )}
                <tr>
                  <td>{t("Puntuación")}</td>
                  {groups.map((group) => (
                    <td key={group.num} class="num">
                      {typeof group.score === "number" ? num(group.score, 1) : "—"}
                    </td>
                  ))}
                </tr>
              </tbody>
            </table>
          </div>
          {marked && (
            <p class="muted">
              {t(
                "Marcada en verde, la mejor cifra allí donde distingue a una configuración de las demás que se comparan. La puntuación 0 es la de la mejor en todo.",
              )}
            </p>
          )}
          {legacy > 0 && (
            <p class="muted">
              {legacy === 1
                ? t("1 partida no entra: no se conoce la configuración con que se jugó.")
                : t("{0} partidas no entran: no se conoce la configuración con que se jugaron.", num(legacy))}
            </p>
          )}
          {groups
            .filter((group) => (group.changes ?? []).length > 0)
            .map((group) => (
              <details key={group.num} class="cfg-changes">
                <summary>{t("Qué cambia la configuración {0} respecto de la {1}", group.num, group.num - 1)}</summary>
                <ChangeTable changes={group.changes ?? []} />
              </details>
            ))}
        </>
      )}
    </section>
  );
}
