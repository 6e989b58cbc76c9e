// The program updates itself on the test PC: it finds a newer signed package on a loopback update
// source, downloads, checks and installs it, and comes back as the new version with its data. A package
// that is signed with another key, differs from its digest, holds a damaged file or a path that climbs
// out, a download cut short and a file held open by another program each leave the old version
// working, and the program says why.
import assert from "node:assert/strict";
import { existsSync, lstatSync, mkdirSync, readFileSync, readdirSync, symlinkSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import {
  craftedPackage,
  damageFile,
  makeSigningKey,
  newerPackage,
  nextVersion,
  signPackage,
  startUpdateSource,
} from "../pc/standins/updates/update_source.mjs";
import { TestPc } from "./lib/test_pc.mjs";
import { updateRoute, waitRelaunched } from "./update_pc.mjs";
import { SAFETY_NET_MS } from "./lib/wait.mjs";

const pc = new TestPc("update", 25);
const sourcePort = pc.firstPort + 1;
const work = path.join(pc.home, "releases");
const updates = path.join(pc.folder, "data", "actualizacion");
const userFile = path.join(pc.folder, "data", "marcador.txt");
let source;
let key;
let program;
let serving;
let route;
let version;
let next;
let newer;

const folderNames = () => readdirSync(pc.folder).sort();

before(async () => {
  source = await startUpdateSource(sourcePort);
  await pc.up();
  mkdirSync(work, { recursive: true });
  key = await makeSigningKey(path.join(work, "clave"));
  writeFileSync(path.join(pc.folder, "clave_actualizaciones.pub"), key.publicKeyText);
  pc.writeConfig({ port: pc.firstPort });
  mkdirSync(path.dirname(userFile), { recursive: true });
  writeFileSync(userFile, "mis datos\n");
  pc.env.VQ_UPDATE_URL = source.url("version.json");
  ({ program, serving } = await pc.startServing());
  route = updateRoute(pc, serving.port);
  version = (await route.status()).current;
  next = nextVersion(version);
  mkdirSync(path.join(work, "real"), { recursive: true });
  newer = await newerPackage(path.join(work, "real"), version, next);
});

after(async () => {
  await pc.down();
  await source?.close();
});

// Serves `document` as version.json, asks for a check and waits until it has ended.
async function check(document, done, what) {
  source.serve("version.json", JSON.stringify(document));
  await route.post({ action: "check" });
  return route.waitFor(done, what);
}

// Checks for the offer `document`, installs it and waits for the failure the program reports.
async function failedInstall(document) {
  const offered = await check(document, (s) => s.phase === "available" && s.latest?.url === document.manifest.url, "offer");
  assert.equal(offered.can_install, true, JSON.stringify(offered));
  const accepted = await route.post({ action: "install" });
  assert.equal(accepted.ok, true, JSON.stringify(accepted));
  const failed = await route.waitFor((s) => s.phase === "error", "failed install");
  assert.equal(failed.pct, 0);
  assert.equal(failed.current, version);
  assert.equal(program.code, undefined, "the program ended");
  assert.ok(!readdirSync(updates).some((name) => name.endsWith(".part")), "a part file stayed behind");
  return failed.msg;
}

async function signedCrafted(name, entries, damage) {
  const folder = path.join(work, name);
  mkdirSync(folder, { recursive: true });
  const file = await craftedPackage(path.join(folder, `VQControl_v${next}.zip`), entries);
  if (damage) damageFile(file, ...damage);
  const url = source.url(`${name}/${path.basename(file)}`);
  const document = await signPackage(key.privateKey, file, url);
  source.serve(`${name}/${path.basename(file)}`, readFileSync(file));
  return document;
}

test("a manifest signed with another key is refused and nothing can be installed", async () => {
  const other = await makeSigningKey(path.join(work, "otra-clave"));
  const document = await signPackage(other.privateKey, newer, source.url("otra/paquete.zip"));
  const refused = await check(document, (s) => s.phase === "error", "refused check");
  assert.equal(refused.msg, "No se pudo buscar actualizaciones: la firma de la actualización no es válida; no se instalará nada");
  assert.equal(refused.available, false);
  assert.equal(
    (await route.status("en")).msg,
    "Could not check for updates: the update's signature is not valid; nothing will be installed",
  );
  const install = await route.post({ action: "install" });
  assert.equal(install.ok, false);
  assert.equal(install.msg, "Esta versión no se puede instalar desde la app: descárgala del sitio.");
  assert.ok(!source.requests.some((r) => r.name.startsWith("otra/")), "the unsigned package was downloaded");
});

test("a package that differs from its published digest is not installed", async () => {
  const document = await signPackage(key.privateKey, newer, source.url("digest/paquete.zip"));
  // The same length, one byte changed: only the digest can tell.
  const changed = readFileSync(newer);
  changed[changed.length >> 1] ^= 0xff;
  source.serve("digest/paquete.zip", changed);
  assert.equal(await failedInstall(document), "No se pudo actualizar: el archivo descargado no coincide con el publicado (SHA-256 distinto)");
  assert.equal((await route.status("en")).msg, "Could not update: the downloaded file does not match the published one (different SHA-256)");
  assert.ok(!existsSync(path.join(updates, `VQControl_v${next}.zip`)), "the package was kept");
});

test("a package with a damaged file or a path that climbs out is refused before anything is written", async () => {
  const damaged = await signedCrafted("crc", { "VQControl/vqcontrol.exe": "programa nuevo entero" }, ["entero", "entera"]);
  assert.equal(await failedInstall(damaged), "No se pudo actualizar: Bad CRC-32 for file 'VQControl/vqcontrol.exe'");

  const climbing = await signedCrafted("fuera", { "VQControl/vqcontrol.exe": "programa", "VQControl/../fuera.txt": "fuera" });
  assert.equal(await failedInstall(climbing), "No se pudo actualizar: ruta no permitida en el paquete: VQControl/../fuera.txt");
  assert.ok(!existsSync(path.join(updates, "fuera.txt")) && !existsSync(path.join(pc.folder, "data", "fuera.txt")));
  assert.ok(!existsSync(path.join(updates, "nuevo", "vqcontrol.exe")), "the refused package was extracted");
});

test("a whole package of another size than the published one is refused by its digest", async () => {
  const document = await signPackage(key.privateKey, newer, source.url("otro-largo/paquete.zip"));
  // Sent whole, with its own length: nothing was cut, the file is simply not the published one.
  source.serve("otro-largo/paquete.zip", readFileSync(newer).subarray(9));
  assert.equal(await failedInstall(document), "No se pudo actualizar: el archivo descargado no coincide con el publicado (SHA-256 distinto)");
});

test("a download cut short is not installed", async () => {
  const document = await signPackage(key.privateKey, newer, source.url("cortado/paquete.zip"));
  const whole = readFileSync(newer);
  source.serve("cortado/paquete.zip", whole, { cutShort: true });
  const msg = await failedInstall(document);
  assert.match(msg, /^No se pudo actualizar: \S/);
  assert.doesNotMatch(msg, /SHA-256|CRC/, "the cut was only noticed by its consequences");
  // The server announced the whole length and ended the connection halfway: that, and only that, is a cut.
  const cut = msg.match(/la descarga se cortó \((\d+) de (\d+) bytes\)/);
  if (cut) assert.equal(Number(cut[2]), whole.length);
});

test("a part file that cannot be created is refused with Windows' own reason", async () => {
  const document = await signPackage(key.privateKey, newer, source.url("sin-sitio/paquete.zip"));
  source.serve("sin-sitio/paquete.zip", readFileSync(newer));
  // A folder where the download would go: Windows refuses to create the file and says why.
  mkdirSync(path.join(updates, `VQControl_v${next}.zip.part`));
  const msg = await failedInstall(document);
  assert.match(msg, /^No se pudo actualizar: \S.*\(os error 5\)$/);
  assert.ok(!source.requests.some((r) => r.name === "sin-sitio/paquete.zip"), "the package was downloaded with nowhere to go");
});

// The program's folder as the old version left it, to compare after a rolled-back install.
const oldProgram = () => readFileSync(path.join(pc.folder, "vqcontrol.exe"));

test("a file held open by another program rolls the install back and the old version comes back", async () => {
  const before = { names: folderNames(), program: oldProgram() };
  const document = await signPackage(key.privateKey, newer, source.url("bloqueado/paquete.zip"));
  source.serve("bloqueado/paquete.zip", readFileSync(newer));
  await check(document, (s) => s.phase === "available" && s.latest?.url === document.manifest.url, "offer");

  const locker = await pc.holdOpen(path.join(pc.folder, "vqcontrol.exe"));
  try {
    const oldPid = serving.record.pid;
    assert.equal((await route.post({ action: "install" })).ok, true);
    await installerTookOver(route);
    assert.equal(await pc.exited(program), 0);
    serving = await waitRelaunched(pc, oldPid);
  } finally {
    locker.kill();
  }
  route = updateRoute(pc, serving.port);
  const status = await route.status();
  assert.equal(status.current, version);
  assert.equal(status.result?.ok, false, JSON.stringify(status.result));
  assert.equal(status.result.version, next);
  assert.equal(status.result.from, version);
  assert.ok(status.result.error, "the failure gives no reason");
  assert.deepEqual(folderNames(), before.names);
  assert.ok(oldProgram().equals(before.program), "the old program was changed");
  assert.equal(readFileSync(userFile, "utf8"), "mis datos\n");
  const log = readFileSync(path.join(updates, "actualizacion.log"), "utf8");
  assert.match(log, /ERROR: .*\. Restaurando la versión anterior…/);
});

// Waits until the running program has handed over to the installer and ended; fails with the
// program's own message when the install stopped before that.
async function installerTookOver(route) {
  const end = Date.now() + SAFETY_NET_MS;
  while (Date.now() < end) {
    const status = await route.status().catch(() => null);
    if (!status) return;
    assert.notEqual(status.phase, "error", status.msg);
    await sleep(200);
  }
  throw new Error(`the program did not end for the installer within ${SAFETY_NET_MS} ms`);
}

test("a newer signed package is installed and the program comes back as the new version with its data", async () => {
  const notes = "## Novedades\n\n- El programa se actualiza solo.\n";
  const document = await signPackage(key.privateKey, newer, source.url("paquetes/nuevo.zip"), notes);
  source.serve("paquetes/nuevo.zip", readFileSync(newer));
  const offered = await check(document, (s) => s.phase === "available" && s.latest?.url === document.manifest.url, "offer");
  assert.equal(offered.latest.version, next);
  assert.match(offered.latest.changes[0].notes_html, /<h2[^>]*>Novedades<\/h2>[^]*<li>El programa se actualiza solo\.<\/li>/);

  // The old version's ui holds a link to a folder of the player's (Wine shows a Unix link as Windows
  // shows a junction); the backup that takes it aside is deleted after the install.
  const captures = path.join(pc.home, "Mis capturas");
  mkdirSync(captures, { recursive: true });
  writeFileSync(path.join(captures, "partida.mp4"), "mía");
  symlinkSync(captures, path.join(pc.folder, "ui", "capturas"));

  const oldPid = serving.record.pid;
  assert.equal((await route.post({ action: "install" })).ok, true);
  await installerTookOver(route);
  serving = await waitRelaunched(pc, oldPid);
  route = updateRoute(pc, serving.port);
  const status = await route.status();
  assert.equal(status.current, next);
  assert.equal(readFileSync(path.join(captures, "partida.mp4"), "utf8"), "mía", "the update emptied a linked folder");
  assert.deepEqual(
    { ok: status.result?.ok, version: status.result?.version, from: status.result?.from, clean: status.result?.clean },
    { ok: true, version: next, from: version, clean: true },
  );
  assert.equal(readFileSync(userFile, "utf8"), "mis datos\n");
  assert.equal(readFileSync(path.join(pc.folder, "clave_actualizaciones.pub"), "utf8"), key.publicKeyText);
  assert.equal(JSON.parse(readFileSync(path.join(pc.folder, "config.json"), "utf8")).port, pc.firstPort);
  // Wine cannot remove a Unix link to a folder that holds something, so there the link and the
  // folder above it stay in the backup; Windows removes a junction.
  const backup = path.join(updates, "respaldo");
  const leftLink = path.join(backup, "ui", "capturas");
  assert.ok(
    !existsSync(backup) ||
      (readdirSync(backup).join() === "ui" && readdirSync(path.dirname(leftLink)).join() === "capturas" && lstatSync(leftLink).isSymbolicLink()),
    "the backup kept more than the link",
  );
  assert.ok(!existsSync(path.join(updates, "nuevo")));
  assert.ok(!existsSync(path.join(updates, "resultado.json")), "the result was not taken in");
  const downloads = source.requests.filter((r) => r.name === "paquetes/nuevo.zip");
  assert.equal(downloads.length, 1);
  assert.equal(downloads[0].userAgent, `VQControl/${version} (actualizaciones)`);
  assert.match(readFileSync(path.join(updates, "actualizacion.log"), "utf8"), /Listo: instalación limpia, \d+ archivo\(s\)/);
});
