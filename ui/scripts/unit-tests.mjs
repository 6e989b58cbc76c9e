// The page's unit tests: each *.test.ts is bundled for Node (Node 20 runs no TypeScript) into
// build/ui-tests and run with node's own test runner.
import { spawnSync } from "node:child_process";
import { readdirSync, rmSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";

const ui = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const out = path.resolve(ui, "../build/ui-tests");
// Every folder of the page's sources, each section's and the shared ones.
const folders = readdirSync(ui, { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !["node_modules", "img", "scripts", "screenshots"].includes(entry.name))
  .map((entry) => entry.name);
const tests = folders.flatMap((folder) =>
  readdirSync(path.join(ui, folder))
    .filter((name) => name.endsWith(".test.ts") || name.endsWith(".test.tsx"))
    .map((name) => path.join(ui, folder, name)),
);
rmSync(out, { recursive: true, force: true });
await build({
  entryPoints: tests,
  outdir: out,
  outbase: ui,
  bundle: true,
  platform: "node",
  format: "esm",
  outExtension: { ".js": ".mjs" },
  jsx: "automatic",
  jsxImportSource: "preact",
  logLevel: "warning",
});
const files = tests.map((file) => path.join(out, path.relative(ui, file)).replace(/\.tsx?$/, ".mjs"));
const run = spawnSync(process.execPath, ["--test", ...files], { stdio: "inherit" });
process.exit(run.status ?? 1);
