// What the manual panel reads from the program's manual reply, taken only where it has the expected
// shape, and where a link in the manual leads.
// The manual as GET /api/manual sends it.
export interface ManualReply {
  html: string;
  toc?: { id: string; title: string; sub?: { id: string; title: string }[] }[];
  version?: string;
  date?: string;
  txt?: { title?: string };
  contact?: string;
  donate?: string;
  site?: string;
}

export interface ContentsEntry {
  id: string;
  title: string;
  sub: { id: string; title: string }[];
}

export interface Manual {
  html: string;
  contents: ContentsEntry[];
  version: string;
  date: string;
  title: string;
  contact: string;
  donate: string;
  site: string;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function entry(value: unknown): { id: string; title: string } | null {
  if (!value || typeof value !== "object") return null;
  const { id, title } = value as Record<string, unknown>;
  return typeof id === "string" && typeof title === "string" ? { id, title } : null;
}

export function readManual(reply: unknown): Manual | null {
  if (!reply || typeof reply !== "object") return null;
  const data = reply as Record<string, unknown>;
  if (typeof data.html !== "string") return null;
  const contents: ContentsEntry[] = [];
  for (const item of Array.isArray(data.toc) ? data.toc : []) {
    const head = entry(item);
    if (!head) continue;
    const sub = (item as Record<string, unknown>).sub;
    contents.push({
      ...head,
      sub: (Array.isArray(sub) ? sub : []).map(entry).filter((s): s is { id: string; title: string } => s !== null),
    });
  }
  const words = data.txt && typeof data.txt === "object" ? (data.txt as Record<string, unknown>) : {};
  return {
    html: data.html,
    contents,
    version: text(data.version),
    date: text(data.date),
    title: text(words.title),
    contact: text(data.contact),
    donate: text(data.donate),
    site: text(data.site),
  };
}

// A link of the manual: an anchor of the manual itself, one of the maker's addresses (opened by the
// program in the player's browser), or something else, which the panel leaves alone.
export type LinkTarget = { kind: "anchor"; id: string } | { kind: "maker"; what: string } | { kind: "other" };

export function linkTarget(href: string, manual: Pick<Manual, "contact" | "donate" | "site">): LinkTarget {
  if (href.startsWith("#") && href.length > 1) return { kind: "anchor", id: decodeURIComponent(href.slice(1)) };
  if (manual.contact && href === `mailto:${manual.contact}`) return { kind: "maker", what: "mail" };
  if (manual.donate && href === manual.donate) return { kind: "maker", what: "donate" };
  if (manual.site && href === manual.site) return { kind: "maker", what: "telvano" };
  return { kind: "other" };
}

// The printable page of the manual in a language; `print` opens the print dialog once it loads.
export function manualAddress(language: string, print: boolean): string {
  return `/manual?lang=${language === "en" ? "en" : "es"}${print ? "&print=1" : ""}`;
}
