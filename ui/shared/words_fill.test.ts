import assert from "node:assert/strict";
import { test } from "node:test";
import { lang } from "./lang";
import { fill, t } from "./words";

test("places are filled in either language; an unknown text stays Spanish", () => {
  assert.equal(fill("{1} de {0}", [3, "x"]), "x de 3");
  assert.equal(fill("{2} falta", [1]), "{2} falta");
  lang.value = "en";
  assert.equal(t("{0} cuadros", 120), "120 frames");
  assert.equal(t("Texto sin fila"), "Texto sin fila");
  lang.value = "es";
  assert.equal(t("{0} cuadros", 120), "120 cuadros");
});
