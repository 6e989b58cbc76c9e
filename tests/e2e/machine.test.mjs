// Inicio's machine panel on the real program of the test PC: the profile saved by an earlier run shown
// at once and the parts that changed since (also to a player who left while the PC was read), each
// part rated, a disk test with its progress and one on
// a drive that is not there, a monitor's panel type chosen (also for one whose current rate reads 0),
// the controller measured at the stand-in's rate and used for the input lag until one without a rate
// is chosen (and followed after the player left and came back), the BIOS guide opened and closed, its
// restart into the firmware setup asked for, done and refused, the English page with what changed,
// and a reading Windows did not answer told as such, then read again and followed after a reload, and
// one in which Windows found no part told as a failure beside the profile read before.
// Screenshots at 1280x720 and 1920x1080 go to build/e2e/.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, TestPc, watchedPage } from "./lib/test_pc.mjs";

const pc = new TestPc("machine", 22);
const shutdownState = path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/shutdown");
const standInPc = path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/powershell/pc.txt");
const biosCheck = {
  status: "yellow",
  value: "7C91v1A (2023-02-10)",
  url: "https://www.msi.com/Motherboard/MAG-B550-TOMAHAWK/support",
  latest: { version: "7C91v1D", date: "2024-11-05" },
  rec: "Actualizar a 7C91v1D",
  detail: "Hay una BIOS más nueva para tu placa.",
};

const oldPad = {
  name: "DualSense",
  brand: "Sony",
  vid: 1356,
  pid: 3302,
  method: "HID",
  conn: "bt",
  key: "HID::054c:0ce6",
  declared_hz: null,
  measured_hz: null,
  reports: 0,
  err: null,
  hz: null,
  status: "gray",
  note: "No se recibieron suficientes reportes: repite la prueba moviendo los dos sticks en círculos sin parar.",
  wait_ms: null,
  date: "2026-01-01 10:00",
};

let serving;
let browser;
let page;
const errors = [];

before(async () => {
  await pc.up();
  // The profile an earlier run saved, of the PC before its processor and graphics card were changed.
  pc.leaveFixtures({ "equipo_guardado.json": "machine_equipo_guardado.json" });
  // A controller an earlier run found and could not measure, not plugged in now.
  writeFileSync(path.join(pc.folder, "data", "control.json"), JSON.stringify({ devices: [oldPad], selected: null }));
  // What the last analysis found of the BIOS: the board's maker lists a newer release.
  writeFileSync(path.join(pc.folder, "data", "analisis_guardado.json"), JSON.stringify({ info: { bios_check: biosCheck } }));
  await pc.installTools();
  ({ serving } = await pc.startServing());
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
  await page.goto(`${serving.url}#inicio/equipo`);
});

after(async () => {
  await browser?.close();
  await pc.down();
});

// Each view at both sizes, scrolled to the part the step is about.
const shoot = (name, focus) => shootBothSizes(page, `machine-${name}`, { focus });

const panel = (name) => page.getByRole("region", { name, exact: true });

// Whether the program still reads the PC in the background, asked as the report does: this request
// does not take the changes the page is owed.
async function backgroundReadingEnded() {
  for (let tries = 0; tries < 600; tries++) {
    const reply = await (await pc.fetch(serving.port, "/api/sysinfo")).json();
    if (reply.bg === false) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error("the background reading of the PC did not end");
}

test("the saved profile shows at once, then the parts that changed since and each part of the PC rated", async () => {
  await panel("Procesador").getByText("Intel(R) Core(TM) i5-9600K CPU @ 3.70GHz").waitFor();
  // The player leaves the panel while the PC is read again and comes back after that reading ended:
  // what changed is still shown.
  await page.goto(`${serving.url}#inicio/resumen`);
  await backgroundReadingEnded();
  await page.goto(`${serving.url}#inicio/equipo`);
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
  // The newest release the maker lists, with its date, beside the link to the board's support page.
  const board = panel("Placa base y BIOS");
  await board.getByText("BIOS más reciente: 7C91v1D (2024-11-05)").waitFor();
  await board.getByRole("link", { name: "La BIOS de tu placa en la web" }).waitFor();
  await shoot("board", board);
  await page.getByText(/^(Lo que más frena a tu PC: |Tu PC está bien equipada para jugar)/).waitFor();
  await shoot("profile");
});

test("a disk test shows its progress and its result, and one on a missing drive says why it failed", async () => {
  const disks = panel("Discos");
  await disks.getByRole("button", { name: "Medir la velocidad de C:" }).click();
  await disks.getByRole("progressbar", { name: "Midiendo C: …" }).waitFor();
  await shoot("disk-running", disks);
  await disks.getByText(/^Medido el \d{4}-\d\d-\d\d \d\d:\d\d$/).waitFor({ timeout: 120000 });
  assert.match(await disks.locator(".disk-bench strong").first().innerText(), /\d.* MB\/s/);
  // The profile lists a second drive, D:, that the test PC does not have.
  await disks.getByRole("button", { name: "Medir la velocidad de D:" }).click();
  await disks.getByText("La prueba de disco falló").waitFor();
  await disks.getByText(/^D: /).waitFor();
  await shoot("disk-failed", disks);
});

test("a monitor's panel type is chosen, and the controller is measured at the stand-in's rate and chosen", async () => {
  const monitors = panel("Monitores");
  await monitors.getByRole("combobox").first().selectOption("oled");
  await page.getByText(/: OLED · ~[\d.]+ ms del monitor\.$/).waitFor();
  await monitors.getByText("elegido por ti", { exact: false }).first().waitFor();

  const pads = panel("Prueba del control");
  const xbox = pads.locator(".pad-line", { hasText: "Control Microsoft (XInput 1)" });
  const dualSense = pads.locator(".pad-line", { hasText: "DualSense" });
  await xbox.waitFor();
  await dualSense.getByText("desconectado").waitFor();
  await pads.getByRole("button", { name: "Medir los controles" }).click();
  await pads.getByRole("progressbar").waitFor();
  await xbox.locator(".pad-result .badge", { hasText: "500 Hz" }).waitFor();
  await page.getByText("Controles medidos.").waitFor();
  // With no controller chosen the input lag uses the first one measured: marked, and not offered.
  await xbox.getByText("usado para el input lag").waitFor();
  assert.equal(await xbox.getByRole("button", { name: "Usarlo para el input lag" }).count(), 0);
  // A chosen controller without a rate leaves the input lag on the assumed rate: nothing is marked as used.
  await dualSense.getByRole("button", { name: "Usarlo para el input lag" }).click();
  await page.getByText("Control elegido: mídelo para que el input lag use su frecuencia real.").waitFor();
  await dualSense.getByText("elegido: falta medirlo").waitFor();
  assert.equal(await pads.getByText("usado para el input lag").count(), 0);
  await shoot("pad-chosen-unmeasured", pads);
  await xbox.getByRole("button", { name: "Usarlo para el input lag" }).click();
  await page.getByText(/^Input lag con Control Microsoft \(XInput 1\) \(500 Hz\)\.$/).waitFor();
  await xbox.getByText("usado para el input lag").waitFor();
  assert.equal(await dualSense.getByText("elegido: falta medirlo").count(), 0);
  const stored = JSON.parse(readFileSync(path.join(pc.folder, "data", "control.json"), "utf8"));
  assert.equal(stored.devices[0].hz, 500);
  await shoot("pad", pads);

  // A test asked for before the player left the panel and came back is followed to its end.
  await pads.getByRole("button", { name: "Medir los controles" }).click();
  await pads.getByRole("progressbar").waitFor();
  await page.goto(`${serving.url}#inicio/resumen`);
  await page.goto(`${serving.url}#inicio/equipo`);
  const running = pads.getByRole("progressbar", { name: "Mueve los dos sticks en círculos sin parar…" });
  await running.waitFor();
  await running.waitFor({ state: "detached", timeout: 30000 });
  assert.equal(await pads.getByRole("button", { name: "Medir los controles" }).isDisabled(), false);
  await pads.locator(".pad-result .badge", { hasText: "500 Hz" }).waitFor();
});

test("a monitor whose current rate reads 0 has its panel type estimated at its highest rate", async () => {
  // Some drivers give the current mode's rate as 0; the card's estimate is then made at the highest.
  const zeroRate = async (route) => {
    if (route.request().method() !== "GET") return route.continue();
    const response = await route.fetch();
    const profile = await response.json();
    if (profile.monitors?.[0]) Object.assign(profile.monitors[0], { hz: 0, max_hz: 144 });
    return route.fulfill({ response, json: profile });
  };
  await page.route("**/api/sysinfo*", zeroRate);
  await page.reload();
  const sent = page.waitForRequest((request) => request.url().endsWith("/api/panel"));
  await panel("Monitores").getByRole("combobox").first().selectOption("ips");
  assert.equal((await sent).postDataJSON().hz, 144);
  await page.getByText(/: IPS · ~[\d.]+ ms del monitor\.$/).waitFor();
  // A profile request still on its way is let through before the next test, which reads the real one.
  await page.unrouteAll({ behavior: "wait" });
});

test("the BIOS guide opens for a topic and closes", async () => {
  await page.getByRole("button", { name: "Secure Boot", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Activar Secure Boot" });
  await dialog.waitFor();
  // The guide is written from the system analysis; before one has read the board, it says so and
  // offers the search for the board's manual.
  await dialog.getByText(/Información no encontrada con el fabricante|Los nombres pueden variar/).waitFor();
  await dialog.getByRole("link", { name: /Buscar el manual de/ }).waitFor();
  // Without an analysis that saw the PC start through UEFI there is no restart into the setup.
  assert.equal(await dialog.getByRole("button", { name: "Reiniciar a la BIOS" }).count(), 0);
  await shoot("bios-guide");
  await dialog.getByRole("button", { name: "Cerrar" }).click();
  await dialog.waitFor({ state: "detached" });
});

// A guide as the program writes it for a known board. The test PC's analysis does not name the board,
// so the page is given one here; a step carries mark-up, which must show as text.
const writtenGuide = {
  topic: "xmp",
  title: "Activar el perfil XMP / EXPO de la RAM",
  board: "ASUS ROG STRIX Z790-F GAMING WIFI",
  manual_url: "https://www.asus.com/",
  platform: "Intel",
  ddr: "DDR5",
  found: true,
  brand: "ASUS",
  tabs: ["Main", "Ai Tweaker", "Advanced", "Boot"],
  steps: [
    { text: "Reinicia y pulsa <b>Supr</b> o F2 al encender.", path: [], value: null },
    { text: "Pulsa F7 para la vista avanzada.", path: [], value: null },
    { text: "Activa el perfil de la memoria.", path: ["Ai Tweaker", "Ai Overclock Tuner"], value: "XMP I" },
    { text: "Guarda y sal con F10.", path: [], value: null },
  ],
  warnings: ["Si la PC no arranca, vuelve a los valores por defecto."],
  note: "Los nombres pueden variar un poco según la versión de BIOS. Si no encuentras una opción, abre el manual de tu modelo con el enlace.",
  can_reboot_fw: true,
};

test("a guide for a known board shows its steps, menu paths and values, its warning, and outside mark-up as text", async () => {
  await page.route("**/api/guide*", (route) => route.fulfill({ json: writtenGuide }));
  await page.getByRole("button", { name: "XMP / EXPO", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: writtenGuide.title });
  await dialog.waitFor();
  await dialog.getByText("ASUS · Intel · menús: Main, Ai Tweaker, Advanced, Boot").waitFor();
  const steps = dialog.locator(".guide-steps li");
  assert.equal(await steps.count(), 4);
  assert.equal(await steps.nth(0).innerText(), "Reinicia y pulsa <b>Supr</b> o F2 al encender.");
  assert.match(await steps.nth(2).innerText(), /Ai Tweaker\s*›\s*Ai Overclock Tuner\s*→\s*XMP I/);
  await dialog.getByText(writtenGuide.warnings[0]).waitFor();
  await dialog.getByRole("link", { name: "Buscar el manual de ASUS ROG STRIX Z790-F GAMING WIFI" }).waitFor();
  await shoot("bios-guide-found");
  await dialog.getByRole("button", { name: "Cerrar" }).click();
  await dialog.waitFor({ state: "detached" });
  await page.unroute("**/api/guide*");
});

test("the guide's restart into the firmware setup asks first, and then tells what the program answered", async () => {
  await page.route("**/api/guide*", (route) => route.fulfill({ json: writtenGuide }));
  const opened = [];
  const watch = (request) => request.url().endsWith("/api/open") && opened.push(request.postDataJSON());
  page.on("request", watch);
  await page.getByRole("button", { name: "XMP / EXPO", exact: true }).click();
  const guide = page.getByRole("dialog", { name: writtenGuide.title });
  const restart = guide.getByRole("button", { name: "Reiniciar a la BIOS" });
  // Below the steps, as the first step says.
  assert.ok((await restart.boundingBox()).y > (await guide.locator(".guide-steps").boundingBox()).y);
  await restart.click();
  const asked = page.getByRole("dialog", { name: "¿Reiniciar a la BIOS ahora?" });
  await asked.getByText("La PC se reiniciará en 5 segundos y entrará directo a la configuración de la BIOS.").waitFor();
  await shoot("bios-restart-asked");
  await asked.getByRole("button", { name: "Cancelar" }).click();
  await asked.waitFor({ state: "detached" });
  assert.deepEqual(opened, [], "nothing is sent until the restart is confirmed");

  await restart.click();
  await asked.getByRole("button", { name: "Reiniciar ahora" }).click();
  // The test PC's shutdown program takes the restart, logs it and restarts nothing.
  await guide.getByText("Reiniciando a la BIOS en 5 s…").waitFor({ timeout: 30000 });
  assert.deepEqual(opened, [{ target: "uefi" }]);
  const calls = readFileSync(path.join(shutdownState, "calls.log"), "utf8").split(/\r?\n/).filter(Boolean);
  assert.deepEqual(calls, ["/r /fw /t 5"]);
  assert.equal(await restart.isDisabled(), true, "a restart under way is not asked for twice");
  await shoot("bios-restart-sent");
  await guide.getByRole("button", { name: "Cerrar" }).click();

  // Without administrator rights Windows refuses: the page tells the program's answer and the way in
  // by the key.
  writeFileSync(path.join(shutdownState, "mode"), "fail\n");
  await page.getByRole("button", { name: "XMP / EXPO", exact: true }).click();
  await guide.getByRole("button", { name: "Reiniciar a la BIOS" }).click();
  await asked.getByRole("button", { name: "Reiniciar ahora" }).click();
  await guide
    .getByText("No se pudo: Acceso denegado.(5) (requiere administrador y arranque UEFI).")
    .waitFor({ timeout: 30000 });
  await guide.getByText("Reinicia la PC y pulsa la tecla del primer paso repetidamente al encender.").waitFor();
  assert.equal(await guide.getByRole("button", { name: "Reiniciar a la BIOS" }).isDisabled(), false, "it can be tried again");
  await shoot("bios-restart-failed");
  await guide.getByRole("button", { name: "Cerrar" }).click();
  page.off("request", watch);
  await page.unroute("**/api/guide*");
});

test("in English the panel and the program's ratings speak English, and the page logged no error", async () => {
  await page.getByRole("button", { name: "English", exact: true }).click();
  await panel("Controller test").waitFor();
  // What changed since the last run, told in English too.
  await panel("What changed in your PC").locator("tr", { hasText: "Processor" }).waitFor();
  await panel("What changed in your PC").locator("tr", { hasText: "Graphics card" }).waitFor();
  await panel("Processor").waitFor();
  await panel("Disks").waitFor();
  await page.getByText(/ of 10$/).first().waitFor();
  await shoot("english");
  await shoot("english-board", panel("Motherboard and BIOS"));
  await page.route("**/api/guide*", (route) => route.fulfill({ json: writtenGuide }));
  await page.getByRole("button", { name: "XMP / EXPO", exact: true }).click();
  const guide = page.getByRole("dialog", { name: writtenGuide.title });
  await guide.getByRole("button", { name: "Restart into the BIOS" }).click();
  await page.getByRole("dialog", { name: "Restart into the BIOS now?" }).getByRole("button", { name: "Restart now" }).waitFor();
  await shoot("english-bios-restart");
  await page.getByRole("dialog", { name: "Restart into the BIOS now?" }).getByRole("button", { name: "Cancel" }).click();
  await guide.getByRole("button", { name: "Close" }).click();
  await page.unroute("**/api/guide*");
  assert.deepEqual(errors, []);
});

// Windows gives none of the machine's facts (its PowerShell prints a warning and no data) on a start
// with no saved profile: the panel says that reading failed and why, never that the PC lacks a graphics
// card, memory or a network adapter; read again once Windows answers. A disk test file a killed run
// left in TEMP is gone after that start.
test("a reading of the PC that Windows did not answer is told as a failure, and the start removes a left test file", async () => {
  await page.goto("about:blank");
  await pc.quit(serving.port);
  await pc.exited(pc.processes.at(-1));
  const users = path.join(pc.prefix, "drive_c/users");
  const left = path.join(users, readdirSync(users).find((name) => name !== "Public"), "Temp", "vqcontrol_prueba_disco.tmp");
  writeFileSync(left, Buffer.alloc(1048576, 7));
  rmSync(path.join(pc.folder, "data", "equipo_guardado.json"), { force: true });
  mkdirSync(path.dirname(standInPc), { recursive: true });
  writeFileSync(standInPc, "garbage\n");
  ({ serving } = await pc.startServing());
  await page.goto(`${serving.url}#inicio/equipo`);
  await page.getByRole("button", { name: "Español", exact: true }).click();
  const failure = page.locator(".finding", { hasText: "No se pudo leer tu equipo" });
  await failure.waitFor({ timeout: 120000 });
  await failure.getByText("Windows no dio los datos de tu equipo: WARNING: Get-CimInstance : Acceso denegado.").waitFor();
  // The monitors are read apart from Windows' answer: the card says only they are rated, as they are.
  const monitorRated = (await panel("Monitores").getByText(/ de 10$/).count()) > 0;
  await failure
    .getByText(
      monitorRated
        ? "Sin esos datos solo se pueden calificar los monitores, que se leen por otra vía."
        : "Sin esos datos no se puede calificar ninguna pieza.",
    )
    .waitFor();
  for (const missing of ["No se encontró una tarjeta gráfica", "No se encontró un adaptador de red conectado", "Limitante"])
    assert.equal(await page.getByText(missing).count(), 0, missing);
  assert.equal(existsSync(left), false, "the file a killed test left is removed at start");
  await shoot("read-failed");
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.getByText(/^Windows did not give your PC's details: WARNING: Get-CimInstance : /).waitFor();
  await page.getByRole("button", { name: "Español", exact: true }).click();

  // Windows answers, slowly: the reading asked for shows as running, also to a player who left the
  // panel and came back, with nothing offering to read again meanwhile.
  writeFileSync(standInPc, "intel-nvidia\nwait 10\n");
  await failure.getByRole("button", { name: "Volver a leer el equipo" }).click();
  const rereading = failure.getByRole("progressbar", { name: "Leyendo tu equipo…" });
  await rereading.waitFor();
  await page.reload();
  await rereading.waitFor();
  assert.equal(await failure.getByRole("button", { name: "Volver a leer el equipo" }).count(), 0);
  await shoot("read-again-running", failure);
  await panel("Procesador").getByText("13th Gen Intel(R) Core(TM) i7-13700K").waitFor({ timeout: 120000 });
  assert.equal(await failure.count(), 0);
  assert.deepEqual(errors, []);
});

// PowerShell runs but every hardware query of Windows fails, at the start of a run with a good saved
// profile: that reading is told as a failure, the parts read before stay on view, nothing is listed as
// gone, and the saved profile is not replaced.
test("a reading in which Windows found no part keeps the profile read before", async () => {
  await page.goto("about:blank");
  await pc.quit(serving.port);
  await pc.exited(pc.processes.at(-1));
  const saved = path.join(pc.folder, "data", "equipo_guardado.json");
  assert.equal(JSON.parse(readFileSync(saved, "utf8")).cpu.name, "13th Gen Intel(R) Core(TM) i7-13700K");
  writeFileSync(standInPc, "queries-failed\n");
  ({ serving } = await pc.startServing());
  await page.goto(`${serving.url}#inicio/equipo`);
  const failure = page.locator(".finding", { hasText: "No se pudo volver a leer tu equipo" });
  await failure
    .getByText("Windows no dio los datos de tu equipo: sus consultas no encontraron procesador, memoria ni tarjeta gráfica.")
    .waitFor({ timeout: 120000 });
  await panel("Procesador").getByText("13th Gen Intel(R) Core(TM) i7-13700K").waitFor();
  for (const untrue of ["(ya no está)", "No se encontró una tarjeta gráfica"])
    assert.equal(await page.getByText(untrue).count(), 0, untrue);
  assert.equal(JSON.parse(readFileSync(saved, "utf8")).cpu.name, "13th Gen Intel(R) Core(TM) i7-13700K");
  assert.deepEqual(errors, []);
});
