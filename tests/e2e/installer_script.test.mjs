// The installer script's checks of a tool's download, run with PowerShell against a loopback release
// service and local folders only: a download is put in place only when it matches the SHA-256 its
// release publishes (or carries a valid Authenticode signature), and one that cannot be checked is
// refused with the old tool left as it was. Needs PowerShell (`pwsh`); without it the test is skipped.
import assert from "node:assert/strict";
import { execFile, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { root, TestPc } from "./lib/test_pc.mjs";

const run = promisify(execFile);
const script = path.join(root, "scripts/descargar_herramientas.ps1");
const pwsh = (() => {
  try {
    execFileSync("pwsh", ["-NoProfile", "-Command", "exit 0"], { stdio: "ignore" });
    return "pwsh";
  } catch {
    return null;
  }
})();
// Only the ports of a test PC of its own: PowerShell runs here, not on the PC.
const port = new TestPc("installer_script", 28).firstPort;
const home = path.join(root, "build/e2e/installer_script");
const tools = path.join(home, "tools");
const files = new Map();
let server;

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");
const url = (name) => `http://127.0.0.1:${port}/${name}`;

// One release of a tool with one asset, its digest as given ("sha256:…", or none).
function release(name, tag, assetName, bytes, digest) {
  files.set(`${name}/${assetName}`, bytes);
  const asset = { name: assetName, browser_download_url: url(`${name}/${assetName}`) };
  if (digest !== undefined) asset.digest = digest;
  files.set(`${name}/latest`, Buffer.from(JSON.stringify({ tag_name: tag, assets: [asset] })));
  return url(`${name}/latest`);
}

// Runs Install-Tool of the script for the tool `which` (0 PresentMon, 1 LibreHardwareMonitor) with the
// release at `releaseUrl`; its {Ok, Message}.
async function installTool(which, releaseUrl) {
  const command = [
    `. '${script.replaceAll("'", "''")}'`,
    `$outcome = Install-Tool $tools[${which}] '${releaseUrl}' '${tools.replaceAll("'", "''")}'`,
    "$outcome | ConvertTo-Json -Compress",
  ].join("; ");
  const { stdout } = await run(pwsh, ["-NoProfile", "-NonInteractive", "-Command", command]);
  return JSON.parse(stdout.trim().split("\n").at(-1));
}

before(async () => {
  if (!pwsh) return;
  rmSync(home, { recursive: true, force: true });
  mkdirSync(tools, { recursive: true });
  server = http.createServer((request, response) => {
    const name = request.url.slice(1);
    const body = files.get(name);
    const type = name.endsWith("/latest") ? "application/json" : "application/octet-stream";
    response.writeHead(body ? 200 : 404, { "Content-Type": type });
    response.end(body ?? "no encontrado");
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
});

after(() => server?.close());

test("a download is installed only when it matches its published digest", { skip: !pwsh && "no PowerShell on this machine" }, async () => {
  const good = Buffer.from("PresentMon de su autor");
  const installed = await installTool(0, release("pm", "v2.3.1", "PresentMon-2.3.1-x64.exe", good, `sha256:${sha256(good).toUpperCase()}`));
  assert.equal(installed.Ok, true, installed.Message);
  assert.ok(readFileSync(path.join(tools, "PresentMon.exe")).equals(good));

  const cases = [
    { what: "a different file", digest: `sha256:${sha256(good)}`, bytes: Buffer.from("otro archivo"), why: /no coincide con el SHA-256/ },
    { what: "no digest and no signature", digest: undefined, bytes: Buffer.from("sin firma"), why: /no se pudo comprobar/ },
    { what: "a digest of another kind", digest: `sha1:${"0".repeat(40)}`, bytes: Buffer.from("sin firma"), why: /no se pudo comprobar/ },
  ];
  for (const { what, digest, bytes, why } of cases) {
    const refused = await installTool(0, release("pm", "v2.3.2", "PresentMon-2.3.2-x64.exe", bytes, digest));
    assert.equal(refused.Ok, false, what);
    assert.match(refused.Message, why, what);
    assert.ok(readFileSync(path.join(tools, "PresentMon.exe")).equals(good), `${what}: the checked tool was replaced`);
  }
  assert.ok(!existsSync(path.join(tools, "PresentMon.exe.nuevo")));
});

test("a checked archive becomes the tool's folder; a release without the expected file changes nothing", { skip: !pwsh && "no PowerShell on this machine" }, async () => {
  const stage = path.join(home, "stage");
  mkdirSync(stage, { recursive: true });
  writeFileSync(path.join(stage, "LibreHardwareMonitor.exe"), "monitor");
  const archive = path.join(home, "lhm.zip");
  rmSync(archive, { force: true });
  await run("zip", ["-qj", archive, path.join(stage, "LibreHardwareMonitor.exe")]);
  const bytes = readFileSync(archive);
  const installed = await installTool(1, release("lhm", "v0.9.4", "LibreHardwareMonitor-net472.zip", bytes, `sha256:${sha256(bytes)}`));
  assert.equal(installed.Ok, true, installed.Message);
  assert.equal(readFileSync(path.join(tools, "LibreHardwareMonitor", "LibreHardwareMonitor.exe"), "utf8"), "monitor");

  const missing = await installTool(1, release("lhm", "v0.9.5", "notas.txt", Buffer.from("x"), `sha256:${sha256(Buffer.from("x"))}`));
  assert.equal(missing.Ok, false);
  assert.match(missing.Message, /no trae el archivo esperado/);
  const gone = await installTool(1, url("lhm/no-existe"));
  assert.equal(gone.Ok, false);
  assert.match(gone.Message, /no se pudo descargar/);
  assert.equal(readFileSync(path.join(tools, "LibreHardwareMonitor", "LibreHardwareMonitor.exe"), "utf8"), "monitor");
});
