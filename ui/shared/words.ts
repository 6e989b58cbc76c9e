// The page's own words in English, keyed by the Spanish text the page is written in. A text with
// values carries numbered places ("{0}", "{1}") that `t` fills in either language.
import { lang } from "./lang";
import { english } from "./words_en";

export function fill(text: string, values: readonly (string | number)[]): string {
  return text.replace(/\{(\d+)\}/g, (whole, index: string) => {
    const value = values[Number(index)];
    return value === undefined ? whole : String(value);
  });
}

export function t(spanish: string, ...values: (string | number)[]): string {
  const text = lang.value === "en" ? (english[spanish] ?? spanish) : spanish;
  return fill(text, values);
}
