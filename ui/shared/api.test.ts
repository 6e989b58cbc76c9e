import assert from "node:assert/strict";
import { test } from "node:test";
import { connection, consentAsked, get, post, refusalShown, stateIn, termsDate, useTransport } from "./api";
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

// What the page last told in its toast; read through a call, as the client sets it behind the test's back.
const told = () => refusalShown.value;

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

test("each reply gives its kind, and a POST tells a refusal or a failure once", async () => {
  const cases: { reply: () => Response; get: object; post: object | null; told: string | null; level?: string }[] = [
    { reply: json({ ok: true, msg: "Guardado" }), get: { kind: "ok" }, post: { kind: "ok" }, told: null },
    { reply: json([1, 2]), get: { kind: "ok", data: [1, 2] }, post: { kind: "ok" }, told: null },
    {
      reply: json({ ok: false, msg: "No se pudo guardar", errors: ["a"] }),
      get: { kind: "failed", msg: "No se pudo guardar" },
      post: {
        kind: "failed",
        msg: "No se pudo guardar",
        data: { ok: false, msg: "No se pudo guardar", errors: ["a"] },
      },
      told: "No se pudo guardar",
      level: "bad",
    },
    {
      reply: json({ ok: false }),
      get: { kind: "failed", msg: "" },
      post: { kind: "failed", msg: "" },
      told: "VQ Control no pudo hacerlo.",
      level: "bad",
    },
    {
      reply: json({ ok: false, busy: true, msg: "Otras tareas largas" }),
      get: { kind: "refused", msg: "Otras tareas largas" },
      post: { kind: "refused", msg: "Otras tareas largas" },
      told: "Otras tareas largas",
      level: "warn",
    },
    {
      reply: json({ ok: false, game_running: true, done: [], msg: "El juego está abierto" }),
      get: { kind: "refused", msg: "El juego está abierto" },
      post: { kind: "refused", msg: "El juego está abierto" },
      told: "El juego está abierto",
      level: "warn",
    },
    {
      reply: json({ ok: false, pending: true, msg: "x", path: "/api/x" }),
      get: { kind: "pending" },
      post: { kind: "pending" },
      told: null,
    },
    {
      reply: json({ error: "no existe" }, 404),
      get: { kind: "refused", msg: "no existe" },
      post: { kind: "refused", msg: "no existe" },
      told: null,
    },
    {
      // Asked of a read, the terms are a refusal; a changing action asks for them (the test below).
      reply: json({ ok: false, need_accept: true, msg: "Confirma" }),
      get: { kind: "refused", msg: "Confirma" },
      post: null,
      told: null,
    },
    { reply: () => new Response("<html>"), get: { kind: "lost" }, post: { kind: "lost" }, told: null },
    {
      reply: () => {
        throw new TypeError("connection refused");
      },
      get: { kind: "lost" },
      post: { kind: "lost" },
      told: null,
    },
  ];
  for (const each of cases) {
    program([each.reply, each.reply]);
    refusalShown.value = null;
    const read = await get("/api/x");
    assert.equal(told(), null, "a read tells nothing");
    const sent = each.post ? await post("/api/x") : null;
    const label = JSON.stringify(each.get);
    for (const [reply, expected] of [
      [read, each.get],
      [sent, each.post ?? {}],
    ] as const)
      for (const [key, value] of Object.entries(expected))
        assert.deepEqual((reply as Record<string, unknown>)[key], value, `${label} ${key}`);
    assert.equal(told()?.msg ?? null, each.told, label);
    if (each.level) assert.equal(told()?.level, each.level, label);
    connection.value = "ok";
  }
});

test("a failure the page shows itself is not told, and one without a message says what the page gave", async () => {
  program([json({ ok: false, fallback: true, msg: "Edge no pudo" }), json({ ok: false })]);
  refusalShown.value = null;
  const own = await post<{ fallback?: boolean }>("/api/report/pdf", {}, { ownFailure: true });
  assert.equal(own.kind === "failed" && own.data.fallback, true);
  assert.equal(told(), null);
  await post("/api/fix", {}, { failure: "No se pudo aplicar." });
  assert.equal(told()?.msg, "No se pudo aplicar.");
});

test("a restart and a lost program are told apart", async () => {
  program([json({ ok: false, msg: "token inválido" }, 403)]);
  assert.deepEqual(await post("/api/prefs"), { kind: "lost" });
  assert.equal(connection.value, "restarted");
  connection.value = "ok";
  assert.deepEqual(await get("/api/metrics"), { kind: "lost" });
  assert.equal(connection.value, "lost");
  connection.value = "ok";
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

  // Accepted, the action may still fail: that is told like any other failure.
  program([json(needAccept), json({ ok: false, msg: "No se pudo aplicar HAGS" })]);
  refusalShown.value = null;
  const failed = post("/api/fix", { id: "hags" });
  await new Promise((resolve) => setTimeout(resolve, 0));
  consentAsked.value?.answer(true);
  assert.equal((await failed).kind, "failed");
  assert.equal(told()?.msg, "No se pudo aplicar HAGS");
});

test("a failure shows the state it carries, and one from inside the program leaves the state shown", () => {
  const state = { enabled: false, ok: false, msg: "schtasks falló" };
  assert.deepEqual(stateIn({ kind: "ok", data: { enabled: true } }, "enabled"), { enabled: true });
  assert.deepEqual(stateIn({ kind: "failed", msg: state.msg, data: state }, "enabled"), state);
  const inside = { ok: false, msg: "error interno del servidor" } as { enabled?: boolean };
  assert.equal(stateIn({ kind: "failed", msg: "error interno del servidor", data: inside }, "enabled"), null);
  assert.equal(stateIn<{ enabled?: boolean }>({ kind: "refused", msg: "Otras tareas largas" }, "enabled"), null);
  assert.equal(stateIn<{ enabled?: boolean }>({ kind: "lost" }, "enabled"), null);
});
