import assert from "node:assert/strict";
import { test } from "node:test";
import { useTransport } from "../shared/api";
import { changeStartup, readFailed, reading, readStartup, startup, switchingTo } from "./program_state";

const json = (body: unknown) =>
  new Response(JSON.stringify(body), { status: 200, headers: { "Content-Type": "application/json" } });

// A stand-in program whose answers the test hands out one at a time, in the order asked.
function program() {
  const waiting: { url: string; answer: (response: Response | null) => void }[] = [];
  useTransport({
    token: "t0ken",
    fetch: (url) =>
      // The page's own address answers at once: the same program came back.
      url === "/"
        ? Promise.resolve(new Response("t0ken"))
        : new Promise<Response>((resolve, reject) => {
            waiting.push({ url, answer: (response) => (response ? resolve(response) : reject(new TypeError("gone"))) });
          }),
  });
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  return {
    waiting,
    async answer(url: string, response: Response | null) {
      await settle();
      const at = waiting.findIndex((request) => request.url === url);
      assert.notEqual(at, -1, `nothing asked ${url}`);
      const [request] = waiting.splice(at, 1);
      request?.answer(response);
      await settle();
    },
    settle,
  };
}

test("a read that gets no answer is told with a way to try again, which shows the state", async () => {
  startup.value = null;
  const pc = program();
  const first = readStartup();
  await pc.answer("/api/autostart", null);
  await first;
  assert.equal(readFailed.value, true);
  assert.equal(startup.value, null);

  const again = readStartup();
  assert.equal(reading.value, true, "the retry holds its button until it has an answer");
  await pc.answer("/api/autostart", json({ supported: true, enabled: true, msg: "" }));
  await again;
  assert.equal(readFailed.value, false);
  assert.equal(startup.value?.enabled, true);
});

test("the switch's own outcome wins over a read that crossed it, and a lost switch is read again", async () => {
  startup.value = { enabled: false };
  const pc = program();
  const switching = changeStartup(true);
  assert.equal(switchingTo.value, true);
  // The player leaves and comes back while the task is being registered; that read is answered last.
  const crossing = readStartup();
  await pc.settle();
  assert.equal(pc.waiting.length, 2);
  const [switchRequest, readRequest] = pc.waiting.splice(0, 2);
  switchRequest?.answer(json({ ok: true, msg: "VQ Control se abrirá…", enabled: true }));
  await switching;
  assert.equal(switchingTo.value, null);
  readRequest?.answer(json({ supported: true, enabled: false, msg: "" }));
  await crossing;
  assert.equal(startup.value?.enabled, true);

  // A failure that still says where the task stands shows that state.
  const refused = changeStartup(false);
  await pc.answer("/api/autostart", json({ ok: false, msg: "No se pudo quitar…", enabled: true }));
  await refused;
  assert.equal(startup.value?.enabled, true);

  const lost = changeStartup(false);
  await pc.answer("/api/autostart", null);
  await lost;
  await pc.settle();
  assert.equal(pc.waiting.length, 1, "the state is asked for again");
  await pc.answer("/api/autostart", json({ supported: true, enabled: false, msg: "" }));
  assert.equal(startup.value?.enabled, false);
});
