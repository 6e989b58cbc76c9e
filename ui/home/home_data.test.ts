import assert from "node:assert/strict";
import { test } from "node:test";
import { useTransport } from "../shared/api";
import { loadSessions, sessions } from "./home_data";

// sesiones.json is served as it is found: a list damaged outside the program keeps only its sessions,
// so that Inicio's list never meets an entry it cannot read.
test("the kept sessions are the list's objects, whatever else a damaged file holds", async () => {
  const stored = [{ id: "1|10", start: 1, minutes: 10 }, null, 2, "tres", [[]]];
  useTransport({
    token: "",
    fetch: async () => new Response(JSON.stringify(stored), { headers: { "Content-Type": "application/json" } }),
  });
  await loadSessions();
  assert.deepEqual(sessions.value, [{ id: "1|10", start: 1, minutes: 10 }]);
});
