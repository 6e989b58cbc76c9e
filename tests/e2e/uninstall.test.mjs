// The uninstaller on the test PC: Cancel changes nothing; No ends the running program and what it
// started from its folder, keeps the optimisations, stops the trace sessions, asks PowerShell to
// remove the shortcuts, and a script left in the temporary folder deletes the program folder once
// the uninstaller has ended; Yes first undoes the change history.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { cpSync, existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";
import { TestPc } from "./lib/test_pc.mjs";
import { SAFETY_NET_MS, waitFor } from "./lib/wait.mjs";

const run = promisify(execFile);
const TERMS = "2026-12-03";
const PERSONALIZE = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

const pc = new TestPc("uninstall", 27);
const caption = "Desinstalar VQ Control";
const standInLog = (name) => path.join(pc.prefix, "drive_c/ProgramData/VQStandIns", name, "calls.log");
const readLog = (name) => (existsSync(standInLog(name)) ? readFileSync(standInLog(name), "latin1") : "");

before(async () => {
  await pc.up();
  await pc.installTools();
  pc.writeConfig({ port: pc.firstPort });
  await run("wine", ["reg", "add", PERSONALIZE, "/v", "EnableTransparency", "/t", "REG_DWORD", "/d", "1", "/f"], {
    env: pc.env,
  });
});

async function transparency() {
  const { stdout } = await run("wine", ["reg", "query", PERSONALIZE, "/v", "EnableTransparency"], { env: pc.env });
  return stdout
    .split(/\r?\n/)
    .find((line) => line.includes("EnableTransparency"))
    ?.trim()
    .split(/\s+/)
    .at(-1);
}

// A fix through the running program: a change point in its history.
async function applyFix(port) {
  const token = await pc.token(port);
  const reply = await pc.fetch(port, "/api/fix", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Token": token },
    body: JSON.stringify({ id: "win_transp", accept: TERMS }),
  });
  const body = await reply.json();
  assert.equal(body.ok, true, body.msg);
  assert.equal(await transparency(), "0x0");
}

async function folderGone() {
  await waitFor(async () => !existsSync(pc.folder), "the program folder deleted by the script");
}

after(() => pc.down());

// The next box of the uninstaller; its end before the box fails the wait at once.
function uninstallBox(uninstaller, what = "uninstall box") {
  return pc.waitWindow((w) => w.visible && w.title === caption, what, SAFETY_NET_MS, uninstaller);
}

// Answers the next box of the uninstaller with a key (its buttons' letters, or Return for OK).
async function answer(uninstaller, key) {
  await uninstallBox(uninstaller);
  const id = (await pc.xdotool("search", "--name", caption)).split("\n")[0];
  await pc.xdotool("windowactivate", "--sync", id).catch(() => pc.xdotool("windowfocus", "--sync", id));
  await sleep(300);
  await pc.key(key);
}

test("Cancel leaves the program, its folder and its running copy as they were", async () => {
  const { program } = await pc.startServing();
  const uninstaller = pc.start(["--uninstall", "--no-elevate"]);
  await answer(uninstaller, "Escape");
  assert.equal(await pc.exited(uninstaller), 0);
  assert.equal(program.code, undefined, "the running program was ended");
  assert.ok(existsSync(path.join(pc.folder, "vqcontrol.exe")));
  assert.equal(readLog("logman"), "", "trace sessions were stopped");
});

// The uninstaller has no page: it speaks the language the pages last showed, which the program keeps.
test("a player whose pages spoke English is asked in English", async () => {
  const prefs = path.join(pc.folder, "data", "ajustes.json");
  const before = existsSync(prefs) ? readFileSync(prefs, "utf8") : null;
  writeFileSync(prefs, JSON.stringify({ ...(before ? JSON.parse(before) : {}), lang: "en" }));
  try {
    const uninstaller = pc.start(["--uninstall", "--no-elevate"]);
    const english = "Uninstall VQ Control";
    await pc.waitWindow((w) => w.visible && w.title === english, "English uninstall box", SAFETY_NET_MS, uninstaller);
    const id = (await pc.xdotool("search", "--name", english)).split("\n")[0];
    await pc.xdotool("windowactivate", "--sync", id).catch(() => pc.xdotool("windowfocus", "--sync", id));
    await sleep(300);
    await pc.key("Escape");
    assert.equal(await pc.exited(uninstaller), 0);
  } finally {
    if (before === null) rmSync(prefs, { force: true });
    else writeFileSync(prefs, before);
  }
  assert.ok(existsSync(path.join(pc.folder, "vqcontrol.exe")));
});

test("No ends what runs from the folder, keeps the changes, stops the trace sessions and deletes the folder", async () => {
  const running = pc.processes.find((p) => p.child.exitCode === null && p.code === undefined);
  await applyFix((await pc.waitServing()).port);
  const uninstaller = pc.start(["--uninstall", "--no-elevate"]);
  await answer(uninstaller, "n");
  // The final message waits for the player; by then the running copy has been ended.
  await uninstallBox(uninstaller, "final message");
  assert.notEqual(await pc.exited(running), undefined);
  const logman = readLog("logman");
  // The running copy is ended, not asked to quit: the sessions of the served games it follows by their
  // name (Counter-Strike 2 among the games it knows) are ended here too, with the leftovers the start-up
  // ends (an earlier version's Battlefield 6 session among them).
  for (const session of ["VQControl-Net", "VQControlCPU", "VQControlPM", "VQControlPM_cs2", "VQControlPM_bf6"]) {
    assert.match(logman, new RegExp(`stop ${session} -ets`), `${session} was not stopped`);
  }
  assert.match(readLog("powershell"), /VQ Control\.lnk|WScript\.Shell/, "the shortcuts were not asked for");
  assert.ok(existsSync(pc.folder), "the folder went before the uninstaller ended");
  await answer(uninstaller, "Return");
  assert.equal(await pc.exited(uninstaller), 0);
  await folderGone();
  assert.equal(await transparency(), "0x0", "No undid an optimisation");
});

test("Yes undoes the change history before the folder goes", async () => {
  cpSync(pc.product, pc.folder, { recursive: true });
  pc.writeConfig({ port: pc.firstPort });
  await run("wine", ["reg", "add", PERSONALIZE, "/v", "EnableTransparency", "/t", "REG_DWORD", "/d", "1", "/f"], {
    env: pc.env,
  });
  const { serving } = await pc.startServing();
  await applyFix(serving.port);
  const uninstaller = pc.start(["--uninstall", "--no-elevate"]);
  await answer(uninstaller, "y");
  await uninstallBox(uninstaller, "final message");
  assert.equal(await transparency(), "0x1", "the change point was not undone");
  await answer(uninstaller, "Return");
  assert.equal(await pc.exited(uninstaller), 0);
  await folderGone();
});
