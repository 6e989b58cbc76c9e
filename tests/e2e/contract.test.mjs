// The check of the replies against the page's types, on replies made up here: it must name the route
// and the place of each kind of mismatch, and pass what the page can read; and what no page reads, on a
// page made up here and on the page itself. No PC is needed.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import { ContractCheck, callsTheTableDoesNotSatisfy } from "./contract/check.mjs";
import { englishOf, translatedCodes, translationTable } from "./contract/codes.mjs";
import { pageMembers, pageProgram, readExemptions, undeclaredKeys, unreadFaults } from "./contract/unread.mjs";

const check = new ContractCheck();
const record = (method, path, data, extra = {}) => ({ from: "page", method, path, query: "", status: 200, data, file: "made up", ...extra });

test("each kind of mismatch is named by its route and place, with the page's file", () => {
  const cases = [
    // Texts where the page expects a list of objects.
    [record("GET", "/api/metrics", { measure: { warns: ["x"] } }), "GET /api/metrics /measure/warns/* is string where the page expects object"],
    // A text where the page expects an object.
    [record("GET", "/api/sysinfo", { board: { check: { latest: "F10" } } }), "GET /api/sysinfo /board/check/latest is string where the page expects object or null"],
    [record("GET", "/api/capture", { context: { ram: { total_gb: 32, speed: 6000 } } }), 'GET /api/capture /context/ram lacks "type"'],
    [record("GET", "/api/capture", { deep: { preset: { ok: true, rec: "K", preset: "K", preds_txt: "" } } }), 'GET /api/capture /deep/preset lacks "preds"'],
    // A key the page reads, missing.
    [record("GET", "/api/captures", [{ name: "sin id" }]), `GET /api/captures /* lacks "id"`],
    // A level the page does not know.
    [record("GET", "/api/gpuoc", { level: "red" }), 'GET /api/gpuoc /level is "red", a value the page does not handle'],
    // A body's action that changes the reply's shape chooses its own type.
    [record("POST", "/api/matches", { ok: true, match: "x", maps: [] }, { request: { action: "pending" } }), "POST /api/matches action=pending /match is string where the page expects object or null"],
    // A query name that changes the reply's shape chooses its own type.
    [record("GET", "/api/sysinfo", { busy: "yes" }, { query: "?status=1" }), "GET /api/sysinfo?status /busy is string where the page expects boolean"],
    // A route the page asks for with no type.
    [record("GET", "/api/nothing", {}), "GET /api/nothing / has no type"],
  ];
  for (const [reply, expected] of cases) {
    check.failures.clear();
    check.check(reply);
    const report = check.report().join("\n");
    assert.ok(report.includes(expected), `${expected}\nin\n${report}`);
    if (reply.path !== "/api/nothing") assert.match(report, /page: ui\//);
  }
});

test("what the page can read passes, and a refusal or the harness's failed request is not held against it", () => {
  check.failures.clear();
  check.check(record("GET", "/api/metrics", { idle: true, measure: null, ov: [{ id: "fps", value: "60", level: "green" }], extra: 1 }));
  check.check(record("POST", "/api/fix", { need_accept: true, msg: "Acepta" }));
  check.check(record("POST", "/api/fix", { ok: false, game_running: true }));
  check.check(record("GET", "/api/captures", { error: "no" }, { from: "test", status: 400 }));
  check.check(record("GET", "/api/nothing", {}, { from: "test" }));
  assert.deepEqual(check.report(), []);
});

test("every route the page names has its type, each call's own type is met by it, and the types say what the program sends", () => {
  assert.deepEqual(check.unmapped(), { missing: [], unused: [] });
  assert.deepEqual(callsTheTableDoesNotSatisfy(), []);
  assert.deepEqual(check.untyped(), []);
});

// A page of its own, made up here: its table names one route, its code reads some members in each way
// the page's code does, and leaves others unread.
function madeUpPage() {
  const ui = mkdtempSync(path.join(tmpdir(), "vq-unread-"));
  writeFileSync(
    path.join(ui, "tsconfig.json"),
    JSON.stringify({ compilerOptions: { strict: true, noEmit: true, target: "ES2022", module: "ESNext", moduleResolution: "bundler" }, include: ["."] }),
  );
  mkdirSync(path.join(ui, "shared"));
  writeFileSync(
    path.join(ui, "shared/api.ts"),
    "export async function get<T>(path: string): Promise<T> { return (await fetch(path)).json() as Promise<T>; }\n",
  );
  writeFileSync(
    path.join(ui, "view.ts"),
    `export interface Row { name?: string; size?: number; hidden?: string }
export interface Status {
  title?: string;
  rows?: Row[];
  counts?: Record<string, { n?: number; spare?: number }>;
  block?: { inner?: string; deeper?: { x?: number } };
  by_key?: string;
  destructured?: number;
  written?: string;
  lenient?: { loose?: string; never?: string };
}
// The call's own type, narrower than the table's.
export interface Narrow { title?: string }
`,
  );
  writeFileSync(path.join(ui, "shared/replies.ts"), `import type { Status } from "../view";\nexport interface Replies { "GET /api/status": Status }\n`);
  writeFileSync(
    path.join(ui, "page.ts"),
    `import { get } from "./shared/api";
import type { Narrow, Row, Status } from "./view";
const loose = (raw: unknown) => (raw as Record<string, unknown>).loose;
function rowText(row: Row) { return row.name ?? ""; }
export async function show(s: Status) {
  const narrow = await get<Narrow>("/api/status");
  const { destructured } = s;
  const counts = Object.values(s.counts ?? {}).map((c) => c.n);
  const written: Status = { written: "x" };
  return [narrow.title, s.rows?.map(rowText), counts, s["by_key"], destructured, written, loose(s.lenient)];
}
`,
  );
  return ui;
}

test("a member no page reads is named by its route, place, type and file; an exemption covers a member or a block, and one that covers nothing fails", () => {
  const ui = madeUpPage();
  try {
    const members = pageMembers(pageProgram(ui));
    const unread = members.filter((m) => !m.read).map((m) => `${m.places[0].place} ${m.name}`);
    assert.deepEqual(unread.sort(), [
      "/block Status.block",
      "/block/deeper Status.deeper",
      "/block/deeper/x Status.x",
      "/block/inner Status.inner",
      "/counts/*/spare Status.spare",
      "/lenient/never Status.never",
      "/rows/*/hidden Row.hidden",
      "/rows/*/size Row.size",
      "/written Status.written",
    ]);
    const faults = unreadFaults(
      members,
      new Map(),
      readExemptions(
        [
          "# The block is kept for a view to come.",
          "GET /api/status /block: kept for the report",
          "GET /api/status /rows/*/hidden: read by the overlay",
          "GET /api/status /title: read by the page, so this one covers nothing",
        ].join("\n"),
      ),
      false,
    );
    assert.deepEqual(faults.map((fault) => fault.replace(/ \(.*?:\d+\)/, "")).sort(), [
      "GET /api/status /counts/*/spare is read by no page",
      "GET /api/status /lenient/never is read by no page",
      "GET /api/status /rows/*/size is read by no page",
      "GET /api/status /written is read by no page",
      "unread_exempt.txt:4: GET /api/status /title is exempt but nothing there is unread",
    ]);
    assert.match(faults.find((f) => f.includes("/written")), /\(Status\.written, .*view\.ts:\d+\)/);
    assert.throws(() => readExemptions("GET /api/status no place"), /write "METHOD \/route \/place: why"/);
  } finally {
    rmSync(ui, { recursive: true, force: true });
  }
});

test("a key a reply carries that the route's type does not declare is named by its place, and an exemption for keys is judged with every test file's replies", () => {
  const places = (key, data) => [...undeclaredKeys(check.schema, key, data)].sort();
  assert.deepEqual(places("GET /api/captures", [{ id: "a", name: "b", surprise: 1 }]), ["/0/surprise"]);
  // A union's branch that fits the value declares its keys; a map's entries are its own.
  assert.deepEqual(places("GET /api/metrics", { idle: true, measure: null, ov: [{ id: "fps", value: "1", level: "green", odd: 2 }], novel: {} }), [
    "/novel",
    "/ov/0/odd",
  ]);
  check.undeclared.clear();
  check.check(record("GET", "/api/captures", [{ id: "a", surprise: 1 }, { id: "b", surprise: 2 }]));
  assert.deepEqual([...check.undeclared.get("GET /api/captures")], ["/*/surprise"]);
  const rows = () => readExemptions("GET /api/captures / keys: a test of the check\nGET /api/guide /gone: no longer sent");
  assert.deepEqual(unreadFaults([], check.undeclared, rows(), false), []);
  assert.deepEqual(unreadFaults([], check.undeclared, rows(), true), ["unread_exempt.txt:2: GET /api/guide /gone is exempt but nothing there is unread"]);
  assert.deepEqual(unreadFaults([], new Map(), rows(), true).length, 2);
  check.undeclared.set("GET /api/guide", new Set(["/novel"]));
  assert.ok(unreadFaults([], check.undeclared, rows(), false).includes("GET /api/guide /novel is sent but no page type declares it"));
  // An exemption of keys alone leaves an unread member under it named.
  const member = { read: false, leaf: true, name: "CaptureSummary.events", file: "ui/x.ts", line: 1, places: [{ key: "GET /api/captures", place: "/*/events" }] };
  assert.deepEqual(unreadFaults([member], new Map(), rows(), false), ["GET /api/captures /*/events (CaptureSummary.events, ui/x.ts:1) is read by no page"]);
});

test("every member of the page's reply types is read by a page or exempt with its reason", () => {
  const faults = unreadFaults(pageMembers(), new Map(), readExemptions(), false);
  assert.deepEqual(faults, []);
});

// A page of its own that compares a reply's words in each way the page's code does, and a table of
// its own that translates some of them.
test("a word the page compares a reply's value with is named when the English reply would change it", () => {
  const ui = mkdtempSync(path.join(tmpdir(), "vq-codes-"));
  try {
    writeFileSync(path.join(ui, "tsconfig.json"), JSON.stringify({ compilerOptions: { strict: true, noEmit: true, jsx: "preserve" }, include: ["."] }));
    mkdirSync(path.join(ui, "shared"));
    writeFileSync(
      path.join(ui, "view.ts"),
      `export interface Row { size?: string; kept?: string; both?: string; tier?: string; name?: string }
export interface View { rows?: Row[]; filter?: string; mood?: string; verdict?: string; src?: string; shown?: string; tag?: string; pick?: string; note?: string }
`,
    );
    writeFileSync(path.join(ui, "words.ts"), `export const labels: Record<string, string> = { grande: "Big" };\nexport const sizes = ["chico"];\n`);
    writeFileSync(path.join(ui, "shared/replies.ts"), `import type { View } from "../view";\nexport interface Replies { "GET /api/view": View }\n`);
    writeFileSync(
      path.join(ui, "page.tsx"),
      `import type { Row, View } from "./view";
import { labels, sizes } from "./words";
declare const h: unknown;
const english: Record<string, string> = { Alegre: "Cheerful" };
function Badge({ word }: { word?: string }) { return word === "chico"; }
function Tag(props: { word?: string }) { return props.word === "grande"; }
const moods: Record<string, number> = { alegre: 1, triste: 2 };
const big = (size: unknown) => size === "grande";
const tiers = new Set(["Gama alta"]);
export function read(view: View, row: Row) {
  const { kept } = row;
  return [
    big(row.size),
    kept === "chico",
    row.both === "Alto" || row.both === "High",
    tiers.has(row.tier ?? ""),
    moods[view.mood ?? ""],
    row.name === "zzz",
    <select value={view.filter}><option value="all">x</option><option value="chico">y</option></select>,
    (() => { switch (view.verdict) { case "alegre": return 1; default: return 0; } })(),
    labels[view.src ?? ""],
    sizes.includes(row.size ?? ""),
    <Badge word={view.shown} />,
    <Tag word={view.tag} />,
    <select value={typeof view.pick === "string" ? view.pick : ""}><option value="grande">z</option></select>,
    english[view.note ?? ""] ?? view.note,
  ];
}
`,
    );
    const table = {
      exact: new Map([["grande", "large"], ["chico", "small"], ["Alto", "High"], ["Gama alta", "High end"], ["Alegre", "Cheerful"]]),
      skipKeys: new Set(),
      codeKeys: new Set(["kept", "tier"]),
    };
    const faults = translatedCodes(pageProgram(ui), table).map((fault) => fault.replace(/ \(.*?\) is/, " is").replace(/ at \S+page.tsx:\d+/, ""));
    assert.deepEqual(faults.sort(), [
      'GET /api/view /filter is compared with "chico", but the English reply carries "small" there: the translation must keep "filter" as a code',
      'GET /api/view /mood is compared with "alegre", but the English reply carries "cheerful" there: the translation must keep "mood" as a code',
      'GET /api/view /pick is compared with "grande", but the English reply carries "large" there: the translation must keep "pick" as a code',
      'GET /api/view /rows/*/size is compared with "chico", but the English reply carries "small" there: the translation must keep "size" as a code',
      'GET /api/view /rows/*/size is compared with "grande", but the English reply carries "large" there: the translation must keep "size" as a code',
      'GET /api/view /rows/*/tier is compared with "Gama alta", but the English reply carries "High end" there: the translation must keep "tier" as a code',
      'GET /api/view /shown is compared with "chico", but the English reply carries "small" there: the translation must keep "shown" as a code',
      'GET /api/view /src is compared with "grande", but the English reply carries "large" there: the translation must keep "src" as a code',
      'GET /api/view /tag is compared with "grande", but the English reply carries "large" there: the translation must keep "tag" as a code',
      'GET /api/view /verdict is compared with "alegre", but the English reply carries "cheerful" there: the translation must keep "verdict" as a code',
    ]);
  } finally {
    rmSync(ui, { recursive: true, force: true });
  }
});

test("the translation table is read from the fragments of the libraries' folders and the program's", () => {
  const top = mkdtempSync(path.join(tmpdir(), "vq-table-"));
  try {
    const fragment = (folder, table) => {
      mkdirSync(path.join(top, folder), { recursive: true });
      writeFileSync(path.join(top, folder, "i18n_en.json"), JSON.stringify(table));
    };
    fragment("libs/core", { entries: [["Alto", "High"]], code_keys: ["lvl"] });
    fragment("src/matches", { entries: [["Bajo", "Low"]], skip_keys: ["id"] });
    const table = translationTable(top);
    assert.deepEqual(
      [["msg", "Alto"], ["msg", "Bajo"], ["lvl", "alto"], ["id", "Bajo"]].map(([key, word]) => englishOf(table, key, word)),
      ["High", "Low", "alto", "Bajo"],
    );
  } finally {
    rmSync(top, { recursive: true, force: true });
  }
});

test("every word the page compares a reply's value with reaches an English page as it is", () => {
  assert.deepEqual(translatedCodes(undefined, translationTable()), []);
});
