import assert from "node:assert/strict";
import { test } from "node:test";
import { headline, installShare, offeredChanges, resultLine, truthy, type UpdateStatus } from "./update_view";

const offer = { version: "2.3.108", changes: [{ version: "2.3.108", notes_html: "<p>x</p>" }, 5, null] };

test("the headline answers first whether there is something to install", () => {
  const cases: [UpdateStatus, string, string][] = [
    [{ phase: "idle", last_check: 0 }, "info", "Aún no se buscó si hay una versión nueva."],
    // A check of an earlier run that found nothing newer still holds.
    [{ phase: "idle", last_check: 1798500000.5 }, "good", "Tienes la versión más reciente."],
    [{ phase: "checking", msg: "Buscando actualizaciones…" }, "info", "Buscando actualizaciones…"],
    [{ phase: "available", available: true, latest: offer }, "warn", "Hay una versión nueva: v2.3.108"],
    // The skipped version is told as skipped, with where a newer one will show and when it is looked
    // for; another one offered later is offered again.
    [
      { phase: "available", available: true, latest: offer, dismissed: "2.3.108", auto: true },
      "info",
      "Saltaste la v2.3.108: VQ Control no vuelve a ofrecértela. Si sale una más nueva, aparecerá aquí: VQ Control busca al abrirse, una vez al día.",
    ],
    [
      { phase: "available", available: true, latest: offer, dismissed: "2.3.108", auto: false },
      "info",
      "Saltaste la v2.3.108: VQ Control no vuelve a ofrecértela. Si sale una más nueva, aparecerá aquí cuando pulses «Buscar actualizaciones».",
    ],
    [
      { phase: "available", available: true, latest: offer, dismissed: "2.3.107" },
      "warn",
      "Hay una versión nueva: v2.3.108",
    ],
    // An offer no longer newer than the running version is shown as up to date.
    [{ phase: "uptodate", available: false, latest: null }, "good", "Tienes la versión más reciente."],
    [{ phase: "error", msg: "No se pudo actualizar: HTTP Error 500" }, "bad", "No se pudo actualizar: HTTP Error 500"],
    // After a failed install the offer stays, but the failure is what the player must read.
    [
      { phase: "error", available: true, latest: offer, msg: "No se pudo actualizar: x" },
      "bad",
      "No se pudo actualizar: x",
    ],
    [{ phase: "downloading", msg: "Descargando…" }, "info", "Descargando…"],
    [{ phase: "verifying", latest: offer, msg: "Comprobando el archivo…" }, "info", "Actualizando a v2.3.108"],
  ];
  for (const [status, level, text] of cases) {
    const { level: shown, text: said } = headline(status);
    assert.deepEqual({ level: shown, text: said }, { level, text }, JSON.stringify(status));
  }
});

test("the last install's outcome names both versions and the reason of a failure", () => {
  assert.equal(resultLine(null), null);
  assert.deepEqual(resultLine({ ok: true, version: "2.3.108", from: "2.3.107" }), {
    level: "good",
    text: "Se instaló v2.3.108 (antes v2.3.107).",
  });
  assert.deepEqual(resultLine({ ok: false, version: "2.3.108", from: "2.3.107", error: "acceso denegado" }), {
    level: "bad",
    text: "No se pudo instalar v2.3.108: acceso denegado. Sigues con v2.3.107.",
  });
  assert.equal(
    resultLine({ ok: false, version: "2.3.108", from: "" })?.text,
    "No se pudo instalar v2.3.108: sin detalle.",
  );
});

test("notes are listed only for an available offer, skipping entries that are not objects", () => {
  assert.deepEqual(offeredChanges({ available: true, latest: offer }), [{ version: "v2.3.108", html: "<p>x</p>" }]);
  assert.deepEqual(offeredChanges({ available: false, latest: offer }), []);
  assert.deepEqual(offeredChanges({ available: true, latest: { changes: "texto" } }), []);
});

test("the progress is known only while downloading with a size, and full while installing", () => {
  assert.equal(installShare({ phase: "downloading", pct: 0 }), undefined);
  assert.equal(installShare({ phase: "downloading", pct: 42 }), 0.42);
  assert.equal(installShare({ phase: "verifying", pct: 99 }), undefined);
  assert.equal(installShare({ phase: "installing", pct: 100 }), 1);
});

test("the automatic check is on unless stored as a false value", () => {
  const cases: [unknown, boolean][] = [
    [undefined, true],
    [true, true],
    [false, false],
    [0, false],
    ["", false],
    [null, false],
    [[], false],
    ["sí", true],
  ];
  for (const [value, on] of cases) assert.equal(truthy(value), on, JSON.stringify(value));
});
