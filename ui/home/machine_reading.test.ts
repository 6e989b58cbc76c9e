import assert from "node:assert/strict";
import { test } from "node:test";
import {
  anyMeasured,
  benchPollMs,
  biosBadgeLabel,
  diskLetters,
  followUp,
  padRows,
  panelSource,
  partLevel,
  rereadPollMs,
  scoreLevel,
  statusPollMs,
  weakestPart,
} from "./machine_reading";
import type { MachineProfile } from "./machine_types";

test("the headline names the weakest rated part, or says that none holds the PC back", () => {
  const strong: MachineProfile = {
    cpu: { name: "Ryzen 7 7800X3D", score: 9.6, tier: "Entusiasta" },
    gpu: { name: "RTX 4070", score: 8.1, tier: "Gama alta" },
    ram: { gb: 32, type: "DDR5", score: 9, label: "Muy buena" },
    monitors: [
      { name: "Side", primary: false, score: 4 },
      { name: "Main", primary: true, score: 9 },
    ],
  };
  assert.equal(weakestPart(strong)?.level, "good");
  const slowRam = { ...strong, ram: { gb: 8, type: "DDR4", score: 4.5, label: "Limitante" } };
  const verdict = weakestPart(slowRam);
  assert.deepEqual([verdict?.level, verdict?.title], ["bad", "Lo que más frena a tu PC: la memoria"]);
  assert.match(verdict?.text ?? "", /8 GB · DDR4 · 4,5 de 10 · Limitante/);
  // Memory Windows reported as 0 GB was not read, so it is not the part that holds the PC back.
  const unreadRam = { ...strong, ram: { gb: 0, type: "RAM", score: 1, label: "Limitante" } };
  assert.equal(weakestPart(unreadRam)?.level, "good");
  const wifi = { ...strong, net: [{ name: "Wi-Fi", desc: "Intel Wi-Fi 6", score: 5, note: "Wi-Fi" }] };
  assert.equal(weakestPart(wifi)?.level, "warn");
  // An adapter without a description is named by its name.
  const unnamed = { ...strong, net: [{ name: "Wi-Fi", desc: "", score: 5, note: "Wi-Fi" }] };
  assert.match(weakestPart(unnamed)?.text ?? "", /^Wi-Fi · 5 de 10/);
  assert.equal(weakestPart({ cpu: { name: "?", score: null } }), null);
  assert.deepEqual([7, 6.9, 5, 4.9, null].map(scoreLevel), ["good", "warn", "warn", "bad", "off"]);
  // A mid-high card scores 4.7 on its own scale: its class, not the figure, says it is fair.
  const midHigh = {
    ...strong,
    cpu: { name: "i7-13700K", score: 6.9, tier: "Gama media-alta" },
    gpu: { name: "RTX 4070", score: 4.7, tier: "Gama media-alta" },
  };
  assert.deepEqual(
    [weakestPart(midHigh)?.level, weakestPart(midHigh)?.title],
    ["warn", "Lo que más frena a tu PC: la tarjeta gráfica"],
  );
  // The class decides in either language: an English page gets it translated.
  for (const [tier, level] of [
    ["Gama de entrada", "bad"],
    ["Entry level", "bad"],
    ["Upper mid-range", "warn"],
    ["High end", "good"],
  ]) {
    assert.equal(partLevel(tier === "High end" ? 1 : 9.9, tier), level, tier);
  }
});

test("drive letters come from the disk's volumes, and controllers join what is detected with what was measured", () => {
  assert.deepEqual(diskLetters({ vols: [{ letter: "C" }, { letter: "" }, { letter: "12" }, { letter: "d" }] }), [
    "C",
    "d",
  ]);
  const rows = padRows({
    detected: [{ key: "XInput:0", name: "Pad One", connected: true }],
    last: {
      devices: [
        { key: "HID::046d:c216", name: "Old pad", hz: 250, status: "yellow" },
        { key: "XInput:0", name: "Pad One", hz: 500, status: "green" },
      ],
    },
  });
  assert.deepEqual(
    rows.map((row) => [row.device.name, row.device.connected, row.measured?.hz]),
    [
      ["Pad One", true, 500],
      ["Old pad", false, 250],
    ],
  );
  assert.deepEqual(padRows({}), []);
});

test("the panel follows a disk test also while the machine is read again, and asks once for changes it missed", () => {
  const cases: [string, MachineProfile, boolean, ReturnType<typeof followUp>][] = [
    ["background reading", { bg: true }, false, { delayMs: statusPollMs, status: true, profile: false }],
    // A reading asked for on request, also one this page did not ask for: its end brings the new profile.
    ["reading again", { refreshing: true }, true, { delayMs: rereadPollMs, status: false, profile: true }],
    [
      "reading again, in the background too",
      { bg: true, refreshing: true },
      false,
      { delayMs: rereadPollMs, status: true, profile: true },
    ],
    ["disk test", { bench_running: "D" }, true, { delayMs: benchPollMs, status: false, profile: true }],
    ["both", { bg: true, bench_running: "D" }, false, { delayMs: benchPollMs, status: true, profile: true }],
    // The background reading ended while the panel was closed: its changes are still to be taken.
    ["ended unseen", { bg: false }, false, { delayMs: 0, status: true, profile: false }],
    ["nothing left", { bg: false, bench_running: null }, true, null],
  ];
  for (const [name, profile, taken, expected] of cases) assert.deepEqual(followUp(profile, taken), expected, name);
});

test("a controller test counts as measured only when a controller it reached got a real rate", () => {
  const last = {
    devices: [
      { key: "XInput:1:045e:0b12", hz: 250, declared_hz: 250, measured_hz: null },
      { key: "HID::054c:0ce6", hz: 1000, measured_hz: 1000 },
    ],
  };
  const cases: [string, string[] | undefined, boolean][] = [
    ["declared rate only", ["XInput:1:045e:0b12"], false],
    ["measured one reached", ["XInput:1:045e:0b12", "HID::054c:0ce6"], true],
    // A controller measured by an earlier test and not reached now does not count.
    ["measured one not reached", [], false],
    ["no list", undefined, false],
  ];
  for (const [name, tested, expected] of cases) assert.equal(anyMeasured(last, tested), expected, name);
});

test("a panel type's source is told as the estimate says it", () => {
  assert.deepEqual(["modelo", "nombre", "manual", "supuesto", undefined].map(panelSource), [
    "estimado por el modelo",
    "estimado por el nombre",
    "elegido por ti",
    "supuesto: elige el tuyo si no lo es",
    "estimado por el modelo",
  ]);
});

test("the BIOS badge claims only what its check knew", () => {
  const cases: [NonNullable<NonNullable<MachineProfile["board"]>["check"]>, string][] = [
    [{ status: "yellow", latest: { version: "1820", date: "2024-11-05" } }, "BIOS más reciente: 1820 (2024-11-05)"],
    [{ status: "green", latest: { version: "1820", date: null } }, "BIOS más reciente: 1820"],
    // Judged by its date alone: nothing was confirmed with the maker.
    [{ status: "green", latest: null }, "BIOS reciente"],
    [{ status: "yellow" }, "Probablemente hay una BIOS más nueva"],
    [{ status: "red", latest: null }, "Actualiza la BIOS"],
    // Without a date nothing was judged.
    [{ status: "gray", latest: null }, "No se pudo leer la fecha de tu BIOS"],
  ];
  for (const [check, label] of cases) assert.equal(biosBadgeLabel(check), label, JSON.stringify(check));
});
