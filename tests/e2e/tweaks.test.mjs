// Windows ligero on the test PC, through the real program: a preset switches services, tasks, start-up
// entries and privacy settings off and "restaurar" puts the PC back as it was; services paused while the
// game runs come back when it closes; and the page, in Optimizar, shows the presets with their counts,
// the items by section with a search, the clean-up with sizes, the restore point being made and the
// shader caches, in both languages and without a console error. Screenshots at 1280x720 and 1920x1080.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, shots, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("tweaks", 17);
const termsDate = "2026-12-03";
let program;
let serving;
let browser;
let page;
const errors = [];

const store = () => path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/services");
const storeFile = (name) => readFileSync(path.join(store(), name), "utf8");
const serviceState = (name) =>
  storeFile("services.txt")
    .split("\n")
    .find((line) => line.startsWith(`${name}\t`))
    ?.split("\t")[3];

async function api(pathname, body) {
  const init = { signal: AbortSignal.timeout(120000) };
  if (body) {
    init.method = "POST";
    init.headers = { "Content-Type": "application/json", "X-Token": await pc.token(serving.port) };
    init.body = JSON.stringify(body);
  }
  return (await fetch(`http://127.0.0.1:${serving.port}${pathname}`, init)).json();
}

// The status once built: the first request may find the build of another one running.
const status = (refresh = false) =>
  waitFor(async () => {
    const reply = await api(`/api/slim${refresh ? "?refresh=1" : ""}`);
    return reply.pending ? null : reply;
  }, "Windows ligero status");

const SYSTEM_RESTORE = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore";
const FREQUENCY = "SystemRestorePointCreationFrequency";
const frequencyRecord = () => path.join(pc.folder, "data", "punto_restauracion_frecuencia.json");

const itemStates = (reply) => Object.fromEntries(reply.items.map((item) => [item.id, item.state]));

// The user's folder in the prefix: Wine keeps TEMP in it, and the shader caches under AppData\Local.
function userFolder() {
  const users = path.join(pc.prefix, "drive_c/users");
  return path.join(
    users,
    readdirSync(users).find((name) => name !== "Public"),
  );
}
const localAppData = () => path.join(userFolder(), "AppData/Local");

function fileOf(folder, name, megabytes) {
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, name), Buffer.alloc(megabytes * 1048576, 7));
}

before(async () => {
  await pc.up();
  await pc.installTools();
  mkdirSync(store(), { recursive: true });
  writeFileSync(path.join(store(), "checkpoint.txt"), "wait 4\n");
  writeFileSync(path.join(store(), "restorepoint.txt"), "wait 6\n");
  fileOf(path.join(userFolder(), "Temp", "instalador"), "paquete.bin", 12);
  fileOf(path.join(localAppData(), "NVIDIA", "DXCache"), "cache.bin", 5);
  ({ program, serving } = await pc.startServing());
});

after(async () => {
  await browser?.close();
  await pc.down();
});

// Windows may take up to a minute to list its restore points: the first views of a run do not wait for
// it on the server's workers, they answer at once while one read runs.
test("the first views of the restore point answer at once while one read runs", async () => {
  const asked = Date.now();
  const views = await Promise.all(Array.from({ length: 8 }, () => api("/api/restorepoint")));
  assert.ok(Date.now() - asked < 3000, `eight first views took ${Date.now() - asked} ms`);
  for (const view of views) assert.deepEqual([view.pending, view.last], [true, null], JSON.stringify(view));
  const read = await waitFor(async () => {
    const view = await api("/api/restorepoint");
    return view.pending ? null : view;
  }, "the restore point read");
  assert.deepEqual(read, {
    running: false,
    last: null,
    age_min: null,
    recent: false,
    msg: "",
    pending: false,
    created: null,
    read_error: "",
  });
  const calls = readFileSync(path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/powershell/calls.log"), "utf8");
  assert.equal(calls.split("\n").filter((line) => line.includes("Get-ComputerRestorePoint")).length, 1);
});

test("a preset followed by restaurar leaves services, tasks and start-up entries as they were", async () => {
  const first = await status();
  const ids = first.items.map((item) => item.id);
  for (const id of [
    "svc:DiagTrack",
    "svc:SysMain",
    "svc3:ZoomCptService",
    "svc3:PrinterHelperSvc",
    "run:HKCU:Run:Spotify",
    "reg:adid",
  ]) {
    assert.ok(ids.includes(id), `${id} is not listed`);
  }
  assert.ok(!ids.includes("svc3:SteamClientService"), "a game launcher's service is offered");
  assert.ok(first.presets.recomendado > 0);
  const services = storeFile("services.txt");
  const tasks = storeFile("tasks.txt");

  const refused = await api("/api/slim/apply", { preset: "recomendado" });
  assert.equal(refused.need_accept, true, "applying without the terms accepted");
  const applied = await api("/api/slim/apply", { preset: "recomendado", accept: termsDate });
  assert.equal(applied.ok, true, JSON.stringify(applied.errors));
  assert.equal(applied.done.length, first.presets.recomendado);
  assert.equal(serviceState("DiagTrack"), "STOPPED");
  assert.match(storeFile("tasks.txt"), /Consolidator\tDisabled/);
  assert.equal(itemStates(applied)["run:HKCU:Run:Spotify"], "off");
  assert.equal(itemStates(applied)["run:HKLM:Run:RtkAudUService"], "on", "a vital entry was switched off");

  const restored = await api("/api/slim/apply", { preset: "restaurar", accept: termsDate });
  assert.equal(restored.ok, true, JSON.stringify(restored.errors));
  assert.equal(storeFile("services.txt"), services);
  assert.equal(storeFile("tasks.txt"), tasks);
  // Putting back starts services and stops none: there is nothing to finish at a restart.
  assert.doesNotMatch(restored.msg, /Algunos servicios/);
  // Everything is as its backup again: nothing is left to offer.
  assert.equal(restored.presets.restaurar, 0);
  assert.equal(restored.items.filter((item) => item.changed).length, 0);
  const again = await api("/api/slim/apply", { preset: "restaurar", accept: termsDate });
  assert.deepEqual([again.ok, again.done, again.msg], [true, [], "0 cambios aplicados."]);
  assert.deepEqual(itemStates(await status(true)), itemStates(first));
  assert.match(pc.programLog(), /./);
});

test("services paused while the game runs come back when it closes", async () => {
  assert.equal(serviceState("WSearch"), "RUNNING");
  const game = pc.startStandInGame();
  await waitFor(
    async () => serviceState("WSearch") === "STOPPED" && serviceState("wuauserv") === "STOPPED",
    "services paused",
  );
  const paused = await status();
  assert.ok(paused.paused_now.includes("WSearch"));
  game.child.kill("SIGKILL");
  pc.killWindowsProgram("cod25-cod.exe");
  await waitFor(
    async () => serviceState("WSearch") === "RUNNING" && serviceState("wuauserv") === "RUNNING",
    "services back",
  );
  await waitFor(async () => (await status()).paused_now.length === 0, "the record of paused services emptied");
});

const shoot = (name) => shootBothSizes(page, `tweaks-${name}`, { fullPage: true });

test("the page shows the presets, the items by section with a search, the clean-up and the restore point", async () => {
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
  await page.goto(`${serving.url}#optimizar/ligero`);
  await page.getByRole("heading", { name: "Windows ligero" }).waitFor();
  await page.getByText(/Se pueden apagar \d+ cosas de Windows/).waitFor();
  await page.getByText("Temporales de tu usuario").waitFor();
  await page.getByText("Esta PC no tiene puntos de restauración. Crea uno antes de optimizar.").waitFor();
  await shoot("status");

  await page.getByRole("button", { name: /Telemetría y diagnóstico/ }).click();
  await page.getByText("Experiencias del usuario y telemetría asociadas").waitFor();
  // Windows' features are listed under the headings of what they serve, in the catalogue's order.
  await page.getByRole("button", { name: /Funciones de Windows que no usas/ }).click();
  const features = page.locator(".slim-group", { hasText: "Funciones de Windows que no usas" });
  await features.getByRole("region", { name: "Xbox" }).getByText("Xbox Accessory Management Service").waitFor();
  await features
    .getByRole("region", { name: "Impresión y escaneo" })
    .getByText("Cola de impresión", { exact: true })
    .waitFor();
  assert.deepEqual(await features.locator(".slim-sub-head").allInnerTexts(), ["Xbox", "Impresión y escaneo"]);
  await shootBothSizes(page, "tweaks-features", { focus: features.getByRole("region", { name: "Xbox" }) });
  // A search shows part of the section; what is off is still counted out of the whole section.
  const featuresCount = () => features.locator(".slim-group-head .figures").innerText();
  const wholeCount = await featuresCount();
  await page.getByRole("searchbox").fill("xbox");
  await page.getByText("Xbox Accessory Management Service").waitFor();
  assert.equal(await page.getByText("Experiencias del usuario y telemetría asociadas").count(), 0);
  assert.equal(await features.getByText("Cola de impresión", { exact: true }).count(), 0);
  assert.equal(await featuresCount(), wholeCount);
  await shoot("search");
  await page.getByRole("searchbox").fill("");

  await page.getByRole("button", { name: "Crear punto de restauración" }).click();
  await page.getByText("Creando el punto de restauración…").first().waitFor();
  await shoot("restore-running");
  await page.getByText(/El último es del .*VQ Control - antes de optimizar/).waitFor();

  // Clean-up with its sizes, and the shader caches emptied.
  const temporary = page.locator(".slim-clean", { hasText: "Temporales de tu usuario" });
  await temporary.getByText("12 MB").waitFor();
  await page.getByText("NVIDIA (DirectX)").waitFor();
  await page.getByRole("button", { name: "Limpiar caché" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Limpiar caché" }).click();
  await page
    .getByText(/Caché de sombreadores limpiada: 5 MB liberados/)
    .first()
    .waitFor();
  await page.getByText("En total 0 MB").waitFor();
  assert.equal(existsSync(path.join(localAppData(), "NVIDIA", "DXCache")), true, "the cache folder itself went");
  await page.locator(".slim-clean", { hasText: "Temporales de tu usuario" }).scrollIntoViewIfNeeded();
  await shoot("cleanup");
  await page.getByRole("button", { name: "Limpiar", exact: true }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Limpiar", exact: true }).click();
  await page.getByRole("button", { name: "Acepto y aplico" }).click();
  await page
    .getByText(/Se liberaron 1[23] MB \(Temporales de tu usuario, /)
    .first()
    .waitFor();
  assert.equal(existsSync(path.join(userFolder(), "Temp", "instalador")), false);
  assert.equal(existsSync(path.join(userFolder(), "Temp")), true, "the temporary folder itself went");

  const tile = page.locator(".slim-presets .tile").first();
  await tile.getByRole("button", { name: "Aplicar" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Aplicar" }).click();
  // The terms were accepted by the requests above, but not by this page: it asks for them once.
  await page.getByRole("button", { name: "Acepto y aplico" }).click();
  await page
    .getByText(/(1 cambio aplicado|\d+ cambios aplicados)\./)
    .first()
    .waitFor({ timeout: 90000 });
  assert.equal(serviceState("DiagTrack"), "STOPPED");
  await shoot("applied");

  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.reload();
  await page.getByRole("heading", { name: "Lightweight Windows" }).waitFor();
  await page.getByText("Disk clean-up").waitFor();
  await shoot("english");
  await page.getByRole("button", { name: /Windows features you do not use/ }).click();
  const printing = page.getByRole("region", { name: "Printing and scanning" });
  await printing.waitFor();
  await shootBothSizes(page, "tweaks-features-en", { focus: printing });
  assert.deepEqual(errors, []);
});

// An answer given while another request reads Windows afresh is saved, and the switch keeps it: it
// does not go back as if it had not been.
test("a use marked while Windows is being read stays marked", async () => {
  writeFileSync(path.join(store(), "snapshot.txt"), "wait 6\n");
  try {
    // The service snapshot's script, by its first line in the stand-in's log.
    const snapshots = () =>
      readFileSync(path.join(pc.prefix, "drive_c/ProgramData/VQStandIns/powershell/calls.log"), "utf8")
        .split("\n")
        .filter((line) => line.includes("$o = [ordered]@{}")).length;
    const before = snapshots();
    // A clean-up of nothing empties the status and reads Windows again.
    const reading = api("/api/slim/clean", { ids: [], accept: termsDate });
    await waitFor(async () => snapshots() > before, "a status build running");
    assert.deepEqual(await api("/api/slim?refresh=1"), { pending: true });
    const uses = page.locator("section.panel", {
      has: page.getByRole("heading", { name: "What do you use in Windows?" }),
    });
    const hello = uses.getByRole("switch", { name: /Windows Hello/ });
    assert.equal(await hello.isChecked(), false);
    const answered = page.waitForResponse((response) => response.url().endsWith("/api/slim/uses"));
    await hello.click();
    assert.equal((await (await answered).json()).pending, true, "the answer met the build");
    await reading;
    await waitFor(
      async () => (await hello.isChecked()) && (await status()).uses.hello === true,
      "the answer shown and kept",
    );
    // The next answer is sent beside it, not in its place.
    const printer = uses.getByRole("switch", { name: "Printer", exact: true });
    const next = page.waitForResponse((response) => response.url().endsWith("/api/slim/uses"));
    await printer.click();
    await next;
    const kept = (await status()).uses;
    assert.deepEqual([kept.hello, kept.printer], [true, true], JSON.stringify(kept));
    assert.deepEqual([await hello.isChecked(), await printer.isChecked()], [true, true]);
    await shootBothSizes(page, "tweaks-uses-en", { focus: uses });
  } finally {
    writeFileSync(path.join(store(), "snapshot.txt"), "");
  }
  assert.deepEqual(errors, []);
});

// A pause setting the disk does not take is told in red, never as done: it holds until VQ Control
// closes. A folder stands where the state file is staged, so no save reaches it.
test("a pause setting that cannot be saved is told as failed, in both languages", async () => {
  const staging = path.join(pc.folder, "data", "windows_ligero.tmp");
  mkdirSync(path.join(staging, "ocupado"), { recursive: true });
  try {
    for (const [lang, name, text] of [
      ["es", "Pausar servicios mientras juegas", "No se pudieron guardar los ajustes."],
      ["en", "Pause services while you play", "The settings could not be saved."],
    ]) {
      await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
      await page.reload();
      const pause = page.getByRole("switch", { name: new RegExp(name) });
      const was = await pause.isChecked();
      await pause.click();
      await page.locator(".toast.lv-bad", { hasText: text }).waitFor();
      assert.equal(await page.locator(".toast.lv-good").count(), 0, await page.locator(".toasts").innerText());
      assert.equal(await pause.isChecked(), !was, "the setting holds in this run");
      await page.screenshot({ path: path.join(shots, `tweaks-pause-unsaved-${lang}.png`) });
      await page.evaluate(() => document.querySelector(".toasts")?.replaceChildren());
    }
  } finally {
    rmSync(staging, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
});

// A change still waiting on a service when the section is opened again is shown running, and nothing
// else can be started beside it until it ends.
test("a change under way is shown running after leaving and coming back, in both languages", async () => {
  const sysmain = (await status()).items.find((item) => item.id === "svc:SysMain");
  writeFileSync(path.join(store(), "hold.txt"), "SysMain\n");
  let applying;
  try {
    applying = api("/api/slim/apply", {
      set: { "svc:SysMain": sysmain.state === "off" ? "on" : "off" },
      accept: termsDate,
    });
    await waitFor(async () => (await api("/api/slim")).working === "apply", "the change under way");
    for (const [lang, words] of [
      ["es", "Aplicando el cambio…"],
      ["en", "Applying the change…"],
    ]) {
      await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
      await page.reload();
      await page.getByText(words).waitFor();
      const tiles = page.locator(".slim-presets .tile button");
      for (const button of await tiles.all()) assert.equal(await button.isDisabled(), true);
      await page.screenshot({ path: path.join(shots, `tweaks-working-${lang}.png`) });
    }
  } finally {
    writeFileSync(path.join(store(), "hold.txt"), "");
  }
  assert.equal((await applying).ok, true);
  await page.getByText("Applying the change…").waitFor({ state: "detached" });
  assert.deepEqual(errors, []);
});

// A creation that fails is told as a failure, also when an older point is recent enough to count.
test("a restore point that could not be made is told as failed beside a recent one, in both languages", async () => {
  writeFileSync(path.join(store(), "checkpoint.txt"), "La protección del sistema está desactivada.\n");
  try {
    for (const [lang, create, failed] of [
      ["es", "Crear punto de restauración", "No se pudo crear el punto de restauración"],
      ["en", "Create a restore point", "The restore point could not be created"],
    ]) {
      await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
      await page.reload();
      const panel = page.locator("section.panel", {
        has: page.getByRole("heading", { name: /^(Punto de restauración|Restore point)$/ }),
      });
      await panel.getByRole("button", { name: create }).click();
      await page.locator(".toast.lv-bad", { hasText: failed }).waitFor({ timeout: 60000 });
      assert.equal(await page.locator(".toast.lv-good", { hasText: failed }).count(), 0);
      await panel.locator(".badge", { hasText: lang === "es" ? "Reciente" : "Recent" }).waitFor();
      await panel.locator(".restore-failed", { hasText: failed }).waitFor();
      await page.screenshot({ path: path.join(shots, `tweaks-restore-failed-${lang}.png`) });
      await page.evaluate(() => document.querySelector(".toasts")?.replaceChildren());
    }
    assert.equal((await api("/api/restorepoint")).created, false);
  } finally {
    writeFileSync(path.join(store(), "checkpoint.txt"), "");
  }
  assert.deepEqual(errors, []);
});

// "Restaurar todo" offers what differs from its backup, and nothing once all is put back; the
// clean-up's note says truly what it leaves to the shader-cache panel.
test("after restoring everything nothing is offered to restore, in both languages", async () => {
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  await page.reload();
  const tile = page.locator(".slim-presets .tile", { hasText: "Restaurar todo" });
  await tile.locator(".tile-value").waitFor();
  const offered = Number(await tile.locator(".tile-value").innerText());
  assert.ok(offered > 0, "the preset applied on the page left nothing to restore");
  await page
    .getByText(/^No se borran a propósito: las cachés de sombreadores .*ni Prefetch/)
    .waitFor();
  await tile.getByRole("button", { name: "Restaurar" }).click();
  await page
    .getByRole("dialog")
    .getByText(offered === 1 ? "Se cambiará 1 elemento." : `Se cambiarán ${offered} elementos.`)
    .waitFor();
  await page.getByRole("dialog").getByRole("button", { name: "Restaurar" }).click();
  // A page opened afresh asks for the terms once more.
  const consent = page.getByRole("button", { name: "Acepto y aplico" });
  const done = page.locator(".toast", { hasText: /cambios? aplicados?\./ });
  await consent.or(done).first().waitFor({ timeout: 90000 });
  if (await consent.isVisible()) await consent.click();
  await done.waitFor({ timeout: 90000 });
  // Putting back stops no service: nothing is said of finishing at a restart.
  const told = (await done.innerText()).split("\n").at(-1);
  assert.equal(told, offered === 1 ? "1 cambio aplicado." : `${offered} cambios aplicados.`);
  await waitFor(async () => (await tile.locator(".tile-value").innerText()) === "0", "the restore count emptied");
  assert.equal(await tile.getByRole("button", { name: "Restaurar" }).isDisabled(), true);
  await page.screenshot({ path: path.join(shots, "tweaks-restored-es.png") });

  await page.evaluate(() => localStorage.setItem("vq-lang", "en"));
  await page.reload();
  const english = page.locator(".slim-presets .tile", { hasText: "Restore all" });
  await english.getByRole("button", { name: "Restore" }).waitFor();
  assert.equal(await english.locator(".tile-value").innerText(), "0");
  assert.equal(await english.getByRole("button", { name: "Restore" }).isDisabled(), true);
  await page.getByText(/^Left out on purpose: the shader caches .*and Prefetch/).waitFor();
  await page.screenshot({ path: path.join(shots, "tweaks-restored-en.png") });
  assert.deepEqual(errors, []);
});

// A first read that gets no answer is told with a way to read again, not left as a wait that never ends.
test("a restore point or shader-cache read without an answer says so and reads again, in both languages", async () => {
  for (const [lang, restoreFailed, cacheFailed, retry, latest, total] of [
    [
      "es",
      "No se pudo leer el punto de restauración.",
      "No se pudieron medir las cachés de sombreadores.",
      "Reintentar",
      /El último es del/,
      /En total \d+ MB/,
    ],
    [
      "en",
      "The restore point could not be read.",
      "The shader caches could not be measured.",
      "Try again",
      /The latest is from/,
      /\d+ MB in all/,
    ],
  ]) {
    let answering = false;
    const unanswered = (route) =>
      answering ? route.continue() : route.fulfill({ status: 200, contentType: "text/plain", body: "" });
    await page.route("**/api/restorepoint", unanswered);
    await page.route("**/api/shadercache", unanswered);
    try {
      await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
      await page.reload();
      const restore = page.locator("section.panel", {
        has: page.getByRole("heading", { name: /^(Punto de restauración|Restore point)$/ }),
      });
      const caches = page.locator("section.panel", {
        has: page.getByRole("heading", { name: /^(Caché de sombreadores|Shader cache)$/ }),
      });
      await restore.getByText(restoreFailed).waitFor();
      await caches.getByText(cacheFailed).waitFor();
      assert.equal(await restore.locator(".progress").count(), 0, "the restore point still shows a wait");
      assert.equal(await caches.locator(".progress").count(), 0, "the caches still show a wait");
      await caches.scrollIntoViewIfNeeded();
      await page.screenshot({ path: path.join(shots, `tweaks-read-failed-${lang}.png`) });
      answering = true;
      await restore.getByRole("button", { name: retry }).click();
      await caches.getByRole("button", { name: retry }).click();
      await restore.getByText(latest).waitFor();
      await caches.getByText(total).waitFor();
      assert.equal(await page.getByText(restoreFailed).count(), 0);
      assert.equal(await page.getByText(cacheFailed).count(), 0);
    } finally {
      await page.unrouteAll();
    }
  }
  assert.deepEqual(errors, []);
});

// Windows that did not list its services and tasks: the headline says so instead of calling the safe
// things off, no preset is offered over what could not be read, and reading again brings them back.
test("services and tasks Windows did not list are told as unread, not as off, in both languages", async () => {
  for (const [lang, unread, allOff, again] of [
    [
      "es",
      /^No se pudieron leer los servicios ni las tareas programadas de Windows/,
      /^Lo seguro ya está apagado/,
      "Leer de nuevo",
    ],
    ["en", /^Windows' services and scheduled tasks could not be read/, /^What is safe is already off/, "Read again"],
  ]) {
    await page.route("**/api/slim*", async (route) => {
      if (route.request().url().includes("refresh=1")) return route.continue();
      const reply = await (await route.fetch()).json();
      const items = reply.items.filter((item) => !["svc", "svc3", "task"].includes(item.kind));
      await route.fulfill({
        json: { ...reply, items, services_read: false, presets: { recomendado: 0, maximo: 0, restaurar: 0 } },
      });
    });
    try {
      await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
      await page.reload();
      await page.locator(".headline-text", { hasText: unread }).waitFor();
      assert.equal(await page.locator(".headline-text", { hasText: allOff }).count(), 0);
      for (const button of await page.locator(".slim-presets .tile button").all())
        assert.equal(await button.isDisabled(), true);
      await page.screenshot({ path: path.join(shots, `tweaks-services-unread-${lang}.png`) });
      await page.getByRole("button", { name: again }).click();
      await page.locator(".slim-presets .tile button").first().waitFor();
      await waitFor(
        async () => (await page.locator(".headline-text", { hasText: unread }).count()) === 0,
        "read again",
      );
    } finally {
      await page.unrouteAll();
    }
  }
  await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  assert.deepEqual(errors, []);
});

// Quitting while a restore point is being made puts Windows' one-point-a-day setting back as the
// player had it, and forgets the record of it.
test("quitting leaves nothing paused and no restore setting changed", async () => {
  await pc.regAdd(SYSTEM_RESTORE, FREQUENCY, 1440);
  writeFileSync(path.join(store(), "checkpoint.txt"), "wait 60\n");
  try {
    assert.equal((await api("/api/restorepoint", {})).running, true);
    await waitFor(
      async () => (await pc.regQuery(SYSTEM_RESTORE, FREQUENCY)) === "0x0",
      "the setting lifted for the creation",
    );
    assert.ok(existsSync(frequencyRecord()), "the setting changed without its old value recorded");
    await pc.quit(serving.port);
    assert.equal(await pc.exited(program), 0);
  } finally {
    writeFileSync(path.join(store(), "checkpoint.txt"), "");
  }
  assert.equal(serviceState("WSearch"), "RUNNING");
  assert.equal(await pc.regQuery(SYSTEM_RESTORE, FREQUENCY), "0x5a0");
  assert.equal(existsSync(frequencyRecord()), false);
});

// Windows refusing to list its restore points is not a PC without any: the page says what it knows.
test("restore points Windows would not list are told as unknown, not as none, in both languages", async () => {
  writeFileSync(path.join(store(), "restorepoint.txt"), "fail Acceso denegado.\n");
  // A run that ended mid-creation without putting the setting back: the next start does.
  await pc.regAdd(SYSTEM_RESTORE, FREQUENCY, 0);
  writeFileSync(frequencyRecord(), JSON.stringify({ old: [720, 4] }));
  await page.goto("about:blank");
  ({ program, serving } = await pc.startServing());
  assert.equal(await pc.regQuery(SYSTEM_RESTORE, FREQUENCY), "0x2d0");
  assert.equal(existsSync(frequencyRecord()), false);
  // What the page met while the program was closed is no error of this run.
  errors.length = 0;
  try {
    const view = await waitFor(async () => {
      const reply = await api("/api/restorepoint");
      return reply.pending ? null : reply;
    }, "the restore point read");
    assert.deepEqual([view.last, view.recent, view.read_error], [null, false, "Acceso denegado."]);
    for (const [lang, unknown, none] of [
      ["es", "Windows no dijo qué puntos de restauración tiene esta PC (Acceso denegado.).", "Esta PC no tiene puntos"],
      [
        "en",
        "Windows did not say which restore points this PC has (Acceso denegado.).",
        "This PC has no restore points",
      ],
    ]) {
      await page.goto(`${serving.url}#optimizar/ligero`);
      await page.evaluate((chosen) => localStorage.setItem("vq-lang", chosen), lang);
      await page.reload();
      await page.getByText(unknown).waitFor();
      assert.equal(await page.getByText(none).count(), 0);
      await page.getByText(unknown).scrollIntoViewIfNeeded();
      await page.screenshot({ path: path.join(shots, `tweaks-restore-unknown-${lang}.png`) });
    }
  } finally {
    writeFileSync(path.join(store(), "restorepoint.txt"), "");
  }
  assert.deepEqual(errors, []);
});
