// The program starts over every state file damaged at once, as a crash, a full disk or another program
// can leave them: empty, cut short, and of the wrong type. Each time it serves, every read route
// answers without a server error, a game is played with game mode on, and the program quits with
// code 0.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("damaged_state", 13);

// Every state file the program keeps in its data folder, and its configuration beside it.
const STATE_FILES = [
  "ajustes.json",
  "analisis_guardado.json",
  "analizador_rwc.json",
  "apps_frenadas.json",
  "apps_modo_juego.json",
  "bf6_ruta.json",
  "bios_latest.json",
  "cerrar_al_jugar.json",
  "comparacion.json",
  "control.json",
  "dlss_analisis.json",
  "equipo_guardado.json",
  "geoip_cache.json",
  "historial_cambios.json",
  "instancia.json",
  "notificaciones_estado.json",
  "nv_bloqueados.json",
  "onedrive_estado.json",
  "optimizacion.json",
  "partidas.json",
  "prueba_discos.json",
  "respaldo_cambios.json",
  "rutas.json",
  "servidores.json",
  "sesiones.json",
  "stream_afinidad.json",
  "windows_ligero.json",
  "capturas/indice.json",
  "actualizacion/estado.json",
  "actualizacion/resultado.json",
  "actualizacion/en_curso.json",
  "../config.json",
];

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

// Damage of each kind: the bytes of every state file, and of a saved capture.
const DAMAGE = {
  empty: { file: "", capture: Buffer.alloc(0) },
  "cut short": {
    file: '{"events": [{"id": 3, "items": [{"k": "reg", "hive": "HKCU", "na',
    capture: gzipSync('{"name": "Ranked", "frames": [16.6, 16.7').subarray(0, 30),
  },
  "of the wrong type": { file: '[{"id": 1}, 2, "tres", null, [[]]]', capture: gzipSync("[1, 2, 3]") },
  "a number": { file: "42", capture: gzipSync('"texto"') },
};

const data = (name) => path.join(pc.folder, "data", name);

function damageEverything(kind) {
  for (const name of STATE_FILES) {
    mkdirSync(path.dirname(data(name)), { recursive: true });
    writeFileSync(data(name), DAMAGE[kind].file);
  }
  writeFileSync(data("capturas/danada.json.gz"), DAMAGE[kind].capture);
}

async function waitFor(check, what, timeoutMs = 40000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await check().catch(() => false)) return;
    await sleep(500);
  }
  assert.fail(`no ${what} within ${timeoutMs} ms`);
}

before(async () => {
  await pc.up();
  await pc.installTools();
});

after(() => pc.down());

for (const kind of Object.keys(DAMAGE)) {
  test(`every state file ${kind}: the program starts, answers, plays and quits`, async () => {
    damageEverything(kind);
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
    await sleep(3000);
    game.child.kill("SIGKILL");
    pc.killWindowsProgram("cod25-cod.exe");
    await waitFor(async () => (await metrics()).game?.running === false, "the game's end");

    assert.equal(program.code, undefined, `the program ended: ${program.output}`);
    await pc.quit(port);
    assert.equal(await pc.exited(program, 60000), 0);
  });
}
