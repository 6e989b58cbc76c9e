// The real program on the test PC serves its pages, guards its changing actions with the session
// token, and ends with code 0 removing its instance record.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { request } from "node:http";
import path from "node:path";
import { TestPc, launchChromium, shots, watchedPage } from "./lib/test_pc.mjs";

const pc = new TestPc("serves", 0);
let program;
let serving;

before(async () => {
  await pc.up();
  ({ program, serving } = await pc.startServing());
});

after(() => pc.down());

test("the home page opens in a browser, named and versioned", async () => {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    const reply = await page.goto(serving.url);
    assert.equal(reply.status(), 200);
    assert.match(await page.title(), /^VQ Control/);
    assert.match(await page.content(), /2\.3\.107/);
    await page.screenshot({ path: path.join(shots, "serves-home.png") });
  } finally {
    await browser.close();
  }
});

test("the instance record names this port, this process and the version", () => {
  const record = pc.instanceRecord();
  assert.deepEqual(Object.keys(record), ["port", "pid", "version"]);
  assert.equal(record.port, serving.port);
  assert.equal(record.version, "2.3.107");
  assert.ok(Number.isInteger(record.pid) && record.pid > 0);
});

test("a POST without the token, or with another, is refused with 403", async () => {
  const json = { "Content-Type": "application/json" };
  const none = await pc.fetch(serving.port, "/api/quit", { method: "POST", headers: json, body: "{}" });
  assert.equal(none.status, 403);
  const wrong = await pc.fetch(serving.port, "/api/quit", {
    method: "POST",
    headers: { ...json, "X-Token": "0".repeat(32) },
    body: "{}",
  });
  assert.equal(wrong.status, 403);
  // Still serving: the refused quit changed nothing.
  assert.equal((await pc.fetch(serving.port, "/")).status, 200);
});

// GET / carries the session token, so a page that rebinds its own name to 127.0.0.1 must not get it.
test("the home page is refused to a request for another host name", async () => {
  const status = (host) =>
    new Promise((resolve, reject) => {
      const asked = request({ host: "127.0.0.1", port: serving.port, path: "/", headers: { Host: host } }, (reply) => {
        reply.resume();
        resolve(reply.statusCode);
      });
      asked.on("error", reject);
      asked.end();
    });
  assert.equal(await status("rebound.example"), 403);
  assert.equal(await status(`localhost:${serving.port}`), 200);
  assert.equal(await status(`127.0.0.1:${serving.port}`), 200);
});

// The quit dialog names the tray icon only while there is one, and the overlay only while it shows (it
// does not on this PC), and says what the exit puts back: only what was changed for the time of play.
// Each state in both languages.
const quitWords = {
  es: {
    button: "Salir de VQ Control",
    cancel: "Cancelar",
    tray: "Se cierra del todo, también el icono de la bandeja, y deja de medir el juego.",
    noTray: "Se cierra del todo y deja de medir el juego.",
    back: "Lo que se cambia solo mientras juegas vuelve a como estaba",
  },
  en: {
    button: "Quit VQ Control",
    cancel: "Cancel",
    tray: "It closes completely, the tray icon too, and stops measuring the game.",
    noTray: "It closes completely and stops measuring the game.",
    back: "What is changed only while you play goes back as it was",
  },
};

async function checkQuitDialog(url, withTray, shot) {
  const browser = await launchChromium();
  const errors = [];
  try {
    const page = await watchedPage(browser, errors);
    for (const lang of ["es", "en"]) {
      const words = quitWords[lang];
      await page.goto(url);
      await page.evaluate((l) => localStorage.setItem("vq-lang", l), lang);
      await page.reload();
      await page.getByRole("button", { name: words.button }).click();
      const dialog = page.getByRole("dialog");
      await dialog.getByText(withTray ? words.tray : words.noTray).waitFor();
      assert.equal(await dialog.getByText(withTray ? words.noTray : words.tray).count(), 0);
      await dialog.getByText(words.back).waitFor();
      await page.screenshot({ path: path.join(shots, `${shot}-${lang}.png`) });
      await dialog.getByRole("button", { name: words.cancel }).click();
    }
    await page.evaluate(() => localStorage.setItem("vq-lang", "es"));
  } finally {
    await browser.close();
  }
  assert.deepEqual(errors, []);
}

test("the quit dialog names the tray icon the program shows", async () => {
  const version = await (await pc.fetch(serving.port, "/api/version")).json();
  assert.equal(version.tray, true);
  await checkQuitDialog(serving.url, true, "serves-quit-tray");
});

test("quitting with the token ends the program with code 0 and no instance record", async () => {
  const reply = await pc.quit(serving.port);
  assert.equal(reply.status, 200);
  assert.equal(await pc.exited(program), 0);
  assert.equal(pc.instanceRecord(), null, "instancia.json is left behind");
});

test("without a tray icon the quit dialog names none", async () => {
  ({ program, serving } = await pc.startServing(["--no-window", "--no-tray"]));
  const version = await (await pc.fetch(serving.port, "/api/version")).json();
  assert.equal(version.tray, false);
  await checkQuitDialog(serving.url, false, "serves-quit-no-tray");
  await pc.quit(serving.port);
  assert.equal(await pc.exited(program), 0);
});
