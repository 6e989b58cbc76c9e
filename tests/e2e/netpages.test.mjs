// The network and match pages as a player uses them, on the real program of the test PC: the
// connection test with its progress and grade, and one whose services fail; En vivo's connection
// figures and route while the game runs; the kept matches listed, compared, marked with their map,
// filtered and deleted, with their configurations ranked; the English page; no request from a hidden
// section and no console error. Screenshots at 1280x720 and 1920x1080 go to build/e2e/.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { startNetServices } from "../pc/standins/netservices/net_services.mjs";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, root, TestPc, watchedPage } from "./lib/test_pc.mjs";

const pc = new TestPc("netpages", 21);
const ports = { geo: pc.firstPort + 5, geoFallback: pc.firstPort + 6, speed: pc.firstPort + 7, speedFallback: pc.firstPort + 8 };
const fixtures = path.join(root, "tests/e2e/fixtures");

let services;
let serving;
let browser;
let page;
let game;
const errors = [];
const requests = [];

before(async () => {
  services = await startNetServices(ports);
  await pc.up();
  pc.writeConfig({
    geoip_url: `http://127.0.0.1:${ports.geo}`,
    geoip_fallback_url: `http://127.0.0.1:${ports.geoFallback}`,
    speedtest_url: `http://127.0.0.1:${ports.speed}`,
    speedtest_fallback_url: `http://127.0.0.1:${ports.speedFallback}`,
    speedtest_ping_host: "127.0.0.1",
    ping_target: "127.0.0.1",
  });
  // What earlier runs left: four kept matches of two configurations, and two recent servers.
  mkdirSync(path.join(pc.folder, "data"), { recursive: true });
  copyFileSync(path.join(fixtures, "netpages_partidas.json"), path.join(pc.folder, "data", "partidas.json"));
  copyFileSync(path.join(fixtures, "netpages_servidores.json"), path.join(pc.folder, "data", "servidores.json"));
  await pc.installTools();
  ({ serving } = await pc.startServing());
  browser = await launchChromium();
  page = await watchedPage(browser, errors);
  page.on("request", (request) => requests.push({ url: request.url(), at: Date.now() }));
  await page.goto(`${serving.url}#envivo`);
});

after(async () => {
  await browser?.close();
  await pc.down();
  await services?.close();
});

// Each view at both sizes, scrolled to the part the step is about.
const shoot = (name, focus) => shootBothSizes(page, `netpages-${name}`, { focus });

const navTo = (name) => page.getByRole("navigation").getByRole("button", { name, exact: true }).click();
const panel = (name) => page.getByRole("region", { name, exact: true });

test("the connection test shows its phases and its grade, and a failing one says what happened", async () => {
  const box = panel("Prueba de conexión");
  await box.getByRole("button", { name: "Probar mi conexión" }).click();
  const progress = box.getByRole("progressbar");
  await progress.waitFor();
  assert.match(await progress.getAttribute("aria-label"), /^Midiendo/);
  await box.getByText("Midiendo bajada (y el ping mientras baja)…").waitFor({ timeout: 20000 });
  await shoot("nettest-running", box);
  const grade = box.getByText(/^Nota bajo carga: (A\+|A|B|C|D|F)$/);
  await grade.waitFor({ timeout: 60000 });
  for (const figure of ["Bajada", "Subida"]) {
    const value = await box.locator(".tile", { hasText: figure }).locator(".tile-value").innerText();
    assert.match(value, /\d/, `${figure}: ${value}`);
  }
  await shoot("nettest-grade", box);

  services.setMode("speed", 503);
  services.setMode("speedFallback", 500);
  await box.getByRole("button", { name: "Probar otra vez" }).click();
  await box.getByText("La prueba no pudo medir tu conexión").waitFor({ timeout: 60000 });
  await box.getByText(/No se pudo conectar con los servidores de prueba \(HTTP 503\)/).waitFor();
  assert.equal(await grade.count(), 0, "a failed test shows no grade");
  await shoot("nettest-failed", box);
  services.setMode("speed", "answer");
  services.setMode("speedFallback", "answer");
});

// What a visit to a game server leaves in the live snapshot. Wine has no socket that sees the game's
// traffic, so the program on the test PC never finds the server: the page is given one here.
const gameServer = {
  ip: "203.0.113.40",
  port: 3074,
  since: 125,
  pps_in: 60,
  pps_out: 40,
  kbps: 180,
  ping: { mode: "direct", hop: null, last: 31.5, avg: 31.2, min: 30.1, jitter: 1.4, loss: 0, series: Array.from({ length: 40 }, (_, i) => 30 + (i % 4)) },
  geo: { city: "Santiago", cc: "CL", country: "Chile", org: "AS64510 Servidores de Juego", lat: -33.45, lon: -70.66 },
  me: { city: "Valparaíso", cc: "CL", org: "AS64500 Red de Prueba", lat: -33.05, lon: -71.62 },
  distance_km: 99.7,
  min_ping: 1.0,
};
const hop = (n, ip, rtt, kind, org = null, city = null) => ({ n, ip, rtt, loss: rtt === null ? 100 : 0.0, private: ip?.startsWith("192.168.") ?? undefined, org, city, kind, eff: rtt });
const gameRoute = {
  level: "yellow",
  label: "Regular",
  excess: 21.7,
  expected: 9.5,
  base: 31.2,
  where: "ruta",
  advice: "El retraso aparece al pasar de tu proveedor a una red intermedia (saltos 3→4, +18 ms: Red de Prueba → Red Troncal · Lima). Ese tramo no lo controla tu PC.",
  optimizer: true,
  detour: null,
  local_ms: 0.9,
  lossy_from: null,
  time: Date.now() / 1000 - 60,
  busy: false,
  hops: [
    hop(1, "192.168.1.1", 0.9, "local"),
    hop(2, "198.51.100.1", 8.4, "isp", "AS64500 Red de Prueba", "Valparaíso"),
    hop(3, "198.51.100.9", 9.5, "isp", "AS64500 Red de Prueba", "Santiago"),
    hop(4, "192.0.2.14", 27.7, "transit", "AS64520 Red Troncal", "Lima"),
    hop(5, null, null, "?"),
    hop(6, "203.0.113.40", 31.2, "dest", "AS64510 Servidores de Juego", "Santiago"),
  ],
  jumps: [{ n: 4, ip: "192.0.2.14", ms: 18.2, from: 3, kind: "transit", prev_kind: "isp", org: "AS64520 Red Troncal", city: "Lima" }],
  recent: { dc: "Santiago · CL · Servidores de Juego", n: 3, bad: 0, regular: 2 },
};

test("while the game runs, En vivo shows the connection's figures, the recent servers and the route hop by hop", async () => {
  game = pc.startStandInGame();
  const connection = panel("Conexión con el servidor");
  await connection.waitFor({ timeout: 60000 });
  // What the program itself says on the test PC: why it cannot see the game's traffic, and the
  // Internet ping to loopback.
  await connection.getByText(/No se pudo observar el tráfico de red/).waitFor({ timeout: 20000 });
  await connection.getByText("127.0.0.1").waitFor({ timeout: 20000 });
  await panel("Ruta hasta el servidor").getByText("Sin servidor, sin ruta").waitFor();
  const test = panel("Prueba de conexión");
  assert.equal(await test.getByRole("button", { name: "Probar otra vez" }).isDisabled(), true);
  await test.getByText("Cierra el juego para probar: la prueba llena tu conexión unos segundos.").waitFor();
  const history = panel("Servidores recientes");
  await history.getByText("Santiago · Chile · Servidores de Juego").waitFor();
  await history.getByText("São Paulo · Brasil · Red Lejana").waitFor();
  await history.getByText(/Medido hasta el último router/).waitFor();
  await shoot("envivo-game", connection);

  await page.route("**/api/metrics*", async (route) => {
    const response = await route.fetch();
    const snapshot = await response.json();
    if (snapshot.server) snapshot.server = { ...snapshot.server, server: gameServer, route: gameRoute };
    await route.fulfill({ response, json: snapshot });
  });
  await connection.getByText("Conexión estable, ping de 31 ms").waitFor({ timeout: 10000 });
  await connection.getByText("Servidor en Santiago · CL · Servidores de Juego").waitFor();
  const routePanel = panel("Ruta hasta el servidor");
  await routePanel.getByText("Ruta Regular").waitFor();
  await routePanel.getByText(gameRoute.advice).waitFor();
  await routePanel.getByText("Un optimizador de rutas podría ayudar.", { exact: false }).waitFor();
  const rows = routePanel.locator("tbody tr");
  assert.equal(await rows.count(), 6);
  assert.match(await rows.nth(3).innerText(), /192\.0\.2\.14[\s\S]*Red Troncal · Lima[\s\S]*Red intermedia[\s\S]*27,7 ms[\s\S]*\+18 ms aquí/);
  assert.match(await rows.nth(4).innerText(), /no responde/);
  await routePanel.getByText("En Santiago · CL · Servidores de Juego: 3 rutas medidas, 0 malas y 2 regulares.").waitFor();
  await shoot("envivo-route", routePanel);

  // The refresh goes to the program itself.
  const asked = page.waitForRequest((request) => request.url().endsWith("/api/route/refresh") && request.method() === "POST");
  await routePanel.getByRole("button", { name: "Medir de nuevo" }).click();
  await asked;
  await page.getByText("La ruta se medirá de nuevo en unos segundos.").waitFor();
  await page.unroute("**/api/metrics*");
});

const matchesFile = () => JSON.parse(readFileSync(path.join(pc.folder, "data", "partidas.json"), "utf8"));

test("the kept matches are listed, compared, marked with their map, filtered and deleted, and their configurations ranked", async () => {
  await navTo("Analizador");
  await page.getByRole("tab", { name: "Partidas" }).click();
  await page.getByText("4 partidas guardadas").waitFor();
  const chosen = panel("Partida elegida");
  await chosen.getByRole("heading", { name: "Partida del 2026-12-23 20:40" }).waitFor();
  // Compared by itself with the earlier match of the same map, and the change of render threads named.
  await chosen.getByText("Mejor que la partida del 2026-12-23 18:26").waitFor();
  await chosen.getByText("Entre las dos partidas cambiaste la configuración: RendererWorkerCount: 4 → 6.").waitFor();
  await chosen.getByText("Comparada con la partida anterior más parecida.").waitFor();
  await chosen.getByText("Nada en la configuración del juego: las dos partidas se jugaron igual.").waitFor();
  const configs = panel("Comparación de configuraciones");
  await configs.getByText(/^Mejor rendimiento: Configuración 2 \(2 partidas\)/).waitFor();
  const winner = configs.locator("th", { hasText: "Configuración 2" });
  await winner.getByText("la mejor").waitFor();
  assert.equal(await configs.locator("td.cfg-best").first().innerText(), "108");
  await shoot("matches");

  await page.getByRole("button", { name: "Comparar la partida del 2026-12-23 17:20" }).click();
  await chosen.getByText("Comparada con la partida que elegiste.").waitFor();
  await chosen.getByText(/^(Mejor que|Peor que|Parecida a) la partida del 2026-12-23 17:20$/).waitFor();

  await chosen.getByRole("combobox").selectOption("rebirth");
  await page.locator("tr.match-picked", { hasText: "Rebirth Island" }).waitFor();
  assert.equal(matchesFile().matches[0].map, "rebirth");
  await configs.getByRole("combobox").selectOption("chico");
  await configs.getByText("1 de 2 partidas").waitFor();
  await configs.getByRole("combobox").selectOption("all");

  await page.getByRole("button", { name: "Borrar la partida del 2026-12-23 17:20" }).click();
  const dialog = page.getByRole("dialog", { name: "¿Borrar esta partida?" });
  await dialog.getByRole("button", { name: "Borrar" }).click();
  await page.getByText("3 partidas guardadas").waitFor();
  assert.equal(matchesFile().matches.length, 3);

  // The switch follows the program's answer, so it is clicked rather than checked.
  await page.getByRole("switch", { name: /Modo análisis/ }).click();
  await page.getByText(/^Modo análisis activado/).waitFor();
  await page.getByText("Esperando una partida").waitFor();
  await shoot("matches-compared", chosen);
});

test("in English the pages and the program's own texts speak English", async () => {
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.getByText("3 matches kept").waitFor();
  // The program's own texts come in English from the next answer on.
  await panel("Comparison of configurations")
    .getByText(/^The configurations have different mixes of maps/)
    .waitFor({ timeout: 30000 });
  await panel("Chosen match").getByRole("heading", { name: "Match of 2026-12-23 20:40" }).waitFor();
  await navTo("Live");
  await panel("Connection test").waitFor();
  await panel("Connection to the server").getByText(/Could not observe|network traffic/i).waitFor({ timeout: 10000 });
  await panel("Recent servers").waitFor();
  await shoot("english", panel("Connection to the server"));
  await page.getByRole("button", { name: "Español", exact: true }).click();
});

test("a section that is not shown asks nothing, and the page logged no error", async () => {
  await page.getByRole("button", { name: "Español", exact: true }).click();
  await navTo("Inicio");
  await sleep(1000);
  const since = Date.now();
  await sleep(5000);
  const asked = requests.filter((r) => r.at >= since && /\/api\/(nettest|matches|route)/.test(r.url));
  assert.deepEqual(asked.map((r) => r.url), []);
  game?.child.kill();
  assert.deepEqual(errors, []);
});
