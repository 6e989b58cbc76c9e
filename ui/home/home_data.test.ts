import assert from "node:assert/strict";
import { test } from "node:test";
import { useTransport } from "../shared/api";
import { checks, loadSessions, sessions, startAnalysis } from "./home_data";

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

// Asking for a review again keeps the one on the page, the by-hand rows with their details, until the
// new pass ends; only without one is the status a bare "pending".
test("a review asked for again keeps the rows shown while its pass runs", async () => {
  const row = { id: "ram_xmp", name: "XMP", status: "manual", detail: "Actívalo en la BIOS" };
  const answer = (body: unknown) =>
    useTransport({
      token: "",
      fetch: async () => new Response(JSON.stringify(body), { headers: { "Content-Type": "application/json" } }),
    });
  answer({ checks: [row], bg: true, step: "monitores" });
  await startAnalysis();
  assert.deepEqual(checks.value, { checks: [row], bg: true, step: "monitores" });
  // The pass had not begun when the status answered: the rows stay, marked as being checked again.
  answer({ checks: [row], cached: true });
  await startAnalysis();
  assert.deepEqual(checks.value, { checks: [row], cached: true, bg: true, step: "" });
  checks.value = null;
  answer({ never: true });
  await startAnalysis();
  assert.deepEqual(checks.value, { pending: true, step: "" });
});
