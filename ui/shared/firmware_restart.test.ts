import assert from "node:assert/strict";
import { test } from "node:test";
import { restartOutcome } from "./firmware_restart";

test("a restart into the firmware setup tells the program's own answer, and a failed one how to get in by the key", () => {
  const started = restartOutcome({ kind: "ok", data: { ok: true, msg: "Reiniciando a la BIOS en 5 s…" } });
  assert.deepEqual(started, { level: "info", text: "Reiniciando a la BIOS en 5 s…", started: true });

  const refused = restartOutcome({
    kind: "failed",
    msg: "No se pudo: Acceso denegado. (requiere administrador y arranque UEFI).",
    data: { ok: false, msg: "No se pudo: Acceso denegado. (requiere administrador y arranque UEFI)." },
  });
  assert.equal(refused.level, "bad");
  assert.equal(refused.text, "No se pudo: Acceso denegado. (requiere administrador y arranque UEFI).");
  assert.match(refused.next ?? "", /tecla del primer paso/);
  assert.equal(refused.started, false);

  for (const reply of [
    { kind: "lost" } as const,
    { kind: "pending" } as const,
    { kind: "refused", msg: "" } as const,
  ]) {
    const outcome = restartOutcome(reply);
    assert.equal(outcome.started, false, reply.kind);
    assert.equal(outcome.text, "VQ Control no respondió.", reply.kind);
    assert.ok(outcome.next, reply.kind);
  }
  assert.equal(
    restartOutcome({ kind: "failed", msg: "", data: { ok: false } }).text,
    "No se pudo reiniciar a la BIOS.",
  );
});
