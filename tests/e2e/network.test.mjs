// The connection test and the geolocation through the real program, against loopback services that
// answer, fail, stall and answer rubbish: nothing leaves the machine.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { place, startNetServices } from "../pc/standins/netservices/net_services.mjs";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("network", 7);
const ports = { geo: pc.firstPort + 5, geoFallback: pc.firstPort + 6, speed: pc.firstPort + 7, speedFallback: pc.firstPort + 8 };
let services;
let serving;
let token;

before(async () => {
  services = await startNetServices(ports);
  // The first geolocation service answers rubbish: the second one is asked.
  services.setMode("geo", "rubbish");
  await pc.up();
  writeFileSync(
    path.join(pc.folder, "config.json"),
    JSON.stringify({
      geoip_url: `http://127.0.0.1:${ports.geo}`,
      geoip_fallback_url: `http://127.0.0.1:${ports.geoFallback}`,
      speedtest_url: `http://127.0.0.1:${ports.speed}`,
      speedtest_fallback_url: `http://127.0.0.1:${ports.speedFallback}`,
      speedtest_ping_host: "127.0.0.1",
      ping_target: "127.0.0.1",
    }),
  );
  ({ serving } = await pc.startServing());
  token = await pc.token(serving.port);
});

after(async () => {
  await pc.down();
  await services?.close();
});

const post = (pathname, body) => pc.postJson(serving.port, pathname, body, { token });

const nettest = async () => (await pc.fetch(serving.port, "/api/nettest")).json();

async function finishedTest(limitMs) {
  const phases = new Set();
  const end = Date.now() + limitMs;
  for (;;) {
    const state = await nettest();
    if (!state.running) return { state, phases };
    phases.add(`${state.progress} ${state.phase}`);
    assert.ok(Date.now() < end, `the test still runs: ${JSON.stringify(state)}`);
    await sleep(500);
  }
}

test("the user's own place comes from the second service when the first answers rubbish", async () => {
  const cacheFile = path.join(pc.folder, "data", "geoip_cache.json");
  const cache = await waitFor(async () => JSON.parse(readFileSync(cacheFile, "utf-8")), "geoip_cache.json written");
  assert.deepEqual(Object.keys(cache), ["self"]);
  assert.equal(cache.self.city, place.city);
  assert.equal(cache.self.country, "Chile");
  assert.equal(cache.self.org, place.org);
  assert.deepEqual([cache.self.lat, cache.self.lon], [place.lat, place.lon]);
  assert.deepEqual(
    services.requests("geo").map((r) => [r.url, r.agent]),
    [["/json", "VQControl"]],
  );
  assert.deepEqual(
    services.requests("geoFallback").map((r) => r.url),
    ["/json/?fields=status,countryCode,regionName,city,isp,org,as,lat,lon,reverse"],
  );
});

test("a connection test whose download is refused measures through the fallback server", async () => {
  assert.deepEqual(await nettest(), { running: false });
  services.setMode("speed", 403);
  const start = post("/api/nettest/start");
  assert.deepEqual(await start, { ok: true });
  assert.deepEqual(await post("/api/nettest/start"), { ok: false, msg: "Ya hay una prueba en curso.", running: true });
  // The upload is measured by the same service, answering again once the download phase began.
  let released = false;
  const release = (async () => {
    for (;;) {
      const state = await nettest();
      if (state.progress >= 65 || !state.running) break;
      await sleep(200);
    }
    services.setMode("speed", "answer");
    released = true;
  })();
  const { state, phases } = await finishedTest(60_000);
  await release;
  assert.ok(released);
  assert.equal(state.done, true, JSON.stringify(state));
  assert.equal(state.phase, "Listo", JSON.stringify(state));
  assert.ok(phases.has("30 Midiendo bajada (y el ping mientras baja)…"), [...phases].join(" | "));
  const result = state.result;
  assert.ok(result.down_mbps > 0, JSON.stringify(result));
  assert.ok(result.up_mbps > 0, JSON.stringify(result));
  assert.equal(typeof result.idle_ms, "number", "the rest pings to loopback were answered");
  assert.ok(["A+", "A", "B", "C", "D", "F"].includes(result.grade), result.grade);
  assert.match(result.t, /^\d\d:\d\d$/);
  const downloads = services.requests("speed").filter((r) => r.url.startsWith("/__down"));
  assert.ok(downloads.length >= 1 && downloads.length <= 4, `${downloads.length} refused downloads`);
  assert.ok(services.requests("speedFallback").length > 0, "the fallback server was not asked");
  assert.ok(services.requests("speed").some((r) => r.method === "POST" && r.url === "/__up"));
});

// Wine's WinHTTP waits for a reply's headers without a time-out, so the stalled service here sends its
// headers and then nothing: the reading times out after 10 s.
test("services that stall or fail end the test with the connection message", async () => {
  services.setMode("speed", "stall-body");
  services.setMode("speedFallback", 500);
  assert.deepEqual(await post("/api/nettest/start"), { ok: true });
  // Once the four downloads hang, the service refuses everything that follows: the uploads too.
  const before = services.log.length;
  const stalledDownloads = () =>
    services.log.slice(before).filter((r) => r.service === "speed" && r.url.startsWith("/__down"));
  const upload = (async () => {
    while (stalledDownloads().length < 4) await sleep(100);
    services.setMode("speed", 503);
  })();
  const { state } = await finishedTest(90_000);
  await upload;
  assert.equal(state.done, true, JSON.stringify(state));
  assert.equal(state.result, undefined);
  assert.equal(
    state.error,
    "No se pudo conectar con los servidores de prueba (HTTP 503). Revisa que el antivirus o el firewall no bloqueen a VQ Control.",
  );
  // Each hung download took its transfer past the phase's end: none tried again.
  assert.equal(stalledDownloads().length, 4);
  assert.ok(services.log.slice(before).some((r) => r.service === "speed" && r.method === "POST"));
});

test("an English page gets the test's texts in English", async () => {
  const reply = await pc.fetch(serving.port, "/api/nettest", { headers: { "X-Lang": "en" } });
  const state = await reply.json();
  assert.equal(state.done, true);
  assert.match(state.error, /^Could not connect to the test servers/);
});

test("a refresh of the route is accepted without a server", async () => {
  assert.deepEqual(await post("/api/route/refresh"), { ok: true });
  const metrics = await (await pc.fetch(serving.port, "/api/metrics?tab=live")).json();
  assert.ok("server" in metrics || metrics.idle, JSON.stringify(Object.keys(metrics)));
});
