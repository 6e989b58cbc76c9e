// What a kill must never break, read from a test PC: the state files of the data folder, the change
// history, the saved captures, and the part of the PC the program changes (registry values and the
// stand-ins' stores), so that a PC after "undo everything" can be compared with the PC before.
import { execFile } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { gunzipSync } from "node:zlib";

const run = promisify(execFile);

// Why the text is not one whole JSON value as the program writes it, or null.
function jsonFault(bytes) {
  if (bytes.length === 0) return "empty";
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return "starts with a byte-order mark";
  try {
    JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
    return null;
  } catch (error) {
    return error.message;
  }
}

function filesBelow(folder) {
  if (!existsSync(folder)) return [];
  const found = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) found.push(...filesBelow(full));
    else if (entry.isFile()) found.push(full);
  }
  return found;
}

// Every .json state file of the data folder (the capture folder and the update folder included)
// that does not hold one whole JSON value. Staging files (.tmp) are what a kill may leave; they are
// never read, so they are not state.
export function brokenStateFiles(dataFolder) {
  const broken = [];
  for (const file of filesBelow(dataFolder)) {
    if (!file.endsWith(".json")) continue;
    const fault = jsonFault(readFileSync(file));
    if (fault) broken.push(`${path.relative(dataFolder, file)}: ${fault}`);
  }
  return broken;
}

// What is wrong with the change history: the point ids must rise one after another's order, and
// `next` must lie beyond all of them, or a new point would take an old one's id.
export function historyFaults(dataFolder) {
  const file = path.join(dataFolder, "historial_cambios.json");
  if (!existsSync(file)) return [];
  let document;
  try {
    document = JSON.parse(readFileSync(file, "utf8"));
  } catch {
    return []; // brokenStateFiles reports it
  }
  const faults = [];
  if (!Array.isArray(document.events)) return ["historial_cambios.json has no list of events"];
  let last = 0;
  for (const event of document.events) {
    if (!Number.isInteger(event.id) || event.id <= last) faults.push(`point id ${event.id} after ${last}`);
    if (!Array.isArray(event.items)) faults.push(`point ${event.id} has no items`);
    last = Number.isInteger(event.id) ? Math.max(last, event.id) : last;
  }
  if (!Number.isInteger(document.next) || document.next <= last) faults.push(`next ${document.next} is not beyond ${last}`);
  return faults;
}

// The saved captures that do not unzip into one JSON object, by file name.
export function brokenCaptures(dataFolder) {
  const folder = path.join(dataFolder, "capturas");
  const broken = [];
  for (const file of filesBelow(folder)) {
    if (!file.endsWith(".json.gz")) continue;
    try {
      const capture = JSON.parse(gunzipSync(readFileSync(file)).toString("utf8"));
      if (!capture || typeof capture !== "object" || Array.isArray(capture)) throw new Error("not an object");
    } catch (error) {
      broken.push(`${path.basename(file)}: ${error.message}`);
    }
  }
  return broken;
}

export function captureIds(dataFolder) {
  const folder = path.join(dataFolder, "capturas");
  if (!existsSync(folder)) return [];
  return readdirSync(folder)
    .filter((name) => name.endsWith(".json.gz"))
    .map((name) => name.slice(0, -".json.gz".length))
    .sort();
}

// The values of a reg export, "key\name" → data, continuation lines joined. Key time stamps and the
// order of the file do not count.
function regValues(text) {
  const values = new Map();
  let key = "";
  let pending = "";
  for (const raw of text.split(/\r?\n/)) {
    const line = pending + raw;
    if (line.endsWith("\\")) {
      pending = line.slice(0, -1).trimEnd();
      continue;
    }
    pending = "";
    if (line.startsWith("[")) {
      key = line.slice(1, line.lastIndexOf("]"));
      values.set(`${key}\\`, "(key)");
    } else if (line.startsWith('"') || line.startsWith("@")) {
      const at = line.startsWith("@") ? 1 : line.indexOf('"=', 1) + 1;
      if (at > 0) values.set(`${key}\\${line.slice(0, at)}`, line.slice(at + 1));
    }
  }
  return values;
}

// The parts of the registry the program's changes reach.
const HIVES = ["HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE\\SOFTWARE", "HKEY_LOCAL_MACHINE\\SYSTEM"];

// Keys that Wine itself or the running programs rewrite, whatever the program does.
const NOISE = [
  /^HKEY_CURRENT_USER\\Software\\Wine\\/i,
  /\\Explorer\\(RecentDocs|UserAssist|ComDlg32|SessionInfo)/i,
  /^HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\(Control\\(DeviceClasses|Session Manager\\Environment)|Enum)\\/i,
  /\\Services\\[^\\]+\\(Security|Enum)\\/i,
  /\\Software\\Microsoft\\Windows NT\\CurrentVersion\\(Perflib|Fonts)/i,
];

// A failure of the test machinery, not of the program: said apart from the program's findings.
export class HarnessError extends Error {}

// Wine's reg now and then exits non-zero on a machine under load, with nothing wrong in the registry.
const EXPORT_TRIES = 3;
const EXPORT_PAUSE_MS = 2000;

async function exportHive(pc, hive, file) {
  let last;
  for (let attempt = 1; attempt <= EXPORT_TRIES; ++attempt) {
    try {
      await run("wine", ["reg", "export", hive, `Z:${file.replaceAll("/", "\\")}`, "/y"], {
        env: pc.env,
        maxBuffer: 1 << 26,
      });
      return;
    } catch (error) {
      last = error;
      if (attempt < EXPORT_TRIES) await new Promise((resolve) => setTimeout(resolve, EXPORT_PAUSE_MS));
    }
  }
  const said = `${last.stderr ?? ""}${last.stdout ?? ""}`.trim().split("\n")[0];
  throw new HarnessError(`wine reg export ${hive} failed ${EXPORT_TRIES} times (exit ${last.code})${said ? `: ${said}` : ""}`);
}

// The PC as the program's changes reach it: registry values and the stand-ins' stores (their call
// logs apart), "where" → content.
export async function pcSnapshot(pc) {
  const snapshot = new Map();
  const folder = mkdtempSync(path.join(tmpdir(), "vq-kills-"));
  try {
    for (const hive of HIVES) {
      const file = path.join(folder, "export.reg");
      await exportHive(pc, hive, file);
      const bytes = readFileSync(file);
      const text = bytes[0] === 0xff && bytes[1] === 0xfe ? bytes.subarray(2).toString("utf16le") : bytes.toString("utf8");
      for (const [where, value] of regValues(text)) {
        if (!NOISE.some((pattern) => pattern.test(where))) snapshot.set(where, value);
      }
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  const stores = path.join(pc.prefix, "drive_c/ProgramData/VQStandIns");
  for (const file of filesBelow(stores)) {
    const name = path.relative(stores, file);
    // A staging file a stand-in ended part way left behind is not its store.
    if (/log|calls|\.new$/i.test(path.basename(name)) || statSync(file).size > 1 << 20) continue;
    // Line by line, so that a difference names the line: a service, a task, a plan's value.
    for (const line of readFileSync(file, "utf8").split(/\r?\n/)) {
      if (line.trim()) snapshot.set(`stand-in ${name}: ${line.trim()}`, "(line)");
    }
  }
  return snapshot;
}

// What differs between two snapshots, one line each, with the values before and after.
export function snapshotDifferences(before, after) {
  const lines = [];
  for (const [where, value] of before) {
    if (!after.has(where)) lines.push(value === "(line)" ? `${where} is gone` : `${where}: ${value} is gone`);
    else if (after.get(where) !== value) lines.push(`${where}: ${value} became ${after.get(where)}`);
  }
  for (const [where, value] of after) {
    // A key the changes made may stay behind empty; a value may not.
    if (before.has(where) || value === "(key)") continue;
    lines.push(value === "(line)" ? `${where} is new` : `${where}: ${value} is new`);
  }
  return lines;
}
