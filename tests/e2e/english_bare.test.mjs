// English on a PC without an NVIDIA card whose connection test cannot reach its servers: the missing
// library and the failed requests explain themselves in English.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { assertNoSpanish, englishApi, spanishIn } from "./lib/spanish.mjs";
import { TestPc } from "./lib/test_pc.mjs";
import { waitFor } from "./lib/wait.mjs";

const pc = new TestPc("english_bare", 38);
let api;

before(async () => {
  await pc.up();
  await pc.removeDriverStandIns();
  // Nothing listens on these ports of the test PC: every request of the connection test fails.
  pc.writeConfig({
    speedtest_url: `http://127.0.0.1:${pc.firstPort + 7}`,
    speedtest_fallback_url: `http://127.0.0.1:${pc.firstPort + 8}`,
    speedtest_ping_host: "127.0.0.1",
    lhm_url: `http://127.0.0.1:${pc.firstPort + 9}/data.json`,
  });
  const { serving } = await pc.startServing();
  api = englishApi(pc, serving.port);
});

after(() => pc.down());

test("without an NVIDIA card the live view and the PC's pages say so in English", async () => {
  const found = new Set();
  const live = await waitFor(async () => {
    const metrics = await api.get("/api/metrics?tab=live");
    return JSON.stringify(metrics).includes("NVML") && metrics;
  }, "the live view telling the NVIDIA library is missing", 30000);
  assert.match(JSON.stringify(live), /NVML not available \(no NVIDIA card, or its driver is missing\)/);
  for (const route of ["/api/metrics?tab=live", "/api/metrics?tab=home", "/api/sysinfo", "/api/gpuoc"]) {
    spanishIn(await api.get(route), route, found);
  }
  assertNoSpanish(found, "the replies of a PC without an NVIDIA card");
});

test("a connection test that cannot reach its servers explains itself in English", async () => {
  const found = new Set();
  spanishIn(await api.post("/api/nettest/start"), "/api/nettest/start", found);
  const result = await waitFor(async () => {
    const state = await api.get("/api/nettest");
    return state.done && state;
  }, "the connection test's end", 90000);
  assert.match(result.error, /^Could not connect to the test servers \(network error \d+ \(.+\)\)\. Check that/);
  spanishIn(result, "/api/nettest", found);
  assertNoSpanish(found, "the failed connection test");
});
