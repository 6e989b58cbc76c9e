// The network and match pages as a player uses them, on the real program of the test PC: the
// connection test with its progress and grade, one whose services fail and one begun elsewhere; En
// vivo's connection figures and route while the game runs, and what a PC that cannot ping or watch
// says; the kept matches listed, compared, marked with their map,
// filtered and deleted, with their configurations ranked and the render threads beside them; the
// English page; a recent match's map asked for; a game of matches without a known configuration and
// more matches kept than listed; a deleted pick giving way to the newest; no request from a hidden section and no console error. Screenshots at 1280x720 and 1920x1080 go to build/e2e/.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { startNetServices } from "../pc/standins/netservices/net_services.mjs";
import { shootBothSizes } from "./lib/page_shots.mjs";
import { launchChromium, root, TestPc, watchedPage } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("netpages", 21);
const ports = { geo: pc.firstPort + 5, geoFallback: pc.firstPort + 6, speed: pc.firstPort + 7, speedFallback: pc.firstPort + 8 };
const fixtures = path.join(root, "tests/e2e/fixtures");

let services;
let program;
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
  pc.leaveFixtures({ "partidas.json": "netpages_partidas.json", "servidores.json": "netpages_servidores.json" });
  await pc.installTools();
  ({ program, serving } = await pc.startServing());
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
  await box.getByText("Midiendo bajada (y el ping mientras baja)…").waitFor();
  await shoot("nettest-running", box);
  const grade = box.getByText(/^Nota bajo carga: (A\+|A|B|C|D|F)$/);
  await grade.waitFor();
  for (const figure of ["Bajada", "Subida"]) {
    const value = await box.locator(".tile", { hasText: figure }).locator(".tile-value").innerText();
    assert.match(value, /\d/, `${figure}: ${value}`);
  }
  await shoot("nettest-grade", box);

  services.setMode("speed", 503);
  services.setMode("speedFallback", 500);
  await box.getByRole("button", { name: "Probar otra vez" }).click();
  await box.getByText("La prueba no pudo medir tu conexión").waitFor();
  await box.getByText(/No se pudo conectar con los servidores de prueba \(HTTP 503\)/).waitFor();
  assert.equal(await grade.count(), 0, "a failed test shows no grade");
  await shoot("nettest-failed", box);
  services.setMode("speed", "answer");
  services.setMode("speedFallback", "answer");

  // A test begun elsewhere (another window) is followed while the panel stays open, without a press.
  assert.deepEqual(await pc.postJson(serving.port, "/api/nettest/start"), { ok: true });
  await progress.waitFor();
  assert.equal(await box.locator("header button").isDisabled(), true);
  await grade.waitFor({ timeout: 60000 });

  // One begun between two reads: the press is refused because it runs, and the panel follows it
  // instead of telling a failure.
  const lastTest = await (await page.request.get(`${serving.url}/api/nettest`)).json();
  await page.route("**/api/nettest", (route) => route.fulfill({ json: lastTest }));
  assert.deepEqual(await pc.postJson(serving.port, "/api/nettest/start"), { ok: true });
  await box.getByRole("button", { name: "Probar otra vez" }).click();
  await page.unroute("**/api/nettest");
  await progress.waitFor();
  assert.equal(await page.getByText("Ya hay una prueba en curso.").count(), 0, "a test that runs is no failure");
  await grade.waitFor({ timeout: 60000 });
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
  await connection.waitFor();
  // What the program itself says on the test PC: why it cannot see the game's traffic, and the
  // Internet ping to loopback.
  await connection.getByText(/No se pudo observar el tráfico de red/).waitFor();
  await connection.getByText("127.0.0.1").waitFor();
  await panel("Ruta hasta el servidor").getByText("Sin servidor, sin ruta").waitFor();
  const test = panel("Prueba de conexión");
  assert.equal(await test.getByRole("button", { name: "Probar otra vez" }).isDisabled(), true);
  await test.getByText("Cierra el juego para probar: la prueba llena tu conexión unos segundos.").waitFor();
  const history = panel("Servidores recientes");
  await history.getByText("Santiago · Chile · Servidores de Juego").waitFor();
  await history.getByText("São Paulo · Brasil · Red Lejana").waitFor();
  await history.getByText(/^\* El servidor no contestó a los primeros pings/).waitFor();
  await shoot("envivo-game", connection);

  await page.route("**/api/metrics*", async (route) => {
    const response = await route.fetch();
    const snapshot = await response.json();
    if (snapshot.server) snapshot.server = { ...snapshot.server, server: gameServer, route: gameRoute };
    await route.fulfill({ response, json: snapshot });
  });
  await connection.getByText("Conexión estable, ping de 31 ms").waitFor();
  await connection.getByText("Servidor en Santiago · CL · Servidores de Juego").waitFor();
  // The time on the server counts from when the program last began to follow the game: a spell in
  // which nobody watched ends its visit, so it is told as measured.
  await connection.getByText("medido en este servidor desde hace 2:05").waitFor();
  await shoot("envivo-server", connection);
  await page.getByRole("button", { name: "English", exact: true }).click();
  await panel("Connection to the server").getByText("measured on this server for 2:05").waitFor();
  await shoot("envivo-server-en", panel("Connection to the server"));
  await page.getByRole("button", { name: "Español", exact: true }).click();
  await connection.waitFor();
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

test("a PC that cannot ping says so on each line, a server nothing answers is named, and the route says why it is not measured", async () => {
  const connection = panel("Conexión con el servidor");
  const routePanel = panel("Ruta hasta el servidor");
  const silent = { mode: "none", hop: null, last: null, avg: null, min: null, jitter: null, loss: null, series: [] };
  let shape = (snapshot) => ({
    ...snapshot,
    server: { ...snapshot.server, server: { ...gameServer, ping: silent }, route: { busy: false, level: null, unavailable: true } },
    net: { inet: { host: "1.1.1.1", unavailable: true, last: null }, gw: { host: "192.168.1.1", unavailable: true, last: null } },
  });
  await page.route("**/api/metrics*", async (route) => {
    const response = await route.fetch();
    await route.fulfill({ response, json: shape(await response.json()) });
  });
  await connection.getByText("Ni el servidor ni los routers del camino responden al ping").waitFor();
  const unmeasured = connection.getByText("no se puede medir en este equipo (Windows no deja enviar pings)");
  await unmeasured.first().waitFor();
  assert.equal(await unmeasured.count(), 2, "the Internet and the router lines");
  await routePanel.getByText("La ruta no se puede medir en este equipo").waitFor();
  assert.equal(await routePanel.getByRole("button", { name: "Medir de nuevo" }).isDisabled(), true);
  await shoot("envivo-noping", connection);
  await page.getByRole("button", { name: "English", exact: true }).click();
  const english = panel("Connection to the server");
  await english.getByText("Neither the server nor the routers on the way answer pings").waitFor();
  assert.equal(await english.getByText("cannot be measured on this PC (Windows does not allow pings)").count(), 2);
  await shoot("envivo-noping-en", english);
  await page.getByRole("button", { name: "Español", exact: true }).click();

  // Before a server is found, what keeps the route from being measured is what the panel says.
  const cases = [
    [(s) => ({ ...s, server: { ...s.server, server: null, route: { busy: false, level: null, unavailable: true } } }), "Windows no deja a VQ Control enviar los pings (ICMP) con los que se mide la ruta."],
    [(s) => ({ ...s, server: null }), "La vigilancia del servidor está apagada en la configuración de VQ Control (server_watch): la ruta no se mide."],
    [(s) => ({ ...s, admin: false, server: { ...s.server, server: null } }), /^Sin permisos de administrador VQ Control no ve el tráfico del juego/],
    [(s) => ({ ...s, admin: true, server: { ...s.server, server: null, error: "No se pudo observar el tráfico de red (10013). Requiere administrador." } }), /^VQ Control no logra ver el tráfico del juego/],
    [(s) => ({ ...s, admin: true, server: { ...s.server, server: null, error: null } }), "La ruta se mide sola unos segundos después de entrar a una partida."],
  ];
  for (const [change, words] of cases) {
    shape = change;
    await routePanel.getByText(words).waitFor();
  }
  // Nor does the connection's line promise a ping and a route on a PC that cannot ping.
  shape = (s) => ({ ...s, server: { ...s.server, server: null, error: null, route: { busy: false, level: null, unavailable: true } } });
  await connection.getByText(/pero no su ping ni su ruta: Windows no deja a VQ Control enviar pings/).waitFor();

  // A server just found: its first trace is still to come, so none is said to run and one can be asked.
  shape = (s) => ({ ...s, server: { ...s.server, server: gameServer, error: null, route: { busy: false, level: null } } });
  await routePanel.getByText(/^La ruta se mide sola a los pocos segundos de encontrar el servidor/).waitFor();
  assert.equal(await routePanel.getByRole("progressbar").count(), 0);
  assert.equal(await routePanel.getByRole("button", { name: "Medir de nuevo" }).isDisabled(), false);
  // A ping whose search for a router met the server itself is the server's own ping.
  const reached = { ...gameServer.ping, mode: "hop", hop: { ip: gameServer.ip, n: 9, total_hops: 9, reached: true } };
  shape = (s) => ({ ...s, server: { ...s.server, server: { ...gameServer, ping: reached }, error: null } });
  await connection.getByText("Conexión estable, ping de 31 ms").waitFor();
  assert.equal(await connection.getByText(/no contesta al ping/).count(), 0);
  const router = { ...reached, hop: { ip: "198.51.100.9", n: 3, rtt: 9.5, total_hops: 6, reached: false } };
  shape = (s) => ({ ...s, server: { ...s.server, server: { ...gameServer, ping: router }, error: null } });
  await connection.getByText("El servidor no contesta al ping: se mide el último router que responde (198.51.100.9).").waitFor();
  await shoot("envivo-route-unwatched", routePanel);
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
  // A match before it whose configuration was never read: nothing tells whether the two were played alike.
  await page.route("**/api/matches*", async (route) => {
    if (route.request().method() !== "GET") return route.continue();
    const response = await route.fetch();
    const view = await response.json();
    if (view.chg) {
      const before = view.chg.prev.id;
      view.chg = { ...view.chg, full: false, known: 1, changes: [] };
      view.list = view.list.map((match) => (match.id === before ? { ...match, sig: null } : match));
    }
    await route.fulfill({ response, json: view });
  });
  const reopen = async () => {
    await page.getByRole("tab", { name: "Capturas" }).click();
    await page.getByRole("tab", { name: "Partidas" }).click();
  };
  await reopen();
  await chosen
    .getByText("No se sabe qué cambió: de una de las dos partidas no se conoce la configuración del juego.")
    .waitFor();
  assert.equal(await chosen.getByText("las dos partidas se jugaron igual", { exact: false }).count(), 0);
  await page.unroute("**/api/matches*");
  await reopen();
  await chosen.getByText("Nada en la configuración del juego: las dos partidas se jugaron igual.").waitFor();
  const configs = panel("Comparación de configuraciones");
  await configs.getByText(/^Mejor rendimiento: Configuración 2 \(2 partidas\)/).waitFor();
  const winner = configs.locator("th", { hasText: "Configuración 2" });
  await winner.getByText("la mejor").waitFor();
  assert.equal(await configs.locator("td.cfg-best").first().innerText(), "108");
  // Where each configuration's matches were played, in the order the program met the maps.
  const maps = configs.locator("tr", { has: page.getByRole("cell", { name: "Mapas", exact: true }) });
  assert.deepEqual(await maps.locator("td.num").allInnerTexts(), ["Sin mapa 1 · Avalon 1", "Verdansk 1 · Avalon 1"]);
  await shoot("matches");
  await shoot("matches-configs", configs);

  // The render threads beside the matches: the game looked at and why, what held its recent matches
  // back (the card, in all four), and each game's file.
  const threads = panel("Hilos de render");
  // The stand-in game runs since the step before, so it is the game looked at.
  await threads.getByText("Black Ops 7 · detectado: cod25-cod.exe está abierto").waitFor();
  await threads
    .getByText("Tus últimas partidas de Black Ops 7 las limitó la tarjeta gráfica", { exact: false })
    .waitFor();
  for (const game of ["Black Ops 7", "Modern Warfare 4"]) await threads.locator(".check", { hasText: game }).first().waitFor();
  // The plan shows no render-thread card while the chosen game's file is not read: nothing leads there.
  assert.equal(await threads.getByRole("button", { name: /^Elegir el valor/ }).count(), 0);
  await shoot("matches-threads", threads);

  // A game whose file was read but does not set the render threads is told so, not asked to make its
  // file; a match without ping readings shows the dash alone, and no jitter beside it.
  await page.route("**/api/matches*", async (route) => {
    if (route.request().method() !== "GET") return route.continue();
    const response = await route.fetch();
    const view = await response.json();
    view.rwc.manual.games = view.rwc.manual.games.map((game) =>
      game.id === "bo7" ? { ...game, has: false, found: true, file: null } : game,
    );
    const quiet = (match) => ({ ...match, ping: null, jitter: null });
    view.list = view.list.map((match) => (match.id === view.sel?.id ? quiet(match) : match));
    if (view.sel) view.sel = quiet(view.sel);
    await route.fulfill({ response, json: view });
  });
  await reopen();
  const withoutSetting = threads.locator(".check", { hasText: "Sin el ajuste" });
  await withoutSetting
    .getByText("El archivo de Black Ops 7 no fija los hilos de render: el juego decide cuántos usa.")
    .waitFor();
  assert.equal(await threads.getByText(/^Abre Black Ops 7 una vez/).count(), 0);
  const pingTile = chosen.locator(".tile", { has: page.getByText("Ping", { exact: true }) });
  assert.deepEqual((await pingTile.innerText()).split("\n").map((line) => line.trim()).filter(Boolean), ["Ping", "—"]);
  const pickedCells = await page.locator("tr.match-picked td").allInnerTexts();
  assert.deepEqual(pickedCells.filter((cell) => /\bms\b/.test(cell)), [], pickedCells.join(" | "));
  await shoot("matches-threads-unset", threads);
  await page.unroute("**/api/matches*");
  await reopen();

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
  // Switching analysis on put the match line on the overlay, and the page says so.
  const onOverlay = page.getByText("La línea «Partida» está entre los datos del overlay: dice si el modo análisis está activado.");
  await onOverlay.waitFor();
  await shoot("matches-analysis-on", onOverlay);
  await shoot("matches-compared", chosen);
});

test("in English the pages and the program's own texts speak English", async () => {
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.getByText("3 matches kept").waitFor();
  // The program's own texts come in English from the next answer on.
  await panel("Comparison of configurations")
    .getByText(/^The configurations have different mixes of maps/)
    .waitFor();
  const chosen = panel("Chosen match");
  await chosen.getByRole("heading", { name: "Match of 2026-12-23 20:40" }).waitFor();
  const onOverlay = page.getByText("The “Match” line is among the overlay's readings: it tells whether analysis mode is on.");
  await onOverlay.waitFor();
  await shoot("matches-analysis-on-en", onOverlay);
  // The words the page compares come as the program's codes: the comparison's confidence, a match's
  // map in the list and its picker, and the map filter's choice.
  await page.getByRole("button", { name: "Compare the match of 2026-12-23 18:26" }).click();
  await chosen.getByText("clear difference").waitFor();
  await chosen.getByRole("combobox").selectOption("chico");
  await page.locator("tr.match-picked", { hasText: "Small map" }).waitFor();
  assert.equal(await chosen.getByRole("combobox").inputValue(), "chico");
  const configs = panel("Comparison of configurations");
  await configs.getByRole("combobox").selectOption("chico");
  await configs.getByText("1 of 2 matches").waitFor();
  assert.equal(await configs.getByRole("combobox").inputValue(), "chico");
  await shoot("matches-en", chosen);
  await shoot("matches-configs-en", configs);
  await configs.getByRole("combobox").selectOption("all");
  const threads = panel("Render threads");
  await threads.getByRole("heading", { name: "Render threads (RendererWorkerCount)" }).waitFor();
  await shoot("english-threads", threads);
  await navTo("Live");
  await panel("Connection test").waitFor();
  await panel("Connection to the server").getByText(/Could not observe|network traffic/i).waitFor();
  await panel("Recent servers").waitFor();
  await shoot("english", panel("Connection to the server"));
  await page.getByRole("button", { name: "Español", exact: true }).click();
});

// A match of Modern Warfare 4 that ended minutes ago, kept without its map.
function recentMatch(kept) {
  const now = Date.now() / 1000;
  const when = new Date((now - 1500) * 1000);
  const pad = (n) => String(n).padStart(2, "0");
  return {
    ...kept,
    id: Math.floor(now - 1500),
    start: now - 1500,
    dur_s: 720,
    when: `${when.getFullYear()}-${pad(when.getMonth() + 1)}-${pad(when.getDate())} ${pad(when.getHours())}:${pad(when.getMinutes())}`,
    game: "Modern Warfare 4",
    gid: "mw4",
    map: null,
    map_skip: null,
    framegen: true,
  };
}

// Matches of a game played before the PC was ever analysed, so without a known configuration: sixty
// of them, more than the list shows.
const unknownCount = 60;
function unknownConfigMatches(kept) {
  return Array.from({ length: unknownCount }, (_, i) => {
    const { sig, fsig, cfg_file, ...rest } = kept;
    const day = String(20 - Math.floor(i / 3)).padStart(2, "0");
    const hour = String(18 - (i % 3) * 3).padStart(2, "0");
    return {
      ...rest,
      id: 1797000000 - i * 4000,
      start: 1797000000 - i * 4000,
      when: `2026-11-${day} ${hour}:00`,
      game: "Battlefield 6",
      gid: null,
      exe: "bf6.exe",
      map: null,
      map_skip: true,
    };
  });
}

test("a match that ended without its map is asked for by its game's maps, and the answer is kept", async () => {
  // The page leaves first, so that it never asks a program that is gone; the new run's page then
  // comes with its own token.
  const kept = JSON.parse(readFileSync(path.join(fixtures, "netpages_partidas.json"), "utf8"));
  const recent = recentMatch(kept.matches[0]);
  kept.matches.unshift(recent);
  kept.matches.push(...unknownConfigMatches(kept.matches[1]));
  const restartWithTheRecentMatch = async () => {
    await page.goto("about:blank");
    await pc.quit(serving.port);
    assert.equal(await pc.exited(program), 0);
    writeFileSync(path.join(pc.folder, "data", "partidas.json"), JSON.stringify(kept));
    ({ program, serving } = await pc.startServing());
    await page.goto(`${serving.url}#analizador/matches`);
  };
  await restartWithTheRecentMatch();

  const question = panel("Mapa de tu última partida");
  const asked = question.getByRole("heading", { name: "¿En qué mapa jugaste tu última partida?" });
  await asked.waitFor({ timeout: 20000 });
  // The map given in the match's own detail answers the question too: it leaves, and its "No lo sé"
  // is no longer there to clear the map just chosen.
  await panel("Partida elegida")
    .locator("label", { hasText: "Mapa de esta partida" })
    .locator("select")
    .selectOption("verdansk");
  await question.waitFor({ state: "detached" });
  assert.equal(matchesFile().matches[0].map, "verdansk");

  await restartWithTheRecentMatch();
  await asked.waitFor({ timeout: 20000 });
  await question.getByText(`Modern Warfare 4 · Partida del ${recent.when} · 12:00`).waitFor();
  const maps = await question.getByRole("button").allInnerTexts();
  assert.deepEqual(maps, ["Hajin", "Verdansk", "Rebirth Island", "Zodiac", "Vondel", "Otro mapa grande", "Otro mapa chico (Resurgence)", "No lo sé"]);
  await shoot("matches-map-question", question);
  await page.getByRole("button", { name: "English", exact: true }).click();
  await panel("Map of your last match").getByRole("button", { name: "I don't know" }).waitFor();
  await shoot("matches-map-question-en", panel("Map of your last match"));
  await page.getByRole("button", { name: "Español", exact: true }).click();
  await question.getByRole("button", { name: "Hajin" }).click();
  await page.getByText("Mapa guardado: Hajin.").waitFor();
  await question.waitFor({ state: "detached" });
  assert.equal(matchesFile().matches[0].map, "hajin");
  await panel("Partida elegida").getByText("Modern Warfare 4 · Hajin", { exact: false }).waitFor();
  // Named once, it is not asked for again.
  await page.reload();
  await page.getByText("65 partidas guardadas").waitFor();
  await page.getByText("Se muestran las 60 más recientes.", { exact: false }).waitFor();
  await page.waitForTimeout(1500);
  assert.equal(await question.count(), 0);
});

test("a game whose matches have no known configuration says why nothing is compared, and a deleted pick gives way to the newest", async () => {
  const chosen = panel("Partida elegida");
  const configs = panel("Comparación de configuraciones");
  // The newest match plays with frame generation, and its configuration is told so.
  await configs.locator("th", { hasText: "Configuración 1" }).getByText("con generación de fotogramas").waitFor();
  await shoot("matches-framegen", configs);
  await shoot("matches-stored", page.getByRole("heading", { name: "65 partidas guardadas" }));
  await page.getByRole("button", { name: "2026-11-20 18:00 · Battlefield 6" }).click();
  await chosen.getByRole("heading", { name: "Partida del 2026-11-20 18:00" }).waitFor();
  await configs.getByText("Sin configuraciones que comparar").waitFor();
  // All sixty count, also those the list leaves out.
  await configs.getByText(`Tus ${unknownCount} partidas de este juego se jugaron sin que VQ conociera la configuración`, { exact: false }).waitFor();
  await shoot("matches-unknown-config", configs);
  // A change of language draws the section anew, with the newest match shown again.
  const pickUnknown = () => page.getByRole("button", { name: "2026-11-20 18:00 · Battlefield 6" }).click();
  await page.getByRole("button", { name: "English", exact: true }).click();
  await page.getByText("65 matches kept").waitFor();
  await pickUnknown();
  await panel("Comparison of configurations").getByText(`Your ${unknownCount} matches of this game were played`, { exact: false }).waitFor();
  await shoot("matches-unknown-config-en", panel("Comparison of configurations"));
  await page.getByRole("button", { name: "Español", exact: true }).click();
  await pickUnknown();
  await chosen.getByRole("heading", { name: "Partida del 2026-11-20 18:00" }).waitFor();

  // Deleting the match shown: the newest is shown in its place, with its game's configurations.
  await page.getByRole("button", { name: "Borrar la partida del 2026-11-20 18:00" }).click();
  await page.getByRole("dialog", { name: "¿Borrar esta partida?" }).getByRole("button", { name: "Borrar" }).click();
  await page.getByText("64 partidas guardadas").waitFor();
  await chosen.getByRole("heading", { name: /^Partida del / }).waitFor();
  assert.equal(await page.locator("tr.match-picked").count(), 1);
  await configs.getByText("Todas estas partidas usan la misma configuración", { exact: false }).waitFor();
});

test("once the PC is analysed, the render threads show the processor, the file's value and each game's advice", async () => {
  const checks = (query = "") => pc.fetch(serving.port, `/api/checks${query}`).then((reply) => reply.json());
  await checks("?refresh=1");
  await waitFor(async () => {
    const last = await checks();
    return !last.pending && !last.never && last.bg !== true;
  }, "a finished analysis");
  await page.reload();
  const threads = panel("Hilos de render");
  // The game's file on the test PC asks for 16 threads on a processor of 15 cores.
  await threads.getByText("Black Ops 7 usa 16 hilos de render.").waitFor({ timeout: 20000 });
  await threads.getByText("15 núcleos físicos · 15 hilos", { exact: true }).waitFor();
  const bo7 = threads.locator(".check", { hasText: "Black Ops 7 (elegido en Optimizar)" });
  assert.match(await bo7.getAttribute("class"), /\blv-bad\b/);
  await bo7.getByText("16 en el archivo").waitFor();
  await bo7.getByText(/^Recomendado: 14 \(tus 15 núcleos físicos menos 1\) · el archivo admite de -?\d+ a 16/).waitFor();
  await threads.locator(".check", { hasText: "Modern Warfare 4" }).getByText(/^Abre Modern Warfare 4 una vez/).waitFor();
  // Now the chosen game's file holds the setting, the plan has its card, and the way there is offered.
  await threads.getByRole("button", { name: "Elegir el valor en Optimizar" }).waitFor();
  await shoot("matches-threads-analysed", threads);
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
