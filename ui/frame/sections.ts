import { signal } from "@preact/signals";
import type { IconName } from "../shared/Icon";

export type SectionId = "inicio" | "optimizar" | "envivo" | "analizador" | "ayuda";

export interface Section {
  id: SectionId;
  name: string;
  icon: IconName;
  // The `tab` the section names when it asks for the live snapshot.
  tab: string;
  // How often the section wants the live snapshot while it is shown.
  pollMs: number;
}

// The sections, in the order of the manual's chapters. Inicio opens first; En vivo polls once a second
// for its readings, the others slowly, for the game and rights status alone.
export const sections: readonly Section[] = [
  { id: "inicio", name: "Inicio", icon: "home", tab: "home", pollMs: 15000 },
  { id: "optimizar", name: "Optimizar", icon: "tune", tab: "optimize", pollMs: 15000 },
  { id: "envivo", name: "En vivo", icon: "live", tab: "live", pollMs: 1000 },
  { id: "analizador", name: "Analizador", icon: "chart", tab: "analyzer", pollMs: 15000 },
  { id: "ayuda", name: "Ayuda", icon: "help", tab: "help", pollMs: 15000 },
];

function parseHash(): { id: SectionId; sub: string } {
  const [head = "", ...rest] = location.hash.replace(/^#\/?/, "").split("/");
  const id = sections.find((s) => s.id === head)?.id ?? "inicio";
  return { id, sub: id === head ? rest.join("/") : "" };
}

export const current = signal<SectionId>(parseHash().id);
// What the section shows inside itself, after its name in the address: "capture/<id>" and the like.
export const subpath = signal<string>(parseHash().sub);

window.addEventListener("hashchange", () => {
  const { id, sub } = parseHash();
  current.value = id;
  subpath.value = sub;
});

export function go(id: SectionId, sub = ""): void {
  const hash = `#${id}${sub ? `/${sub}` : ""}`;
  if (location.hash !== hash) location.hash = hash;
  current.value = id;
  subpath.value = sub;
}

export function sectionOf(id: SectionId): Section {
  return sections.find((s) => s.id === id) ?? (sections[0] as Section);
}
