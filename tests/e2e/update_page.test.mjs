// Ayuda's update panel in Chromium against the real program and a loopback update source: a first
// read of Ayuda's panels that finds no answer, told with a way to try again; the installed version and the last install's failure before any check, a check that finds a newer
// version with its notes (mark-up that came from outside shown as text), the daily check switched
// on, the offer skipped and shown again, and an install that asks first and then shows its progress. The program runs the install as
// a rehearsal (VQ_UPD_DRY_RUN), so it stays up at the last step.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  craftedPackage,
  makeSigningKey,
  nextVersion,
  packageFacts,
  signManifest,
  startUpdateSource,
} from "../pc/standins/updates/update_source.mjs";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { updateRoute } from "./update_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("update_page", 26);
const sourcePort = pc.firstPort + 1;
const data = path.join(pc.folder, "data");
const errors = [];
let source;
let program;
let serving;
let browser;
let page;
let version;
let next;

before(async () => {
  source = await startUpdateSource(sourcePort);
  await pc.up();
  const work = path.join(pc.home, "releases");
  mkdirSync(path.join(data, "actualizacion"), { recursive: true });
  const key = await makeSigningKey(path.join(work, "clave"));
  writeFileSync(path.join(pc.folder, "clave_actualizaciones.pub"), key.publicKeyText);
  pc.writeConfig({ port: pc.firstPort });
  // The player turned the daily check off, and the last install, of an earlier run, failed.
  writeFileSync(path.join(data, "ajustes.json"), JSON.stringify({ update_check: false }));
  writeFileSync(
    path.join(data, "actualizacion", "resultado.json"),
    JSON.stringify({ ok: false, version: "9.9.1", from: "9.9.0", time: 1798500000.5, error: "El archivo está en uso" }),
  );
  pc.env.VQ_UPDATE_URL = source.url("version.json");
  pc.env.VQ_UPD_DRY_RUN = "1";
  ({ program, serving } = await pc.startServing());
  version = (await updateRoute(pc, serving.port).status()).current;
  next = nextVersion(version);

  const file = await craftedPackage(path.join(work, `VQControl_v${next}.zip`), { "VQControl/vqcontrol.exe": "programa" });
  source.serve("paquete.zip", readFileSync(file));
  const manifest = {
    app: "vqcontrol",
    version: next,
    date: "2026-12-28",
    url: source.url("paquete.zip"),
    ...packageFacts(file),
    changes: [
      { version: next, md: "## Novedades\n\n- **Más rápido** al abrir.\n- Un texto con <b>marcas</b> que no son nuestras." },
      // Notes that come as HTML from the source itself.
      { version: `${next}.1`, notes_html: '<p>Arreglos</p><img src=x onerror="window.__ran=1"><script>window.__ran=2</script>' },
    ],
  };
  source.serve("version.json", JSON.stringify(signManifest(key.privateKey, manifest)));

  browser = await launchChromium();
  page = await watchedPage(browser, errors);
});

after(async () => {
  await browser?.close();
  await pc.down();
  await source?.close();
});

const shoot = (name) => shootBothSizes(page, `update_page-${name}`, { fullPage: true });

const panel = () => page.locator(".update-panel");

// Each panel of Ayuda whose first read finds no answer says so, and its "Reintentar" shows the state.
test("a failed read in Ayuda is told with a way to try again, which shows the panel", async () => {
  const failing = new Set(["/api/autostart", "/api/update", "/api/manual"]);
  await page.route(
    (url) => failing.has(url.pathname),
    (route) => route.fulfill({ status: 200, contentType: "text/plain", body: "sin respuesta" }),
  );
  const panels = [
    {
      address: "#ayuda/programa",
      route: "/api/autostart",
      failed: "No se pudo leer si VQ Control se abre con Windows.",
      shown: () => page.getByRole("switch", { name: /Abrir VQ Control al iniciar Windows/ }),
    },
    {
      address: "#ayuda/actualizaciones",
      route: "/api/update",
      failed: "No se pudo leer el estado de las actualizaciones",
      shown: () => panel().getByRole("button", { name: "Buscar actualizaciones" }),
    },
    {
      address: "#ayuda/manual",
      route: "/api/manual",
      failed: "No se pudo abrir el manual",
      shown: () => page.locator(".manual-contents li").first(),
    },
  ];
  for (const { address, route, failed, shown } of panels) {
    await page.goto(`${serving.url}${address}`);
    await page.getByText(failed).waitFor();
    assert.equal(await page.getByRole("progressbar").count(), 0, `${address} still waits after its read failed`);
    if (route === "/api/autostart") {
      await shoot("startup-unread");
      await page.getByRole("button", { name: "English", exact: true }).click();
      await page.getByText("Could not read whether VQ Control opens with Windows.").waitFor();
      await page.getByRole("button", { name: "Try again" }).waitFor();
      await shoot("startup-unread-en");
      await page.getByRole("button", { name: "Español", exact: true }).click();
    }
    failing.delete(route);
    // Clicked without moving the focus: the Programa panel reads again by itself when the window gets it.
    await page.getByRole("button", { name: "Reintentar" }).evaluate((button) => button.click());
    await shown().waitFor();
    assert.equal(await page.getByText(failed).count(), 0);
  }
  await page.unrouteAll();
});

test("before any check the panel names the installed version and the last install's failure", async () => {
  await page.goto(`${serving.url}#ayuda/actualizaciones`);
  await panel().getByText("Aún no se buscó si hay una versión nueva.").waitFor();
  await panel().getByText(`v${version}`, { exact: true }).waitFor();
  await panel().getByText("No se pudo instalar v9.9.1: El archivo está en uso. Sigues con v9.9.0.").waitFor();
  assert.equal(await page.getByRole("switch").isChecked(), false);
  assert.equal(source.requests.length, 0, "the program checked although the player turned it off");
  await shoot("empty");
});

test("the daily check is switched on from the panel and kept", async () => {
  await page.getByRole("switch").check();
  await page.getByText("Buscar actualizaciones al abrir: activado").waitFor();
  assert.equal(JSON.parse(readFileSync(path.join(data, "ajustes.json"), "utf8")).update_check, true);
});

test("a check finds the newer version and shows its notes, outside mark-up as text", async () => {
  await panel().getByRole("button", { name: "Buscar actualizaciones" }).click();
  await panel().getByText(`Hay una versión nueva: v${next}`).first().waitFor();
  const notes = panel().locator(".update-notes");
  await notes.first().locator("h2", { hasText: "Novedades" }).waitFor();
  await notes.first().locator("b", { hasText: "Más rápido" }).waitFor();
  await notes.first().getByText("Un texto con <b>marcas</b> que no son nuestras.").waitFor();
  await notes.nth(1).getByText("Arreglos").waitFor();
  assert.equal(await panel().locator(".update-notes img, .update-notes script").count(), 0);
  assert.equal(await page.evaluate(() => window.__ran), undefined, "mark-up from the source ran");
  await shoot("available");
});

test("an offered version can be skipped, is kept skipped, and can still be shown and installed", async () => {
  await panel().getByRole("button", { name: "Saltar esta versión" }).click();
  await panel().getByText(`Saltaste la v${next}: VQ Control no vuelve a ofrecértela`, { exact: false }).waitFor();
  assert.equal(JSON.parse(readFileSync(path.join(data, "actualizacion", "estado.json"), "utf8")).dismissed, next);
  assert.equal(await panel().getByRole("button", { name: `Instalar v${next}` }).count(), 0);
  assert.equal(await panel().locator(".update-notes").count(), 0);
  await shoot("skipped");
  // The panel tells the player a newer one shows when they look: the button asks the source again.
  const asked = () => source.requests.filter((r) => r.name === "version.json").length;
  const before = asked();
  await panel().getByRole("button", { name: "Buscar actualizaciones" }).click();
  await waitFor(async () => asked() > before, "the check after a skip asking the source");
  await panel().getByText(`Saltaste la v${next}: VQ Control no vuelve a ofrecértela`, { exact: false }).waitFor();
  assert.equal(await panel().getByRole("button", { name: "Buscar actualizaciones" }).isEnabled(), true);
  // Told so again when the panel is opened anew, and in English.
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.reload();
  await panel().getByText(`You skipped v${next}`, { exact: false }).waitFor();
  await shoot("skipped-en");
  await page.getByRole("button", { name: "Español", exact: true }).click();
  await panel().getByRole("button", { name: `Ver la v${next}` }).click();
  await panel().locator(".update-notes").first().waitFor();
});

test("an install asks first, then shows its progress up to the install step", async () => {
  await panel().getByRole("button", { name: `Instalar v${next}` }).click();
  const dialog = page.getByRole("dialog");
  await dialog.getByText("comprobará su firma").waitFor();
  await dialog.getByRole("button", { name: "Instalar y reiniciar" }).click();
  const bar = panel().getByRole("progressbar");
  await bar.waitFor();
  await panel().getByText("Instalando: VQ Control se cerrará y volverá a abrir en unos segundos…").first().waitFor();
  await page.waitForFunction(() => document.querySelector(".update-panel [role=progressbar]")?.getAttribute("aria-valuenow") === "100");
  assert.equal(await panel().getByRole("button", { name: "Buscar actualizaciones" }).count(), 0, "a check is offered during the install");
  await shoot("installing");
  assert.equal(source.requests.filter((r) => r.name === "paquete.zip").length, 1);
});

test("no console error on the way, and the program exits with code 0", async () => {
  assert.deepEqual(errors, []);
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
