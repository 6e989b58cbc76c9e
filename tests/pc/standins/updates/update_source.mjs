// The program's update source, on loopback: it serves version.json and the packages it names, and can
// cut a download short. Beside it, what a release needs: a signing key pair, the package of the
// installed build under a newer version, and small packages that are broken on purpose.
//   node update_source.mjs PORT FOLDER   serves FOLDER's version.json and packages on PORT
// As a module: startUpdateSource(port) and the functions below.
import { execFile } from "node:child_process";
import { createHash, createPrivateKey, sign } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../../..");
const signRelease = path.join(root, "release/sign-release");

// Serves `files` (name → bytes) under "/"; `cut` names files whose transfer stops halfway, with the
// full length announced. Every request's path is kept in `requests`.
export async function startUpdateSource(port) {
  const files = new Map();
  const cut = new Set();
  const requests = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname.slice(1));
    requests.push({ name, userAgent: request.headers["user-agent"] ?? "" });
    const body = files.get(name);
    if (!body) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("no encontrado");
      return;
    }
    const type = name.endsWith(".json") ? "application/json" : "application/zip";
    response.writeHead(200, { "Content-Type": type, "Content-Length": body.length });
    if (!cut.has(name)) {
      response.end(body);
      return;
    }
    response.write(body.subarray(0, Math.floor(body.length / 2)), () => response.socket.destroy());
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  return {
    url: (name) => `http://127.0.0.1:${port}/${name}`,
    requests,
    serve(name, bytes, { cutShort = false } = {}) {
      files.set(name, Buffer.from(bytes));
      if (cutShort) cut.add(name);
      else cut.delete(name);
    },
    forget(name) {
      files.delete(name);
      cut.delete(name);
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// A fresh Ed25519 key pair in `folder`: the private key's file and the public key as the program's key
// file holds it (64 hexadecimal digits and a line feed).
export async function makeSigningKey(folder) {
  const { stdout } = await run(signRelease, ["keygen", folder]);
  return { privateKey: path.join(folder, "clave_privada.pem"), publicKeyText: `${stdout.trim()}\n` };
}

// Signs `packageFile` (named VQControl_v<version>.zip) for download from `url`: the version.json
// document, as release/sign-release writes it beside the package.
export async function signPackage(privateKey, packageFile, url, notes = "") {
  let notesFile = "";
  if (notes) {
    notesFile = `${packageFile}.md`;
    writeFileSync(notesFile, notes);
  }
  await run(signRelease, ["sign", privateKey, packageFile, url, ...(notesFile ? [notesFile] : [])]);
  return JSON.parse(readFileSync(path.join(path.dirname(packageFile), "version.json"), "utf8"));
}

// The bytes the signature covers: keys sorted at every depth, no blanks, text as it is (what
// release/sign-release signs, for the plain texts and whole numbers a test manifest holds).
function canonical(value) {
  if (Array.isArray(value)) return `[${value.map(canonical).join(",")}]`;
  if (value && typeof value === "object") {
    const keys = Object.keys(value).sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
    return `{${keys.map((key) => `${JSON.stringify(key)}:${canonical(value[key])}`).join(",")}}`;
  }
  return JSON.stringify(value);
}

// A version.json for `manifest` as it stands, for what release/sign-release does not write (notes
// that come as HTML, say), signed with the private key's file.
export function signManifest(privateKey, manifest) {
  const key = createPrivateKey(readFileSync(privateKey));
  return { manifest, sig: sign(null, Buffer.from(canonical(manifest)), key).toString("hex") };
}

// The published fields of a package file.
export function packageFacts(file) {
  const bytes = readFileSync(file);
  return { size: bytes.length, sha256: createHash("sha256").update(bytes).digest("hex") };
}

// The next version of `version` with the same number of characters, so that it can stand in for the
// old one inside the program: 2.3.107 gives 2.3.108.
export function nextVersion(version) {
  const parts = version.split(".");
  parts[parts.length - 1] = String(Number(parts.at(-1)) + 1);
  const next = parts.join(".");
  if (next.length !== version.length) throw new Error(`${version} has no next version of the same length`);
  return next;
}

function replaceAll(buffer, from, to) {
  let count = 0;
  for (let at = buffer.indexOf(from); at !== -1; at = buffer.indexOf(from, at + to.length)) {
    to.copy(buffer, at);
    count += 1;
  }
  return count;
}

// The package of the installed build (release/make-package), made into version `next`: unpacked into
// `folder`, its program's version texts changed and packed again as VQControl_v<next>.zip there.
export async function newerPackage(folder, version, next) {
  const { stderr } = await run(path.join(root, "release/make-package"));
  const made = stderr.match(/make-package: (\S+\.zip)/)?.[1];
  if (!made) throw new Error(`release/make-package made no package: ${stderr}`);
  const stage = path.join(folder, "stage");
  rmSync(stage, { recursive: true, force: true });
  mkdirSync(stage, { recursive: true });
  await run("unzip", ["-q", made, "-d", stage]);
  const exe = path.join(stage, "VQControl", "vqcontrol.exe");
  const program = readFileSync(exe);
  const changed =
    replaceAll(program, Buffer.from(version, "latin1"), Buffer.from(next, "latin1")) +
    replaceAll(program, Buffer.from(version, "utf16le"), Buffer.from(next, "utf16le"));
  if (changed === 0) throw new Error(`vqcontrol.exe holds no "${version}"`);
  writeFileSync(exe, program);
  const packageFile = path.join(folder, `VQControl_v${next}.zip`);
  rmSync(packageFile, { force: true });
  await run("zip", ["-qrX", packageFile, "VQControl"], { cwd: stage });
  rmSync(stage, { recursive: true, force: true });
  return packageFile;
}

// A small package with the given entries (name → text), written by Python's zipfile without
// compression, so that a byte of a file's content can be changed afterwards.
export async function craftedPackage(packageFile, entries) {
  const script = [
    "import json, sys, zipfile",
    "entries = json.loads(sys.argv[2])",
    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:",
    "    for name, text in entries.items():",
    "        z.writestr(zipfile.ZipInfo(name), text.encode('utf-8'))",
  ].join("\n");
  rmSync(packageFile, { force: true });
  await run("python3", ["-c", script, packageFile, JSON.stringify(entries)]);
  return packageFile;
}

// Changes the first occurrence of `text` in the file's bytes to `replacement` (the same length).
export function damageFile(file, text, replacement) {
  const bytes = readFileSync(file);
  if (replaceAll(bytes, Buffer.from(text), Buffer.from(replacement)) === 0) throw new Error(`${file} holds no "${text}"`);
  writeFileSync(file, bytes);
}

// Serves a folder's files as they are: version.json and the packages beside it (for ./dev run).
async function main(port, folder) {
  const source = await startUpdateSource(Number(port));
  for (const name of readdirSync(folder)) source.serve(name, readFileSync(path.join(folder, name)));
  console.log(`update source: ${source.url("version.json")}`);
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const [port, folder] = process.argv.slice(2);
  if (!port || !folder) {
    console.error("usage: node update_source.mjs PORT FOLDER");
    process.exit(2);
  }
  await main(port, folder);
}
