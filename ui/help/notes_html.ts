// The release notes' HTML as the page shows it. The program writes it from markdown with every text
// escaped, but a note may come as HTML from the update source itself: only the converter's own
// elements are kept, with no attribute but a link's web address, and everything else becomes text.
const kept = new Set([
  "H1",
  "H2",
  "H3",
  "H4",
  "P",
  "UL",
  "OL",
  "LI",
  "STRONG",
  "EM",
  "B",
  "I",
  "CODE",
  "PRE",
  "BLOCKQUOTE",
  "TABLE",
  "THEAD",
  "TBODY",
  "TR",
  "TH",
  "TD",
  "BR",
  "A",
]);

// Elements whose content is not text a player reads.
const dropped = new Set(["SCRIPT", "STYLE", "TEMPLATE", "NOSCRIPT", "IFRAME", "OBJECT", "SVG", "MATH"]);

function copyInto(target: Node, source: Node, document: Document): void {
  for (const child of Array.from(source.childNodes)) {
    if (child.nodeType === Node.TEXT_NODE) {
      target.appendChild(document.createTextNode(child.textContent ?? ""));
      continue;
    }
    if (child.nodeType !== Node.ELEMENT_NODE) continue;
    const element = child as Element;
    if (dropped.has(element.tagName)) continue;
    if (!kept.has(element.tagName)) {
      copyInto(target, element, document);
      continue;
    }
    const copy = document.createElement(element.tagName.toLowerCase());
    if (element.tagName === "A") {
      const href = element.getAttribute("href") ?? "";
      if (/^https?:\/\//i.test(href)) {
        copy.setAttribute("href", href);
        copy.setAttribute("target", "_blank");
        copy.setAttribute("rel", "noopener noreferrer");
      }
    }
    copyInto(copy, element, document);
    target.appendChild(copy);
  }
}

// A fragment holding only the kept elements and the text of the rest.
export function safeNotes(html: string): DocumentFragment {
  const parsed = new DOMParser().parseFromString(html, "text/html");
  const fragment = document.createDocumentFragment();
  copyInto(fragment, parsed.body, document);
  return fragment;
}
