// How the connection's figures read to a player: the level of each figure, the one sentence that
// answers "how is my connection", the place of a server, and the grade of the connection test.
import { isNumber, num } from "../shared/format";
import type { Level } from "../shared/level";
import { t } from "../shared/words";
import type {
  GameServer,
  GeoPlace,
  NetSnapshot,
  NettestResult,
  RouteBlock,
  RouteHop,
  RouteJump,
  ServerPing,
} from "./net_types";

// The same limits the route rating uses: from these on the player feels it.
const lossBadPct = 3;
const lossWarnPct = 1;
const jitterBadMs = 10;
const jitterWarnMs = 5;

export function lossLevel(loss: unknown): Level | undefined {
  if (!isNumber(loss)) return undefined;
  return loss >= lossBadPct ? "bad" : loss >= lossWarnPct ? "warn" : "good";
}

export function jitterLevel(jitter: unknown): Level | undefined {
  if (!isNumber(jitter)) return undefined;
  return jitter >= jitterBadMs ? "bad" : jitter >= jitterWarnMs ? "warn" : "good";
}

// "AS3352 Telefonica de Espana" reads as the name alone.
export function orgName(org: unknown): string {
  if (typeof org !== "string") return "";
  return /^AS\d+ /.test(org) ? org.slice(org.indexOf(" ") + 1) : org;
}

function present(...parts: unknown[]): string[] {
  return parts.filter((part): part is string => typeof part === "string" && part.trim() !== "");
}

export function placeText(geo: GeoPlace | null | undefined): string {
  if (!geo) return "";
  return present(geo.city, geo.cc ?? geo.country, orgName(geo.org)).join(" · ");
}

export function hopPlace(hop: RouteHop): string {
  return present(orgName(hop.org), hop.city).join(" · ");
}

export interface Verdict {
  level: Level;
  title: string;
  detail?: string;
}

// The answer first: is there a game server, and does the connection to it hold. A null block is a
// watcher that does not run (turned off in the configuration); a missing one, a snapshot that has not
// read the network yet.
export function connectionVerdict(net: NetSnapshot | null | undefined): Verdict {
  const server = net?.server;
  if (net === null) {
    return {
      level: "off",
      title: t("El servidor de partida no se vigila"),
      detail: t("La vigilancia del servidor está apagada en la configuración de VQ Control (server_watch)."),
    };
  }
  if (!net) return { level: "off", title: t("Sin datos de red todavía") };
  if (!server) {
    return {
      level: "off",
      title: net.status || t("Esperando al juego…"),
      detail:
        net.error ??
        (net.route?.unavailable === true
          ? t(
              "Cuando entres a una partida aparece aquí su servidor, pero no su ping ni su ruta: Windows no deja a VQ Control enviar pings (ICMP).",
            )
          : t("Cuando entres a una partida aparece aquí su servidor, con su ping y su ruta.")),
    };
  }
  return serverVerdict(server);
}

function serverVerdict(server: GameServer): Verdict {
  const ping = server.ping ?? {};
  const where = placeText(server.geo);
  const detail = where ? t("Servidor en {0}", where) : t("Servidor {0}", server.ip ?? "");
  if (ping.unavailable === true) {
    return {
      level: "off",
      title: t("Sin ping al servidor en este equipo"),
      detail: t("{0}. Windows no deja a VQ Control enviar pings (ICMP).", detail),
    };
  }
  // Neither the server nor any router on the way answered: nothing is probed until the server changes.
  if (ping.mode === "none") {
    return {
      level: "off",
      title: t("Ni el servidor ni los routers del camino responden al ping"),
      detail: t("{0}. No se puede medir el ping de esta partida; puede ir bien igualmente.", detail),
    };
  }
  // A server just chosen has no reading yet: neither a ping nor a loss.
  if (!isNumber(ping.avg) && !isNumber(ping.loss)) {
    return { level: "off", title: t("Midiendo el ping al servidor…"), detail };
  }
  if (!isNumber(ping.avg)) {
    return {
      level: isNumber(ping.loss) && ping.loss >= 100 ? "warn" : "off",
      title: t("El servidor no responde al ping"),
      detail: t("{0}. La partida puede ir bien: muchos servidores no contestan al ping.", detail),
    };
  }
  const loss = lossLevel(ping.loss);
  const jitter = jitterLevel(ping.jitter);
  if (loss === "bad") return { level: "bad", title: t("Se pierden paquetes: {0} %", num(ping.loss)), detail };
  if (jitter === "bad") return { level: "bad", title: t("Ping inestable: {0} ms de jitter", num(ping.jitter)), detail };
  if (loss === "warn" || jitter === "warn")
    return { level: "warn", title: t("Conexión algo irregular, ping de {0} ms", num(ping.avg)), detail };
  return { level: "good", title: t("Conexión estable, ping de {0} ms", num(ping.avg)), detail };
}

export function gradeLevel(grade: unknown): Level {
  if (grade === "A+" || grade === "A") return "good";
  if (grade === "B") return "warn";
  if (typeof grade === "string" && grade) return "bad";
  return "off";
}

// The grade compares the ping at rest with the ping while the line is full: without a grade, the one
// that is missing is named.
export function gradeMeaning(result: Pick<NettestResult, "grade" | "idle_ms" | "down_ms" | "up_ms">): string {
  switch (gradeLevel(result.grade)) {
    case "good":
      return t("Tu ping casi no sube cuando la conexión se llena.");
    case "warn":
      return t("Tu ping sube algo cuando la conexión se llena.");
    case "bad":
      return t("Tu ping se dispara cuando la conexión se llena.");
    default:
      break;
  }
  const loaded = isNumber(result.down_ms) || isNumber(result.up_ms);
  if (isNumber(result.idle_ms) && !loaded) {
    return t("No se pudo medir el ping con la conexión llena: sin él no hay nota.");
  }
  if (!isNumber(result.idle_ms) && loaded) return t("No se pudo medir el ping en reposo: sin él no hay nota.");
  return t("No se pudo medir el ping: sin él no hay nota.");
}

const kindWords: Record<string, string> = {
  local: "Tu red",
  isp: "Tu proveedor",
  transit: "Red intermedia",
  dest: "Red del servidor",
};

export function hopKindWord(kind: unknown): string {
  return typeof kind === "string" && kindWords[kind] ? t(kindWords[kind]) : t("Sin identificar");
}

// The note under the ping figures when they are not the server's own: in "hop" mode the ping goes to
// the farthest router that answers, unless the search met the server itself answering.
export function hopNote(ping: ServerPing): string | undefined {
  if (ping.mode !== "hop" || !ping.hop?.ip || ping.hop.reached === true) return undefined;
  return t("El servidor no contesta al ping: se mide el último router que responde ({0}).", ping.hop.ip);
}

// The jump that begins at this hop, when the delay rises there.
export function jumpAt(jumps: readonly RouteJump[] | undefined, n: unknown): RouteJump | undefined {
  return isNumber(n) ? jumps?.find((jump) => jump.n === n) : undefined;
}

// The route's figures in words: the base ping, what the distance explains and how much more it took;
// nothing when there is no base ping, and no "more" when the ping is within what the distance explains.
export function routeFigures(route: Pick<RouteBlock, "base" | "expected" | "excess">): string {
  if (!isNumber(route.base)) return "";
  if (!isNumber(route.expected)) return t("Ping base {0} ms.", num(route.base));
  if (isNumber(route.excess) && route.excess > 0)
    return t(
      "Ping base {0} ms; por la distancia se esperan {1} ms ({2} ms de más).",
      num(route.base),
      num(route.expected),
      num(route.excess),
    );
  return t("Ping base {0} ms; por la distancia se esperan {1} ms.", num(route.base), num(route.expected));
}
