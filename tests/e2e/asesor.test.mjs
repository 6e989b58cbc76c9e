// The hardware advice through the real program: drawn from the analysis saved by an earlier run, most
// gain for least money first, in English on request, and without rows once no analysis is saved.
import assert from "node:assert/strict";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { TestPc } from "./lib/test_pc.mjs";

const pc = new TestPc("asesor", 23);
let serving;
let savedFile;

const row = (id, cat, status, value) => ({ id, cat, name: id, status, value, rec: "", detail: "", action: null });

// An analysis file as a finished pass writes it: the rows, the facts, the nine categories, the game
// choice, the profile, whether it ran elevated and when.
const savedAnalysis = {
  checks: [
    row("ucode", "Requisitos de VQ (Ricochet)", "red", "0x129"),
    row("bios_ver", "Requisitos de VQ (Ricochet)", "red", "1601"),
    row("pcie", "Gráficos y pantalla", "green", "PCIe 4.0 x16"),
    row("rebar", "Gráficos y pantalla", "yellow", "Desactivado"),
    row("ram_channels", "CPU, memoria y almacenamiento", "red", "1 módulo"),
    row("smt", "CPU, memoria y almacenamiento", "gray", "—"),
    row("game_disk", "CPU, memoria y almacenamiento", "yellow", "HDD (SATA)"),
    row("net_type", "Red", "yellow", "Wi-Fi 6 (802.11ax)"),
  ],
  info: { cpu: "Intel(R) Core(TM) i7-13700K", gpu_vendor: "nvidia", displays: [] },
  categories: [
    "Requisitos de VQ (Ricochet)",
    "Windows y modo juego",
    "Gráficos y pantalla",
    "Panel de control de NVIDIA (configuración 3D)",
    "AMD Software: Adrenalin (configuración global)",
    "CPU, memoria y almacenamiento",
    "Red",
    "VQ: hilos de render y archivo de configuración",
    "Configuración gráfica de VQ (archivo)",
  ],
  opt_game: { id: "cod25", name: "Black Ops 7", bf6: false },
  profile: "competitivo",
  admin: true,
  time: 1798520400.25,
};

before(async () => {
  await pc.up();
  const data = path.join(pc.folder, "data");
  mkdirSync(data, { recursive: true });
  savedFile = path.join(data, "analisis_guardado.json");
  writeFileSync(savedFile, JSON.stringify(savedAnalysis));
  ({ serving } = await pc.startServing());
});

after(() => pc.down());

const advice = async (headers = {}) => {
  const reply = await pc.fetch(serving.port, "/api/asesor", { headers });
  assert.equal(reply.status, 200);
  return reply.json();
};

// What the machine and the connection test add (memory, bufferbloat) depends on the PC; the rows' advice does not.
const fromRows = (items) => items.filter((item) => item.id !== "ram_32" && item.id !== "qos");

test("the saved analysis gives its advice, most gain for least money first", async () => {
  const reply = await advice();
  assert.equal(reply.analyzed, true);
  const items = fromRows(reply.items);
  assert.deepEqual(
    items.map((item) => item.id),
    ["bios_ucode", "ram_dual", "cable", "ssd", "rebar"],
  );
  assert.deepEqual(Object.keys(items[0]), ["id", "title", "why", "impact", "cost", "kind"]);
  assert.equal(items[0].title, "Actualiza la BIOS (microcódigo de Intel)");
  assert.match(items[0].why, /^Tu procesador usa el microcódigo 0x129\. /);
  assert.match(items[2].why, /^Usas Wi-Fi 6 \(802\.11ax\)\. /);
  assert.deepEqual(
    items.map((item) => [item.impact, item.cost, item.kind]),
    [
      [3, "free", "bios"],
      [3, "low", "hardware"],
      [3, "low", "red"],
      [2, "mid", "hardware"],
      [1, "free", "bios"],
    ],
  );
});

test("the advice is in English when the page asks for it", async () => {
  const items = fromRows((await advice({ "X-Lang": "en" })).items);
  assert.equal(items[0].title, "Update the BIOS (Intel microcode)");
  assert.match(items[0].why, /^Your processor runs microcode 0x129\. /);
  assert.equal(items[2].title, "Use a network cable");
});

test("without a saved analysis only the machine's own advice is left", async () => {
  rmSync(savedFile);
  const reply = await advice();
  assert.equal(reply.analyzed, false);
  assert.deepEqual(fromRows(reply.items), []);
});
