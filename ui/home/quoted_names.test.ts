import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { english } from "../shared/words_en";

// The unit tests run from build/ui-tests; the sources are beside the package file.
const ui = path.resolve(process.cwd().endsWith("ui") ? "." : "ui");
const backEnd = path.resolve(ui, "../src");

// A back-end text that names, between «», something the page shows (a button, a panel, a setting)
// must name it in English as the page does, or an English player looks for a button that is not there.
test("a name the back end quotes from the page reads the same in English on both sides", () => {
  const mismatches: string[] = [];
  for (const folder of readdirSync(backEnd)) {
    let rows: [string, string][];
    try {
      rows = JSON.parse(readFileSync(path.join(backEnd, folder, "i18n_en.json"), "utf8")).entries;
    } catch {
      continue;
    }
    for (const [spanish, translated] of rows) {
      for (const [, name] of spanish.matchAll(/«([^»]+)»/g)) {
        const pageName = english[name];
        const quoted = ["«»", "“”", '""'].some(([open, close]) => translated.includes(`${open}${pageName}${close}`));
        if (pageName !== undefined && !quoted)
          mismatches.push(`${folder}: «${name}» is «${pageName}» on the page: ${translated}`);
      }
    }
  }
  assert.deepEqual(mismatches, []);
});
