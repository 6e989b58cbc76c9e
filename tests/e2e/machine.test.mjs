// Inicio's machine panel on the real program of the test PC: the profile saved by an earlier run shown
// at once and the parts that changed since, each part rated, a disk test with its progress and one on
// a drive that is not there, a monitor's panel type chosen, the controller measured at the stand-in's
// rate and chosen for the input lag, the BIOS guide opened and closed, and the English page.
// Screenshots at 1280x720 and 1920x1080 go to build/e2e/.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { launchChromium, root, shots, TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("machine", 22);

let serving;
let browser;
let page;
const errors = [];

before(async () => {
  await pc.up();
  // The profile an earlier run saved, of the PC before its processor and graphics card were changed.
  mkdirSync(path.join(pc.folder, "data"), { recursive: true });
  copyFileSync(
    path.join(root, "tests/e2e/fixtures/machine_equipo_guardado.json"),
    path.join(pc.folder, "data", "equipo_guardado.json"),
  );
  await pc.installTools();
  ({ serving } = await pc.startServing());
  browser = await launchChromium();
  page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${serving.url}#inicio`);
});

after(async () => {
  await browser?.close();
  await pc.down();
});

async function shoot(name) {
  for (const [width, height] of [
    [1280, 720],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await sleep(400);
    await page.screenshot({ path: path.join(shots, `machine-${name}-${width}.png`) });
  }
  await page.setViewportSize({ width: 1280, height: 720 });
}

const panel = (name) => page.getByRole("region", { name, exact: true });

test("the saved profile shows at once, then the parts that changed since and each part of the PC rated", async () => {
  await panel("Procesador").getByText("Intel(R) Core(TM) i5-9600K CPU @ 3.70GHz").waitFor({ timeout: 20000 });
  const changes = panel("Qué cambió en tu PC");
  const cpuRow = changes.locator("tr", { hasText: "Procesador" });
  await cpuRow.waitFor({ timeout: 120000 });
  assert.match(await cpuRow.innerText(), /i5-9600K[\s\S]*i7-13700K/);
  await changes.locator("tr", { hasText: "Tarjeta gráfica" }).waitFor();
  const cpu = panel("Procesador");
  await cpu.getByText("13th Gen Intel(R) Core(TM) i7-13700K").waitFor();
  for (const part of ["Procesador", "Tarjeta gráfica", "Memoria"]) {
    const badge = await panel(part).locator(".badge").first().innerText();
    assert.match(badge, /\d+(,\d)? de 10/, `${part}: ${badge}`);
  }
  await panel("Memoria").getByText("Capacidad").waitFor();
  await page.getByText(/^(Lo que más frena a tu PC: |Tu PC está bien equipado para jugar)/).waitFor();
  await shoot("profile");
});

test("a disk test shows its progress and its result, and one on a missing drive says why it failed", async () => {
  const disks = panel("Discos");
  await disks.getByRole("button", { name: "Medir la velocidad de C:" }).click();
  await disks.getByRole("progressbar", { name: "Midiendo C: …" }).waitFor({ timeout: 10000 });
  await shoot("disk-running");
  await disks.getByText(/^Medido el \d{4}-\d\d-\d\d \d\d:\d\d$/).waitFor({ timeout: 120000 });
  assert.match(await disks.locator(".disk-bench strong").first().innerText(), /\d.* MB\/s/);
  // The profile lists a second drive, D:, that the test PC does not have.
  await disks.getByRole("button", { name: "Medir la velocidad de D:" }).click();
  await disks.getByText("La prueba de disco falló").waitFor({ timeout: 60000 });
  await disks.getByText(/^D: /).waitFor();
  await shoot("disk-failed");
});

test("a monitor's panel type is chosen, and the controller is measured at the stand-in's rate and chosen", async () => {
  const monitors = panel("Monitores");
  await monitors.getByRole("combobox").first().selectOption("oled");
  await page.getByText(/: OLED · ~[\d.]+ ms del monitor\.$/).waitFor();
  await monitors.getByText("elegido por ti", { exact: false }).first().waitFor({ timeout: 10000 });

  const pads = panel("Prueba del control");
  await pads.getByText("Control Microsoft (XInput 1)").waitFor({ timeout: 20000 });
  await pads.getByRole("button", { name: "Medir los controles" }).click();
  await pads.getByRole("progressbar").waitFor();
  await pads.locator(".pad-result .badge", { hasText: "500 Hz" }).waitFor({ timeout: 30000 });
  await pads.getByRole("button", { name: "Usarlo para el input lag" }).first().click();
  await page.getByText(/^Input lag con Control Microsoft \(XInput 1\) \(500 Hz\)\.$/).waitFor();
  await pads.getByText("usado para el input lag").waitFor();
  const stored = JSON.parse(readFileSync(path.join(pc.folder, "data", "control.json"), "utf8"));
  assert.equal(stored.devices[0].hz, 500);
  await shoot("pad");
});

test("the BIOS guide opens for a topic and closes", async () => {
  await page.getByRole("button", { name: "Secure Boot", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Activar Secure Boot" });
  await dialog.waitFor();
  // Without a system analysis the board is not known: the guide says so and offers the manual search.
  await dialog.getByText(/Información no encontrada con el fabricante|Los nombres pueden variar/).waitFor();
  await dialog.getByRole("link", { name: /Buscar el manual de/ }).waitFor();
  await shoot("bios-guide");
  await dialog.getByRole("button", { name: "Cerrar" }).click();
  await dialog.waitFor({ state: "detached" });
});

test("in English the panel and the program's ratings speak English, and the page logged no error", async () => {
  await page.getByRole("button", { name: "English", exact: true }).click();
  await panel("Controller test").waitFor();
  await panel("Processor").waitFor();
  await panel("Disks").waitFor();
  await page.getByText(/ of 10$/).first().waitFor();
  await shoot("english");
  assert.deepEqual(errors, []);
});
