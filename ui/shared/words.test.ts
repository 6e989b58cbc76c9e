import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { english } from "./words_en";

// The unit tests run from build/ui-tests; the sources are beside the package file.
const ui = path.resolve(process.cwd().endsWith("ui") ? "." : "ui");

function sources(): string[] {
  const folders = readdirSync(ui, { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && !["node_modules", "img", "scripts", "screenshots"].includes(entry.name))
    .map((entry) => entry.name);
  return folders.flatMap((folder) =>
    readdirSync(path.join(ui, folder))
      .filter((name) => /\.tsx?$/.test(name) && !name.includes(".test."))
      .map((name) => readFileSync(path.join(ui, folder, name), "utf8")),
  );
}

test("every text the page shows through t() has its English row, with the same places", () => {
  const missing: string[] = [];
  const places = (text: string) => [...text.matchAll(/\{\d+\}/g)].map((m) => m[0]).sort();
  for (const source of sources()) {
    for (const match of source.matchAll(/\bt\(\s*"((?:[^"\\]|\\.)*)"/g)) {
      const spanish = JSON.parse(`"${match[1]}"`) as string;
      const row = english[spanish];
      if (row === undefined) missing.push(spanish);
      else assert.deepEqual(places(row), places(spanish), `places of "${spanish}"`);
    }
  }
  assert.deepEqual(missing, []);
});
