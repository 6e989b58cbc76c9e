import type { Snapshot } from "../shared/snapshot";
import { ConnectionTest } from "./ConnectionTest";
import { GameServerPanel } from "./GameServerPanel";
import type { NetSnapshot, PingMonitors } from "./net_types";
import { RoutePanel } from "./RoutePanel";
import { ServerHistory } from "./ServerHistory";

// The snapshot with its network blocks, which only this part of the page reads.
export type WithNetwork = Snapshot & { server?: NetSnapshot | null; net?: PingMonitors };

// En vivo's network part: the game server and its route while a game runs, the servers played on
// lately, and the connection test, which runs only without the game.
export function LiveNetwork({ s, running }: { s: Snapshot; running: boolean }) {
  const live = s as WithNetwork;
  const net = live.server;
  const history = net?.history ?? [];
  return (
    <>
      {running && (
        <div class="grid cols-2">
          <GameServerPanel net={net} pings={live.net} />
          <RoutePanel
            route={net?.route}
            hasServer={Boolean(net?.server)}
            watched={net !== null}
            admin={s.admin}
            trafficUnseen={Boolean(net?.error)}
          />
        </div>
      )}
      {history.length > 0 ? (
        <div class="grid cols-2 net-lower">
          <ConnectionTest gameRunning={running} />
          <ServerHistory visits={history} />
        </div>
      ) : (
        <ConnectionTest gameRunning={running} />
      )}
    </>
  );
}
