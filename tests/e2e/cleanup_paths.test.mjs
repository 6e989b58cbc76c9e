// The clean-up deletes only what its targets name. With the player's TEMP relative ("." or "loose"),
// "Temporales de tu usuario" names no folder at all: the program runs in its own folder, and its
// settings, change history and data stay whole.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { TestPc } from "./lib/test_pc.mjs";

const run = promisify(execFile);
const pc = new TestPc("cleanup_paths", 34);
const termsDate = "2026-12-03";
const ENVIRONMENT = "HKCU\\Environment";
let userTemp;

// What the program's folder holds of the player's, by path below it.
const kept = {
  "data/historial_cambios.json": '{"points": []}',
  "data/marcador.txt": "mis datos\n",
  "loose/dentro.txt": "no es temporal\n",
};

before(async () => {
  await pc.up();
  pc.writeConfig({ port: pc.firstPort });
  for (const [name, text] of Object.entries(kept)) {
    mkdirSync(path.dirname(path.join(pc.folder, name)), { recursive: true });
    writeFileSync(path.join(pc.folder, name), text);
  }
  const { stdout } = await run("wine", ["reg", "query", ENVIRONMENT, "/v", "TEMP"], { env: pc.env });
  userTemp = stdout.split(/\r?\n/).find((line) => line.includes("TEMP"))?.trim().split(/\s{2,}|\t/).pop();
});

after(async () => {
  if (userTemp) await run("wine", ["reg", "add", ENVIRONMENT, "/v", "TEMP", "/d", userTemp, "/f"], { env: pc.env });
  await pc.down();
});

async function cleanUserTemp(serving) {
  const reply = await fetch(`http://127.0.0.1:${serving.port}/api/slim/clean`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": await pc.token(serving.port) },
    body: JSON.stringify({ ids: ["tmp_user"], accept: termsDate }),
    signal: AbortSignal.timeout(180000),
  });
  return reply.json();
}

for (const temp of [".", "loose"]) {
  test(`with TEMP set to "${temp}" the clean-up leaves the program's folder whole`, { timeout: 300000 }, async () => {
    await run("wine", ["reg", "add", ENVIRONMENT, "/v", "TEMP", "/d", temp, "/f"], { env: pc.env });
    const { program, serving } = await pc.startServing();
    try {
      const reply = await cleanUserTemp(serving);
      assert.equal(reply.ok, true, JSON.stringify(reply));
      assert.match(reply.msg, /^Se liberaron 0 MB \(Temporales de tu usuario\)\./);
      for (const [name, text] of Object.entries(kept)) {
        assert.equal(readFileSync(path.join(pc.folder, name), "utf8"), text, name);
      }
      assert.equal(JSON.parse(readFileSync(path.join(pc.folder, "config.json"), "utf8")).port, pc.firstPort);
      assert.ok(existsSync(path.join(pc.folder, "vqcontrol.exe")));
    } finally {
      await pc.quit(serving.port);
      await pc.exited(program);
    }
  });
}
