import { useMemo } from "preact/hooks";
import { Chart } from "../shared/Chart";
import { duration, isNumber, num, withUnit } from "../shared/format";
import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { StatTile } from "../shared/StatTile";
import { t } from "../shared/words";
import { GameTraffic } from "./GameTraffic";
import { connectionVerdict, hopNote, jitterLevel, lossLevel } from "./net_judging";
import type { NetSnapshot, PingMonitors, PingStats } from "./net_types";
import "./network.css";

function PingLine({ name, stats }: { name: string; stats: PingStats | null | undefined }) {
  if (!stats?.host) return null;
  const answered = isNumber(stats.avg);
  return (
    <div class="ping-line">
      <span class="ping-line-name">{name}</span>
      <span class="muted">{stats.host}</span>
      {answered ? (
        <span class="figures">
          {t("{0} ms · jitter {1} ms · pérdida {2} %", num(stats.avg), num(stats.jitter, 1), num(stats.loss))}
        </span>
      ) : (
        <span class="muted">
          {stats.unavailable === true
            ? t("no se puede medir en este equipo (Windows no deja enviar pings)")
            : isNumber(stats.loss)
              ? t("no responde")
              : t("sin medir todavía")}
        </span>
      )}
      {isNumber(stats.loss) && <LevelBadge level={lossLevel(stats.loss) ?? "off"} />}
    </div>
  );
}

// The game's server: where it is, its ping, jitter and loss, the ping of the last minute, what is
// exchanged with it, and all that the game receives and sends; beside it, the pings to the Internet
// and to the router.
export function GameServerPanel({ net, pings }: { net: NetSnapshot | null | undefined; pings?: PingMonitors }) {
  const verdict = connectionVerdict(net);
  const server = net?.server;
  const ping = server?.ping ?? {};
  const series = ping.series ?? [];
  const x = useMemo(() => series.map((_, i) => i - series.length + 1), [series]);
  return (
    <section class="panel net-server" aria-label={t("Conexión con el servidor")}>
      <header>
        <Icon name="plug" />
        <h2>{t("Conexión con el servidor")}</h2>
        {/* The visit counts from when the program last began to follow the game: a spell in which
            nobody watched ends it, so the time is told as measured. */}
        {server && isNumber(server.since) && (
          <span class="muted">{t("medido en este servidor desde hace {0}", duration(server.since))}</span>
        )}
      </header>
      <div class={`net-verdict lv-${verdict.level}`}>
        <LevelBadge level={verdict.level} />
        <div>
          <strong>{verdict.title}</strong>
          {verdict.detail && <p class="muted">{verdict.detail}</p>}
        </div>
      </div>
      {server && (
        <>
          <div class="grid cols-4">
            <StatTile
              label={t("Ping")}
              value={num(ping.avg)}
              unit="ms"
              hint={
                isNumber(ping.min)
                  ? t("mínimo {0} ms · ahora {1}", num(ping.min), withUnit(ping.last, "ms"))
                  : undefined
              }
            />
            <StatTile label={t("Jitter")} value={num(ping.jitter, 1)} unit="ms" level={jitterLevel(ping.jitter)} />
            <StatTile label={t("Pérdida")} value={num(ping.loss)} unit="%" level={lossLevel(ping.loss)} />
            <StatTile
              label={t("Distancia")}
              value={num(server.distance_km)}
              unit="km"
              hint={isNumber(server.min_ping) ? t("la distancia explica {0} ms", num(server.min_ping)) : undefined}
            />
          </div>
          {hopNote(ping) && <p class="muted">{hopNote(ping)}</p>}
          {series.length > 1 && (
            <Chart
              x={x}
              series={[{ label: t("Ping"), color: "#5AB4FF", values: series }]}
              height={140}
              ariaLabel={t("Ping al servidor, último minuto")}
              yUnit="ms"
              xFormat={(value) => (value === 0 ? t("ahora") : `${value} s`)}
            />
          )}
          <div class="row net-traffic">
            <span>
              {t(
                "Tráfico con el servidor: {0} kbit/s · {1} paquetes/s entrantes · {2} salientes",
                num(server.kbps),
                num(server.pps_in),
                num(server.pps_out),
              )}
            </span>
            <span class="muted">
              {server.ip}:{server.port}
            </span>
          </div>
        </>
      )}
      <GameTraffic traffic={net?.traffic} />
      {net?.dl?.heavy && (
        <p class="net-note lv-warn">
          {t(
            "El juego está descargando {0} MB/s (actualización o sombreadores): mientras dure, el ping puede subir.",
            num(net.dl.mbs, 1),
          )}
        </p>
      )}
      {(pings?.inet?.host || pings?.gw?.host) && (
        <div class="ping-lines">
          <PingLine name={t("Internet")} stats={pings?.inet} />
          <PingLine name={t("Router")} stats={pings?.gw} />
        </div>
      )}
    </section>
  );
}
