// The page's language: Spanish unless the player chose English. Replies come translated by the
// program itself when a request carries `x-lang: en`; the page's own words come from `words.ts`.
import { signal } from "@preact/signals";

export type Lang = "es" | "en";

const storageKey = "vq-lang";

function savedLang(): Lang {
  try {
    return localStorage.getItem(storageKey) === "en" ? "en" : "es";
  } catch {
    return "es";
  }
}

export const lang = signal<Lang>(savedLang());

export function setLang(next: Lang): void {
  lang.value = next;
  try {
    localStorage.setItem(storageKey, next);
  } catch {
    // A profile without storage keeps the choice for this visit only.
  }
  document.documentElement.lang = next;
}
