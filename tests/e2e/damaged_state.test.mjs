// The program starts over every state file damaged at once, as a crash, a full disk or another program
// can leave them: empty, cut short, and of the wrong type. Each time it serves, every read route
// answers without a server error, a game is played with game mode on, and the program quits with
// code 0.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, test } from "node:test";
import { DAMAGE, damageEverything } from "./lib/state_files.mjs";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("damaged_state", 13);

const READ_ROUTES = [
  "/api/version",
  "/api/metrics",
  "/api/home",
  "/api/history",
  "/api/captures",
  "/api/capture?id=danada",
  "/api/matches",
  "/api/sysinfo",
  "/api/devices",
  "/api/pad",
  "/api/overlay",
  "/api/gsession",
  "/api/gsession/procs",
  "/api/playapps",
  "/api/liveboost",
  "/api/slim",
  "/api/update",
  "/api/checks",
  "/api/sessions",
  "/api/asesor",
  "/api/rwc_pick",
  "/api/optimize/preview",
];

before(async () => {
  await pc.up();
  await pc.installTools();
});

after(() => pc.down());

for (const kind of Object.keys(DAMAGE)) {
  test(`every state file ${kind}: the program starts, answers, plays and quits`, async () => {
    damageEverything(path.join(pc.folder, "data"), kind);
    const program = pc.start(["--no-window"]);
    // The instance record is damaged too: the program must not take it for a running copy.
    const { port } = await pc.waitServing();
    const failures = [];
    for (const route of READ_ROUTES) {
      const reply = await pc.fetch(port, route, { signal: AbortSignal.timeout(60000) }).catch((error) => error);
      if (!(reply instanceof Response) || reply.status >= 500) failures.push(`${route}: ${reply.status ?? reply.message}`);
    }
    assert.deepEqual(failures, []);

    const game = pc.startStandInGame();
    const metrics = async () => (await pc.fetch(port, "/api/metrics")).json();
    await waitFor(async () => (await metrics()).game?.running === true, "the game seen");
    const gsession = async () => (await pc.fetch(port, "/api/gsession")).json();
    await waitFor(async () => (await gsession()).status?.active === true, "game mode following the game");
    game.child.kill("SIGKILL");
    pc.killWindowsProgram("cod25-cod.exe");
    await waitFor(async () => (await metrics()).game?.running === false, "the game's end");

    assert.equal(program.code, undefined, `the program ended: ${program.output}`);
    await pc.quit(port);
    assert.equal(await pc.exited(program), 0);
  });
}
