// On a bare PC, without PresentMon, the hardware monitor, the NVIDIA library or the counters, the
// program still runs, follows the game and says what is missing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("bare", 5);
let program;
let serving;
let browser;
let page;
const errors = [];

before(async () => {
  await pc.up();
  await pc.removeDriverStandIns();
  // The hardware monitor's port is one for every PC; another test's monitor may be listening on it.
  pc.writeConfig({ lhm_url: `http://127.0.0.1:${pc.firstPort + 9}/data.json` });
  ({ program, serving } = await pc.startServing());
});

after(async () => {
  await browser?.close();
  await pc.down();
});

const noPresentMon = {
  es: "Sin PresentMon no se miden los FPS: aquí se siguen el procesador, la tarjeta gráfica y la red.",
  en: "Without PresentMon the FPS are not measured: the processor, the graphics card and the network are followed here.",
};

test("without the game, En vivo does not promise frames it cannot measure", async () => {
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
  await page.goto(`${serving.url}#envivo`);
  const empty = page.locator(".empty", { hasText: "Abre el juego para verlo en vivo" });
  await empty.getByText("sus cuadros, solo con PresentMon", { exact: false }).waitFor();
  await empty.getByText("PresentMon no instalado: ejecuta Instalar.bat").waitFor();
  assert.equal(await page.getByText("empieza a medir sus cuadros", { exact: false }).count(), 0);
  await shootBothSizes(page, "bare-live-empty", { focus: empty });
});

test("the game is followed and what is missing is said", async () => {
  pc.startStandInGame();
  const live = await waitFor(async () => {
    const snapshot = await (await pc.fetch(serving.port, "/api/metrics?tab=live")).json();
    return snapshot.game?.running && typeof snapshot.fps?.capture === "string" && snapshot;
  }, "the game followed with its capture status");
  assert.equal(live.fps.active, false);
  assert.match(live.fps.capture, /PresentMon/);
  assert.equal(typeof live.sensor_hint, "string", "the sensors say what is missing");
  assert.equal(live.gpu.available, false);
  // No frames will come: the headline says why instead of waiting for them, in both languages.
  assert.equal(live.fps.presentmon, false);
  const full = await waitFor(async () => {
    const snapshot = await (await pc.fetch(serving.port, "/api/metrics?tab=live")).json();
    return snapshot.interf?.summary && snapshot;
  }, "a full snapshot with its diagnosis");
  assert.equal(full.interf.summary.text, noPresentMon.es);
  const english = await waitFor(async () => {
    const snapshot = await (
      await pc.fetch(serving.port, "/api/metrics?tab=live", { headers: { "X-Lang": "en" } })
    ).json();
    return snapshot.interf?.summary && snapshot;
  }, "an English full snapshot");
  assert.equal(english.interf.summary.text, noPresentMon.en);

  // The page: no "waiting for frames", no button to free a counter that would bring none.
  const status = page.locator(".empty", { hasText: "Sin PresentMon no se miden los FPS" });
  await status.getByText("PresentMon no instalado: ejecuta Instalar.bat").waitFor({ timeout: 30000 });
  await page.locator(".headline").getByText(noPresentMon.es).waitFor();
  assert.equal(await page.getByRole("button", { name: "Liberar ahora" }).count(), 0);
  assert.equal(await page.getByText("Entra a una partida", { exact: false }).count(), 0);
  assert.equal(await page.getByText("Esperando a que el juego dibuje cuadros.").count(), 0);
  assert.equal(await page.getByText("Se sabe con los primeros cuadros.").count(), 0);
  await page.getByText("Sin cuadros medidos no se sabe.").waitFor();
  await shootBothSizes(page, "bare-live-game", { focus: status });
  await page.getByRole("button", { name: "English" }).click();
  const statusEn = page.locator(".empty", { hasText: "Without PresentMon the FPS are not measured" });
  await statusEn.getByText("PresentMon not installed", { exact: false }).waitFor();
  await page.locator(".headline").getByText(noPresentMon.en).waitFor();
  await page.getByText("Not known without measured frames.").waitFor();
  await shootBothSizes(page, "bare-live-game-en", { focus: statusEn });
  await page.getByRole("button", { name: "Español" }).click();
  await status.waitFor();
  assert.deepEqual(errors, []);
});

test("it still exits with code 0", async () => {
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
