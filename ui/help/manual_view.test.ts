import assert from "node:assert/strict";
import { test } from "node:test";
import { linkTarget, manualAddress, readManual } from "./manual_view";

test("the manual reply is read only where it has the expected shape", () => {
  assert.equal(readManual(null), null);
  assert.equal(readManual({ ok: true, toc: [] }), null);
  const manual = readManual({
    html: '<h2 id="a">A</h2>',
    toc: [
      { id: "a", title: "A & B", sub: [{ id: "a1", title: "<b>" }, { id: 5 }, null] },
      { id: "b", title: "B" },
      "rubbish",
    ],
    version: "2.3.107",
    date: "4 de diciembre de 2026",
    txt: { title: "Manual de usuario" },
    contact: 7,
    donate: "https://example.org/d",
  });
  assert.deepEqual(manual?.contents, [
    { id: "a", title: "A & B", sub: [{ id: "a1", title: "<b>" }] },
    { id: "b", title: "B", sub: [] },
  ]);
  assert.equal(manual?.title, "Manual de usuario");
  assert.equal(manual?.contact, "");
  assert.equal(manual?.site, "");
});

test("links lead to the manual's own anchors, the maker's set addresses, or nowhere of ours", () => {
  const maker = { contact: "autor@example.org", donate: "https://example.org/d", site: "" };
  const cases: [string, ReturnType<typeof linkTarget>][] = [
    ["#version-de-la-bios", { kind: "anchor", id: "version-de-la-bios" }],
    ["mailto:autor@example.org", { kind: "maker", what: "mail" }],
    ["https://example.org/d", { kind: "maker", what: "donate" }],
    // An address the build left empty is never one of the maker's.
    ["", { kind: "other" }],
    ["#", { kind: "other" }],
    ["https://elsewhere.example/", { kind: "other" }],
  ];
  for (const [href, expected] of cases) assert.deepEqual(linkTarget(href, maker), expected, href);
});

test("the printable page is asked for in the page's language", () => {
  assert.equal(manualAddress("en", false), "/manual?lang=en");
  assert.equal(manualAddress("es", true), "/manual?lang=es&print=1");
});
