import assert from "node:assert/strict";
import { test } from "node:test";
import { withoutOpeningPromise } from "./pdf_offer";

test("an offered printable page is not promised to open, in either language", () => {
  for (const [reply, offered] of [
    ["Edge no pudo crear el PDF; se abrirá la versión imprimible.", "Edge no pudo crear el PDF."],
    ["Edge couldn't create the PDF; opening printable view.", "Edge couldn't create the PDF."],
    [
      "No se encontró Microsoft Edge para generar el PDF directo; abriendo vista imprimible.",
      "No se encontró Microsoft Edge para generar el PDF directo.",
    ],
    [
      "Microsoft Edge wasn't found to create the PDF directly; opening printable view.",
      "Microsoft Edge wasn't found to create the PDF directly.",
    ],
    ["Ya se están creando otros PDF; se abrirá la versión imprimible.", "Ya se están creando otros PDF."],
    ["VQ Control is finishing other long tasks; opening printable view.", "VQ Control is finishing other long tasks."],
    // Replies that promise nothing stay as they are, a detail after a colon included.
    ["Edge no pudo crear el PDF.", "Edge no pudo crear el PDF."],
    ["No se pudo crear el PDF: tiempo agotado (90 s)", "No se pudo crear el PDF: tiempo agotado (90 s)"],
    ["No se pudo crear el PDF: opening printable view", "No se pudo crear el PDF: opening printable view"],
  ]) {
    assert.equal(withoutOpeningPromise(reply), offered, reply);
  }
});
