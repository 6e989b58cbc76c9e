import assert from "node:assert/strict";
import { test } from "node:test";
import { connection, consentAsked, get, post, refusalShown, termsDate, useTransport } from "./api";
import { lang } from "./lang";

interface Sent {
  url: string;
  init: RequestInit;
}

// A stand-in program: answers each request with the next reply of the list.
function program(replies: (() => Response)[], token = "t0ken") {
  const sent: Sent[] = [];
  useTransport({
    token,
    fetch: async (url, init) => {
      sent.push({ url, init });
      const next = replies.shift();
      if (!next) throw new TypeError("connection refused");
      return next();
    },
  });
  return sent;
}

const json =
  (body: unknown, status = 200) =>
  () =>
    new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });

test("every request names the language and every POST carries the token", async () => {
  lang.value = "en";
  const sent = program([json({ ok: true }), json({ ok: true })]);
  await get("/api/captures");
  await post("/api/prefs", { alert_beep: true });
  const [first, second] = sent.map((s) => ({ headers: s.init.headers as Record<string, string>, body: s.init.body }));
  assert.equal(first?.headers["x-lang"], "en");
  assert.equal(first?.headers["X-Token"], undefined);
  assert.equal(second?.headers["X-Token"], "t0ken");
  assert.equal(second?.body, '{"alert_beep":true}');
  lang.value = "es";
});

test("replies are told apart: pending, the game open, busy, a missing capture, a restart and a lost program", async () => {
  program([
    json({ ok: false, pending: true, msg: "x", path: "/api/x" }),
    json({ ok: false, game_running: true, done: [], msg: "El juego está abierto" }),
    json({ ok: false, busy: true, msg: "Otras tareas largas" }),
    json({ error: "no existe" }, 404),
    json({ ok: false, msg: "token inválido" }, 403),
  ]);
  assert.deepEqual(await get("/api/x"), { kind: "pending" });
  const refused = await post("/api/fix", { id: "a" });
  assert.equal(refused.kind, "refused");
  assert.equal(refusalShown.value?.msg, "El juego está abierto");
  const busy = await post("/api/pad/test");
  assert.equal(busy.kind, "refused");
  assert.equal(refusalShown.value?.msg, "Otras tareas largas");
  assert.deepEqual(await get("/api/capture?id=z"), { kind: "refused", msg: "no existe" });
  assert.deepEqual(await post("/api/prefs"), { kind: "lost" });
  assert.equal(connection.value, "restarted");
  connection.value = "ok";
  assert.deepEqual(await get("/api/metrics"), { kind: "lost" });
  assert.equal(connection.value, "lost");
});

test("a program that answers again is the same run only when its page still carries the token", async () => {
  for (const [page, expected] of [
    ["<meta content='t0ken'>", "ok"],
    ["<meta content='other'>", "restarted"],
  ] as const) {
    connection.value = "lost";
    program([json({}), () => new Response(page)]);
    await get("/api/metrics");
    await new Promise((resolve) => setTimeout(resolve, 10));
    assert.equal(connection.value, expected);
  }
  connection.value = "ok";
});

test("a changing action asks for the terms once refused, and resends with the acceptance", async () => {
  const needAccept = { ok: false, need_accept: true, done: [], errors: [], manual: [], msg: "Confirma" };
  const sent = program([json(needAccept), json({ ok: true, done: ["x"] })]);
  const pending = post("/api/fix", { id: "hags" }, { change: "Activar HAGS" });
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.equal(consentAsked.value?.change, "Activar HAGS");
  consentAsked.value?.answer(true);
  assert.deepEqual(await pending, { kind: "ok", data: { ok: true, done: ["x"] } });
  assert.equal(sent[1]?.init.body, JSON.stringify({ id: "hags", accept: termsDate }));

  program([json(needAccept)]);
  const declined = post("/api/fix", { id: "hags" });
  await new Promise((resolve) => setTimeout(resolve, 0));
  consentAsked.value?.answer(false);
  assert.deepEqual(await declined, { kind: "refused", msg: "" });
});
