// What the update and uninstall tests share: the program's update route as the page drives it, and
// waiting for the copy that an update or its rollback starts again.
import { setTimeout as sleep } from "node:timers/promises";
import { SAFETY_NET_MS } from "./lib/wait.mjs";

// The update route of the program that serves on `port`.
export function updateRoute(pc, port) {
  let token;
  const route = {
    // With `lang` "en" the program answers in English.
    async status(lang) {
      const reply = await pc.fetch(port, "/api/update", lang ? { headers: { "x-lang": lang } } : {});
      return reply.json();
    },
    async post(body) {
      token ??= await pc.token(port);
      const reply = await pc.fetch(port, "/api/update", {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Token": token },
        body: JSON.stringify(body),
      });
      if (reply.status !== 200) throw new Error(`POST /api/update answered ${reply.status}`);
      return reply.json();
    },
    // Polls the status until `done` holds; fails with the last status after `timeoutMs`.
    async waitFor(done, what, timeoutMs = SAFETY_NET_MS) {
      const end = Date.now() + timeoutMs;
      let last;
      while (Date.now() < end) {
        last = await route.status().catch(() => last);
        if (last && done(last)) return last;
        await sleep(200);
      }
      throw new Error(`no ${what} within ${timeoutMs} ms; last status: ${JSON.stringify(last)}`);
    },
  };
  return route;
}

// Waits until a program other than the one with `oldPid` serves, as after an update's relaunch.
export async function waitRelaunched(pc, oldPid, timeoutMs = 90000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const record = pc.instanceRecord();
    if (record && record.pid !== oldPid) {
      const serving = await pc.waitServing(Math.max(1000, end - Date.now())).catch(() => null);
      if (serving && serving.record.pid !== oldPid) return serving;
    }
    await sleep(250);
  }
  throw new Error(`no new copy of the program served within ${timeoutMs} ms\n${pc.programLog()}`);
}
