import assert from "node:assert/strict";
import { test } from "node:test";
import { lang } from "../shared/lang";
import { framesText, recordingDetail } from "./record_reading";

test("a recording's frames read in the singular for one, in either language", () => {
  assert.equal(framesText(1), "1 cuadro");
  assert.equal(framesText(0), "0 cuadros");
  assert.equal(recordingDetail(5, 30, 1), "0:05 de 0:30 · 1 cuadro");
  assert.equal(recordingDetail(65, 0, 3900), "1:05 · 3900 cuadros · hasta que la detengas");
  lang.value = "en";
  assert.equal(recordingDetail(5, 30, 1), "0:05 of 0:30 · 1 frame");
  assert.equal(recordingDetail(65, undefined, 2), "1:05 · 2 frames · until you stop it");
  lang.value = "es";
});
