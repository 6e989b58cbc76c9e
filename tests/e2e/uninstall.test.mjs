// The uninstaller on the test PC: Cancel changes nothing; No ends the running program and what it
// started from its folder, stops the trace sessions, asks PowerShell to remove the shortcuts, and a
// script left in the temporary folder deletes the program folder once the uninstaller has ended.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("uninstall", 27);
const caption = "Desinstalar VQ Control";
const standInLog = (name) => path.join(pc.prefix, "drive_c/ProgramData/VQStandIns", name, "calls.log");
const readLog = (name) => (existsSync(standInLog(name)) ? readFileSync(standInLog(name), "latin1") : "");

before(async () => {
  await pc.up();
  await pc.installTools();
  pc.writeConfig({ port: pc.firstPort });
});

after(() => pc.down());

// Answers the next box of the uninstaller with a key (its buttons' letters, or Return for OK).
async function answer(key) {
  await pc.waitWindow((w) => w.visible && w.title === caption, "uninstall box", 30000);
  const id = (await pc.xdotool("search", "--name", caption)).split("\n")[0];
  await pc.xdotool("windowactivate", "--sync", id).catch(() => pc.xdotool("windowfocus", "--sync", id));
  await sleep(300);
  await pc.key(key);
}

test("Cancel leaves the program, its folder and its running copy as they were", async () => {
  const { program } = await pc.startServing();
  const uninstaller = pc.start(["--uninstall", "--no-elevate"]);
  await answer("Escape");
  assert.equal(await pc.exited(uninstaller, 30000), 0);
  assert.equal(program.code, undefined, "the running program was ended");
  assert.ok(existsSync(path.join(pc.folder, "vqcontrol.exe")));
  assert.equal(readLog("logman"), "", "trace sessions were stopped");
});

test("No ends what runs from the folder, stops the trace sessions and leaves a script that deletes the folder", async () => {
  const running = pc.processes.find((p) => p.child.exitCode === null && p.code === undefined);
  const uninstaller = pc.start(["--uninstall", "--no-elevate"]);
  await answer("n");
  // The final message waits for the player; by then the running copy has been ended.
  await pc.waitWindow((w) => w.visible && w.title === caption, "final message", 30000);
  assert.notEqual(await pc.exited(running, 20000), undefined);
  const logman = readLog("logman");
  for (const session of ["VQControl-Net", "VQControlCPU", "VQControlPM"]) {
    assert.match(logman, new RegExp(`stop ${session} -ets`), `${session} was not stopped`);
  }
  assert.match(readLog("powershell"), /VQ Control\.lnk|WScript\.Shell/, "the shortcuts were not asked for");
  assert.ok(existsSync(pc.folder), "the folder went before the uninstaller ended");
  await answer("Return");
  assert.equal(await pc.exited(uninstaller, 30000), 0);
  const end = Date.now() + 30000;
  while (existsSync(pc.folder) && Date.now() < end) await sleep(500);
  assert.ok(!existsSync(pc.folder), "the deletion script left the program folder");
});
