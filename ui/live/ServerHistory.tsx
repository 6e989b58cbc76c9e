import { num, withUnit } from "../shared/format";
import { t } from "../shared/words";
import { orgName } from "./net_judging";
import type { ServerVisit } from "./net_types";
import "./network.css";

function textOf(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function visitPlace(visit: ServerVisit): string {
  return [textOf(visit.city), textOf(visit.country), orgName(visit.org)].filter(Boolean).join(" · ");
}

// The last game servers played on, newest first, with the ping each one gave.
export function ServerHistory({ visits }: { visits: readonly ServerVisit[] }) {
  if (visits.length === 0) return null;
  return (
    <section class="panel" aria-label={t("Servidores recientes")}>
      <header>
        <h2>{t("Servidores recientes")}</h2>
        <span class="muted">{t("para ver si un lugar te da peor ping que otro")}</span>
      </header>
      <table class="list">
        <thead>
          <tr>
            <th>{t("Cuándo")}</th>
            <th>{t("Lugar")}</th>
            <th class="num">{t("Ping medio")}</th>
            <th class="num">{t("Minutos")}</th>
            <th>{t("Servidor")}</th>
          </tr>
        </thead>
        <tbody>
          {visits.map((visit) => (
            <tr key={`${visit.when}-${visit.ip}-${visit.port}`}>
              <td>{visit.when}</td>
              <td>{visitPlace(visit) || <span class="muted">{t("Lugar desconocido")}</span>}</td>
              <td class="num">
                {withUnit(visit.ping, "ms")}
                {visit.mode === "hop" && <span class="muted"> *</span>}
              </td>
              <td class="num">{num(visit.minutes, 1)}</td>
              <td class="muted">
                {visit.ip}:{visit.port}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      {visits.some((visit) => visit.mode === "hop") && (
        <p class="muted">
          {t(
            "* El servidor no contestó a los primeros pings: se midió el punto más lejano del camino que responde (un router, o el propio servidor si contestó después).",
          )}
        </p>
      )}
    </section>
  );
}
