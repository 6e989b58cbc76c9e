// A change the program could not keep is told as a failure, never as done: with its settings and its
// matches unable to reach the disk, En vivo's preferences, game mode's quiet notifications and live boost,
// a monitor's panel type, a match's map and match analysis each show the program's message in red, in
// Spanish and in English.
import assert from "node:assert/strict";
import { mkdirSync, rmSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { launchChromium, shots, TestPc, watchedPage } from "./lib/test_pc.mjs";

const pc = new TestPc("failures", 36);
const data = () => path.join(pc.folder, "data");

let serving;
let browser;
let page;
const errors = [];

before(async () => {
  await pc.up();
  pc.leaveFixtures({ "partidas.json": "netpages_partidas.json", "equipo_guardado.json": "machine_equipo_guardado.json" });
  await pc.installTools();
  ({ serving } = await pc.startServing());
  // Once the program has read them, a folder stands where each file is written: no save reaches it.
  for (const file of ["ajustes.json", "partidas.json"]) {
    rmSync(path.join(data(), file), { force: true });
    mkdirSync(path.join(data(), file, "ocupado"), { recursive: true });
  }
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
});

after(async () => {
  await browser?.close();
  await pc.down();
});

const panel = (name) => page.getByRole("region", { name, exact: true });

// The toast of the step: the failure in red, and nothing told as done beside it.
async function toldAsFailed(text, shot) {
  await page.locator(".toast.lv-bad", { hasText: text }).waitFor();
  assert.equal(await page.locator(".toast.lv-good").count(), 0, await page.locator(".toasts").innerText());
  await page.screenshot({ path: path.join(shots, `failures-${shot}.png`) });
  await page.evaluate(() => document.querySelector(".toasts")?.replaceChildren());
}

test("a preference, quiet notifications, live boost and a monitor's panel that could not be saved say so", async () => {
  await page.goto(`${serving.url}#envivo`);
  await page.getByRole("switch", { name: /Pitido en tirones/ }).click();
  await toldAsFailed("No se pudieron guardar los ajustes.", "prefs-es");

  await page.goto(`${serving.url}#optimizar/modo-juego`);
  await page.getByRole("switch", { name: /Silenciar notificaciones mientras juegas/ }).click();
  await toldAsFailed("No se pudieron guardar los ajustes.", "notif-es");
  await page.getByRole("switch", { name: /Reloj de Windows a 0,5 ms mientras juegas/ }).click();
  await toldAsFailed("No se pudieron guardar los ajustes.", "boost-es");

  await page.goto(`${serving.url}#inicio/equipo`);
  await panel("Monitores").getByRole("combobox").first().selectOption("oled");
  await toldAsFailed("No se pudieron guardar los ajustes.", "panel-es");
  assert.equal(await page.getByText(/ms del monitor\.$/).count(), 0);
});

test("a match's map and match analysis that could not be saved are not told as saved", async () => {
  await page.goto(`${serving.url}#analizador/matches`);
  const chosen = panel("Partida elegida");
  await chosen.getByRole("heading", { name: "Partida del 2026-12-23 20:40" }).waitFor();
  await chosen.getByRole("combobox").selectOption("rebirth");
  await toldAsFailed("No se pudo guardar el cambio en el disco.", "map-es");
  assert.equal(await page.getByText(/^Mapa guardado/).count(), 0);
  await page.getByRole("switch", { name: /Modo análisis/ }).click();
  await toldAsFailed("No se pudieron guardar los ajustes.", "analysis-es");
});

test("the same failures in English", async () => {
  await page.goto(`${serving.url}#envivo`);
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.getByRole("switch", { name: /Beep on stutters/ }).click();
  await toldAsFailed("The settings could not be saved.", "prefs-en");

  await page.goto(`${serving.url}#optimizar/modo-juego`);
  await page.getByRole("switch", { name: /Silence notifications while you play/ }).click();
  await toldAsFailed("The settings could not be saved.", "notif-en");
  await page.getByRole("switch", { name: /Windows timer at 0.5 ms while you play/ }).click();
  await toldAsFailed("The settings could not be saved.", "boost-en");

  await page.goto(`${serving.url}#analizador/matches`);
  const chosen = panel("Chosen match");
  await chosen.getByRole("combobox").selectOption("chico");
  await toldAsFailed("The change could not be saved to disk.", "map-en");
  await page.getByRole("switch", { name: /Analysis mode/ }).click();
  await toldAsFailed("The settings could not be saved.", "analysis-en");
  assert.deepEqual(errors, []);
});
