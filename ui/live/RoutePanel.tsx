import { useState } from "preact/hooks";
import { pollSoon } from "../frame/poller";
import { post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { FindingCard } from "../shared/FindingCard";
import { dateTime, isNumber, num } from "../shared/format";
import { lightLevel } from "../shared/level";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { hopKindWord, hopPlace, jumpAt, routeFigures } from "./net_judging";
import type { RouteBlock, RouteHop } from "./net_types";
import "./network.css";

function HopRow({ hop, route }: { hop: RouteHop; route: RouteBlock }) {
  const jump = jumpAt(route.jumps, hop.n);
  const silent = !hop.ip;
  const lossy = isNumber(route.lossy_from) && isNumber(hop.n) && hop.n >= route.lossy_from;
  return (
    <tr class={jump ? "hop-jump" : silent ? "hop-silent" : undefined}>
      <td class="num">{num(hop.n)}</td>
      <td>
        {silent ? <span class="muted">{t("no responde")}</span> : hop.ip}
        {hopPlace(hop) && <div class="muted">{hopPlace(hop)}</div>}
      </td>
      <td>{hopKindWord(hop.kind)}</td>
      <td class="num">{isNumber(hop.rtt) ? `${num(hop.rtt, 1)} ms` : "—"}</td>
      <td class={`num${lossy ? " lv-bad hop-loss" : ""}`}>{isNumber(hop.loss) ? `${num(hop.loss)} %` : "—"}</td>
      <td>{jump && <span class="hop-rise">{t("+{0} ms aquí", num(jump.ms))}</span>}</td>
    </tr>
  );
}

// The road to the game server, router by router: its rating in words, where the delay begins and
// what can be done about it, then every hop.
// Why no route is shown before a server is found: what keeps the route from being measured, when
// something does. The capture's failure is checked after the pings: without them no server would
// give a route either.
function noServerText(watched: boolean, unmeasurable: boolean, admin: boolean | undefined, unseen: boolean): string {
  if (!watched)
    return t(
      "La vigilancia del servidor está apagada en la configuración de VQ Control (server_watch): la ruta no se mide.",
    );
  if (unmeasurable) return t("Windows no deja a VQ Control enviar los pings (ICMP) con los que se mide la ruta.");
  if (admin === false)
    return t(
      "Sin permisos de administrador VQ Control no ve el tráfico del juego ni su servidor, así que la ruta no se mide. Cierra VQ Control con «Salir de VQ Control» y ábrelo de nuevo aceptando el aviso de Windows.",
    );
  if (unseen)
    return t(
      "VQ Control no logra ver el tráfico del juego, así que no sabe cuál es su servidor y la ruta no se mide. Lo vuelve a intentar cada pocos segundos.",
    );
  return t("La ruta se mide sola unos segundos después de entrar a una partida.");
}

export function RoutePanel({
  route,
  hasServer,
  watched = true,
  admin,
  trafficUnseen = false,
}: {
  route: RouteBlock | undefined;
  hasServer: boolean;
  watched?: boolean;
  admin?: boolean;
  // The game's traffic cannot be observed (the snapshot's `error`), so no server can be found.
  trafficUnseen?: boolean;
}) {
  const [asked, setAsked] = useState(false);
  const unmeasurable = route?.unavailable === true;
  const refresh = async () => {
    setAsked(true);
    const reply = await post<{ ok?: boolean }>("/api/route/refresh");
    if (reply.kind === "ok") toast(t("La ruta se medirá de nuevo en unos segundos."), "info");
    setAsked(false);
    pollSoon();
  };
  const rated = route && typeof route.level === "string";
  const hops = route?.hops ?? [];
  return (
    <section class="panel net-route" aria-label={t("Ruta hasta el servidor")}>
      <header>
        <h2>{t("Ruta hasta el servidor")}</h2>
        {rated && isNumber(route.time) && <span class="muted">{t("medida {0}", dateTime(route.time))}</span>}
        {hasServer && (
          <button
            type="button"
            class="btn btn-small"
            disabled={asked || unmeasurable || route?.busy === true}
            onClick={refresh}
          >
            {t("Medir de nuevo")}
          </button>
        )}
      </header>
      {!hasServer && (
        <EmptyState icon="plug" title={t("Sin servidor, sin ruta")}>
          <p>{noServerText(watched, unmeasurable, admin, trafficUnseen)}</p>
        </EmptyState>
      )}
      {hasServer && !rated && route?.unavailable === true && (
        <EmptyState icon="plug" title={t("La ruta no se puede medir en este equipo")}>
          <p>{t("Windows no deja a VQ Control enviar los pings (ICMP) con los que se mide la ruta.")}</p>
        </EmptyState>
      )}
      {hasServer && !rated && route?.unavailable !== true && route?.busy === true && (
        <Progress label={t("Midiendo la ruta, router por router…")} />
      )}
      {/* The first trace waits until the server has been chosen for a few seconds. */}
      {hasServer && !rated && route?.unavailable !== true && route?.busy !== true && (
        <p class="muted">
          {t("La ruta se mide sola a los pocos segundos de encontrar el servidor, o ahora con «Medir de nuevo».")}
        </p>
      )}
      {rated && (
        <>
          <FindingCard level={lightLevel(route.level)} title={t("Ruta {0}", route.label ?? "")}>
            {route.advice && <p>{route.advice}</p>}
            <p class="muted">
              {routeFigures(route)}
              {route.optimizer === true && ` ${t("Un optimizador de rutas podría ayudar.")}`}
              {route.optimizer === false && ` ${t("Un optimizador de rutas no lo arreglaría.")}`}
            </p>
          </FindingCard>
          {route.busy && <Progress label={t("Midiendo la ruta otra vez…")} />}
          {route.recent && isNumber(route.recent.n) && route.recent.n > 1 && (
            <p class="muted">
              {t(
                "En {0}: {1} rutas medidas, {2} y {3}.",
                route.recent.dc ?? "",
                num(route.recent.n),
                route.recent.bad === 1 ? t("1 mala") : t("{0} malas", num(route.recent.bad)),
                route.recent.regular === 1 ? t("1 regular") : t("{0} regulares", num(route.recent.regular)),
              )}
            </p>
          )}
          {hops.length > 0 && (
            <details class="route-hops" open>
              <summary>{hops.length === 1 ? t("1 salto") : t("{0} saltos", hops.length)}</summary>
              <table class="list">
                <thead>
                  <tr>
                    <th class="num">{t("Salto")}</th>
                    <th>{t("Router")}</th>
                    <th>{t("Red")}</th>
                    <th class="num">{t("Ping")}</th>
                    <th class="num">{t("Pérdida")}</th>
                    <th>
                      <span class="visually-hidden">{t("Retraso")}</span>
                    </th>
                  </tr>
                </thead>
                <tbody>
                  {hops.map((hop) => (
                    <HopRow key={hop.n} hop={hop} route={route} />
                  ))}
                </tbody>
              </table>
            </details>
          )}
        </>
      )}
    </section>
  );
}
