// The page's types against the program's real replies. The schemas are made at test time from the
// page's own TypeScript (ui/shared/replies.ts maps each route and method to its type), so the types
// stay the one source; every reply recorded by the end-to-end tests (lib/replies.mjs) is held against
// its route's schema. A failure names the route, the path in the reply and the page's file.
//   node tests/e2e/contract/check.mjs [REPLIES.jsonl...]   (all of build/e2e/replies without any)
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import Ajv from "ajv";
import { createGenerator } from "ts-json-schema-generator";
import ts from "typescript";
import { translatedCodes } from "./codes.mjs";
import { apiCall, exemptFile, pageMembers, pageProgram, readExemptions, undeclaredKeys, unreadFaults } from "./unread.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
const ui = path.join(root, "ui");
const table = path.join(ui, "shared/replies.ts");
const repliesDir = path.join(root, "build/e2e/replies");

// Replies the page's client (ui/shared/api.ts) takes as a refusal and never hands to a section.
export function isRefusal(record) {
  const data = record.data;
  if (record.status === 404 || (record.status === 403 && record.method === "POST")) return true;
  if (!data || typeof data !== "object" || Array.isArray(data)) return false;
  if (data.ok === false && (data.pending === true || data.game_running === true)) return true;
  return data.need_accept === true;
}

export function pageSchemas() {
  return createGenerator({
    path: table,
    tsconfig: path.join(ui, "tsconfig.json"),
    type: "Replies",
    expose: "export",
    topRef: true,
    jsDoc: "none",
    // The page reads what it names; the program may send more.
    additionalProperties: true,
    skipTypeCheck: true,
  }).createSchema("Replies");
}

function uiSources(dir = ui, found = []) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name === "node_modules" || entry.name.startsWith(".")) continue;
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) uiSources(full, found);
    else if (/\.(tsx?|html)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name)) found.push(full);
  }
  return found;
}

// Where the page declares each named type, and which files ask for each route.
export class PageSources {
  constructor() {
    this.files = uiSources().map((file) => ({ file: path.relative(root, file), text: readFileSync(file, "utf8") }));
  }
  declaring(name) {
    const declaration = new RegExp(`^export (interface|type) ${name}\\b`, "m");
    return this.files.find(({ text }) => declaration.test(text))?.file;
  }
  asking(route) {
    const literal = new RegExp(`["\`]${route.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}(?=["\`?$])`);
    return this.files.filter(({ file, text }) => !file.endsWith("replies.ts") && literal.test(text)).map((f) => f.file);
  }
  // Every route the page names, from its string literals.
  routes() {
    const routes = new Set();
    for (const { file, text } of this.files) {
      if (file.endsWith("replies.ts")) continue;
      for (const match of text.matchAll(/["`](\/api\/[A-Za-z0-9_/.]+)/g)) routes.add(match[1]);
    }
    return routes;
  }
}

// Each call of the page's API client with a route in its text and a type for the reply: the table's
// type of that route must satisfy it, or a reply the check lets through could still be one that call
// does not expect.
export function callsTheTableDoesNotSatisfy({ program } = pageProgram()) {
  const checker = program.getTypeChecker();
  const tableFile = program.getSourceFile(table);
  const replies = tableFile.statements.find((node) => ts.isInterfaceDeclaration(node) && node.name.text === "Replies");
  const repliesType = checker.getTypeAtLocation(replies.name);
  const keys = new Set(checker.getPropertiesOfType(repliesType).map((property) => property.name));
  const found = [];
  for (const file of program.getSourceFiles()) {
    if (!file.fileName.startsWith(ui) || file.fileName.includes("node_modules") || /\.test\.tsx?$/.test(file.fileName)) continue;
    const visit = (node) => {
      const call = apiCall(node);
      if (call) {
        const key = keyOf(keys, call);
        const wanted = checker.getTypeFromTypeNode(node.typeArguments[0]);
        const property = key && checker.getPropertyOfType(repliesType, key);
        const given = property && checker.getTypeOfSymbolAtLocation(property, replies);
        if (given && !checker.isTypeAssignableTo(given, wanted)) {
          const where = `${path.relative(root, file.fileName)}:${file.getLineAndCharacterOfPosition(node.getStart()).line + 1}`;
          found.push(`${where} reads ${key} as ${checker.typeToString(wanted)}, which the table's ${checker.typeToString(given)} does not satisfy`);
        }
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }
  return found;
}

// The table's key for a reply: the key of the body's action or of a query name it carries, else the
// plain route.
export function keyOf(keys, record) {
  const plain = `${record.method} ${record.path}`;
  const action = record.request?.action;
  if (typeof action === "string" && keys.has(`${plain} action=${action}`)) return `${plain} action=${action}`;
  const names = [...new URLSearchParams(record.query ?? "").keys()];
  return names.map((name) => `${plain}?${name}`).find((key) => keys.has(key)) ?? (keys.has(plain) ? plain : null);
}

// The same place in every entry of a list is one place: /events/3/text reads /events/*/text.
const place = (instancePath) => instancePath.replace(/\/\d+(?=\/|$)/g, "/*") || "/";

function valueAt(data, instancePath) {
  let node = data;
  for (const step of instancePath.split("/").slice(1)) node = node?.[step.replaceAll("~1", "/").replaceAll("~0", "~")];
  return node;
}

function shown(value) {
  const text = JSON.stringify(value) ?? "undefined";
  return text.length > 90 ? `${text.slice(0, 87)}...` : text;
}

// The named type each part of the schemas belongs to, so that a failure can name the page's file that
// declares it (ajv gives the failing part itself, with `verbose`).
function ownersOf(schema) {
  const owners = new Map();
  const walk = (node, name) => {
    if (!node || typeof node !== "object" || owners.has(node)) return;
    owners.set(node, name);
    for (const value of Object.values(node)) walk(value, name);
  };
  for (const [name, definition] of Object.entries(schema.definitions)) {
    if (name !== "Replies") walk(definition, decodeURIComponent(name));
  }
  return owners;
}

// The values an enumeration allows, the first few of a long one.
function known(values) {
  const first = values.slice(0, 6).map(shown).join(", ");
  return values.length > 6 ? `it knows ${values.length}: ${first}…` : first;
}

function kindOf(value) {
  if (value === null) return "null";
  return Array.isArray(value) ? "a list" : typeof value === "object" ? "an object" : typeof value;
}

// A union whose branches are told apart by a fixed member (`{ok: true, ...} | {ok: false, ...}`): the
// errors of a branch whose fixed member differs from the reply's say nothing of it, when another branch
// matches that member.
function withoutOtherBranches(errors) {
  const unions = errors.filter((error) => error.keyword === "anyOf");
  const dropped = new Set();
  for (const union of unions) {
    const branchOf = (error) => {
      if (!error.instancePath.startsWith(union.instancePath) || !error.schemaPath.startsWith(`${union.schemaPath}/`)) return null;
      return error.schemaPath.slice(union.schemaPath.length + 1).split("/")[0];
    };
    const branches = new Map();
    for (const error of errors) {
      const branch = branchOf(error);
      if (branch === null) continue;
      if (!branches.has(branch)) branches.set(branch, []);
      branches.get(branch).push(error);
    }
    const otherKind = (list) =>
      list.some((error) => error.keyword === "const" && error.instancePath.split("/").length === union.instancePath.split("/").length + 1);
    const kept = [...branches.values()].filter((list) => !otherKind(list));
    if (kept.length === 0 || kept.length === branches.size) continue;
    for (const list of branches.values()) if (otherKind(list)) for (const error of list) dropped.add(error);
  }
  return errors.filter((error) => !dropped.has(error));
}

// One line for each place of a reply that fails, with what the page expects there. The branches of a
// union (`string | null`, an object or nothing) each fail on their own; their expectations are joined.
function problems(allErrors, data, owners) {
  const errors = withoutOtherBranches(allErrors);
  const byPlace = new Map();
  for (const error of errors) {
    if (error.keyword === "anyOf" || error.keyword === "not") continue;
    const list = byPlace.get(error.instancePath) ?? [];
    list.push(error);
    byPlace.set(error.instancePath, list);
  }
  const found = [];
  for (const [instancePath, list] of byPlace) {
    const actual = valueAt(data, instancePath);
    const expected = new Set();
    let definition = null;
    for (const error of list) {
      definition ??= owners.get(error.parentSchema) ?? null;
      if (error.keyword === "required")
        found.push({ instancePath, text: `lacks "${error.params.missingProperty}", which the page reads`, definition });
      else if (error.keyword === "enum")
        found.push({
          instancePath,
          text: `is ${shown(actual)}, a value the page does not handle (${known(error.params.allowedValues)})`,
          definition: owners.get(error.parentSchema) ?? null,
        });
      else if (error.keyword === "type") expected.add([error.params.type].flat().join(" or "));
      else if (error.keyword === "const") expected.add(shown(error.params.allowedValue));
      else found.push({ instancePath, text: `${error.message}, got ${shown(actual)}`, definition });
    }
    // A value of a kind one branch takes, failing inside: the other branches' kinds say nothing.
    const inside = errors.some(
      (error) =>
        error.instancePath.startsWith(`${instancePath}/`) ||
        (error.keyword === "required" && error.instancePath === instancePath),
    );
    if (expected.size && !(inside && actual !== null && typeof actual === "object"))
      found.push({ instancePath, text: `is ${kindOf(actual)} where the page expects ${[...expected].join(" or ")}, got ${shown(actual)}`, definition });
  }
  return found;
}

// Routes whose reply the page never reads as JSON: a download, the overlay's picture, and the log the
// page writes its errors to.
const notRead = new Set(["/api/capture.csv", "/api/overlay/frame", "/api/clientlog"]);

// Test files whose program reads state files damaged on purpose: what those files hold is served as
// found, as the program reads a player's damaged file, and that test holds the program to answering
// without a server error. The page's types describe what the program itself writes.
const damagedOnPurpose = new Set(["damaged_state.test"]);

export class ContractCheck {
  constructor(schema = pageSchemas(), sources = new PageSources()) {
    this.schema = schema;
    this.sources = sources;
    this.keys = new Set(Object.keys(schema.definitions.Replies.properties));
    const ajv = new Ajv({ allErrors: true, strict: false, verbose: true });
    this.owners = ownersOf(schema);
    ajv.addSchema(schema, "replies");
    this.validators = new Map();
    for (const key of this.keys) {
      const pointer = `replies#/definitions/Replies/properties/${encodeURIComponent(key.replaceAll("/", "~1"))}`;
      this.validators.set(key, ajv.getSchema(pointer));
    }
    this.failures = new Map();
    // The places of each route's replies that its type does not declare.
    this.undeclared = new Map();
    this.checked = 0;
    this.met = new Set();
  }

  fail(key, where, problem, record, name) {
    const id = `${key} ${where} ${problem.replace(/, got .*|^is [^,]*, a value/, "")}`;
    const known = this.failures.get(id);
    if (known) {
      known.count += 1;
      return;
    }
    const route = key.split(" ")[1].split("?")[0];
    const declared = name ? this.sources.declaring(name) : null;
    this.failures.set(id, {
      key,
      where,
      problem,
      count: 1,
      first: `${record.file} (${record.from}${record.lang ? `, ${record.lang}` : ""})`,
      files: [...new Set([...this.sources.asking(route), declared].filter(Boolean))],
      type: name,
    });
  }

  check(record) {
    if (isRefusal(record) || damagedOnPurpose.has(record.file) || notRead.has(record.path)) return;
    const key = keyOf(this.keys, record);
    if (!key) {
      // The page asked for a route its table does not name; the harness may ask for others.
      if (record.from === "page") this.fail(`${record.method} ${record.path}`, "/", "has no type in ui/shared/replies.ts", record);
      return;
    }
    // The harness also sends what the page never would; only its answers that succeeded count.
    if (record.from === "test" && (record.status < 200 || record.status > 299)) return;
    this.checked += 1;
    this.met.add(key);
    const undeclared = undeclaredKeys(this.schema, key, record.data);
    if (undeclared.size) {
      if (!this.undeclared.has(key)) this.undeclared.set(key, new Set());
      for (const where of undeclared) this.undeclared.get(key).add(place(where));
    }
    const validate = this.validators.get(key);
    if (validate(record.data)) return;
    for (const problem of problems(validate.errors, record.data, this.owners)) {
      this.fail(key, place(problem.instancePath), problem.text, record, problem.definition);
    }
  }

  // Members typed `unknown` (or `any`) in a reply: a schema that says nothing.
  untyped() {
    const found = [];
    const walk = (node, where) => {
      if (!node || typeof node !== "object") return;
      if (Object.keys(node).length === 0) found.push(where);
      for (const [key, value] of Object.entries(node)) {
        if (key === "properties" || key === "definitions") {
          for (const [member, schema] of Object.entries(value)) walk(schema, `${where}.${member}`);
        } else if (Array.isArray(value)) value.forEach((item) => walk(item, where));
        else if (key === "items" || key === "additionalProperties") walk(value, `${where}[]`);
      }
    };
    for (const [name, definition] of Object.entries(this.schema.definitions)) walk(definition, name);
    return found.map((where) => where.replace(/^Replies\./, ""));
  }

  // Routes the page names that the table lacks, and those the table names that the page never asks for.
  unmapped() {
    const mapped = new Set([...this.keys].map((key) => key.split(" ")[1].split("?")[0]));
    const missing = [...this.sources.routes()].filter((route) => !mapped.has(route) && !notRead.has(route));
    const unused = [...mapped].filter((route) => this.sources.asking(route).length === 0);
    return { missing, unused };
  }

  report() {
    const lines = [];
    for (const failure of this.failures.values()) {
      lines.push(
        `${failure.key} ${failure.where} ${failure.problem}` +
          `\n    page: ${failure.files.join(", ") || "?"}${failure.type ? ` (type ${failure.type})` : ""}` +
          `; ${failure.count} repl${failure.count === 1 ? "y" : "ies"}, first in ${failure.first}`,
      );
    }
    return lines;
  }
}

// How much a reply holds: the number of its members, all the way down.
function size(value) {
  if (!value || typeof value !== "object") return 1;
  return Object.values(value).reduce((sum, member) => sum + size(member), 1);
}

// The fullest live snapshot the program served while the stand-in game ran: the overlay's unit tests
// hold its items' paths against it (tests/overlay/data/live_snapshot.json is a copy of it).
export function fullestSnapshot(records) {
  let best = null;
  for (const record of records) {
    if (record.path !== "/api/metrics" || record.status !== 200 || record.lang === "en" || !record.data?.game?.running) continue;
    if (!best || size(record.data) > size(best.data)) best = record;
  }
  return best;
}

export function readRecords(files) {
  const records = [];
  for (const file of files) {
    const name = path.basename(file, ".jsonl");
    for (const line of readFileSync(file, "utf8").split("\n")) {
      if (line) records.push({ ...JSON.parse(line), file: name });
    }
  }
  return records;
}

async function main(given) {
  // `--whole`: the replies are those of every test file.
  const whole = given.includes("--whole");
  const args = given.filter((arg) => arg !== "--whole");
  const files = args.length
    ? args.filter(existsSync)
    : existsSync(repliesDir)
      ? readdirSync(repliesDir)
          .filter((name) => name.endsWith(".jsonl"))
          .map((name) => path.join(repliesDir, name))
      : [];
  const started = Date.now();
  const check = new ContractCheck();
  const records = readRecords(files);
  for (const record of records) check.check(record);
  const snapshot = fullestSnapshot(records);
  if (snapshot) writeFileSync(path.join(root, "build/e2e/live_snapshot.json"), `${JSON.stringify(snapshot.data, null, 1)}\n`);
  const problems = check.report();
  const { missing } = check.unmapped();
  for (const route of missing) problems.push(`${route} is read by ${check.sources.asking(route).join(", ")} but has no type in ui/shared/replies.ts`);
  for (const where of check.untyped()) problems.push(`${where} is typed unknown: say what the program sends`);
  const page = pageProgram();
  problems.push(...callsTheTableDoesNotSatisfy(page));
  // The words the page compares a reply's value with, which an English reply would change.
  problems.push(...translatedCodes(page));
  // What no page reads: the types' members always, the replies' keys from the replies given; an
  // exemption for keys alone is judged only with the replies of every test file.
  const members = pageMembers(page);
  const unread = unreadFaults(members, check.undeclared, readExemptions(), whole);
  const undeclaredCount = [...check.undeclared.values()].reduce((sum, places) => sum + places.size, 0);
  console.error(
    `contract: ${members.filter((m) => !m.read).length} of ${members.length} members of the page's reply types read by no page, ` +
      `${undeclaredCount} places of the replies that no type declares (exemptions in ${path.relative(root, exemptFile)})`,
  );
  problems.push(...unread);
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.error(
    `contract: ${check.checked} replies of ${files.length} test files held against the page's types in ${seconds} s`,
  );
  const unmet = [...check.keys].filter((key) => !check.met.has(key));
  if (unmet.length) console.error(`contract: no reply of these tests to ${unmet.join(", ")}`);
  for (const problem of problems) console.error(`contract: ${problem}`);
  return problems.length ? 1 : 0;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) process.exitCode = await main(process.argv.slice(2));
