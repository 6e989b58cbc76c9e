// Spanish left in what an English player meets: a text judged with the names of things taken out,
// and every Spanish-looking string of a JSON reply under the program's own key rules.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { root } from "./test_pc.mjs";

// Spanish shows through as its accented letters, ñ, ¿ and ¡, as endings English words do not have,
// and as its common words. The words are ones English does not use on its own.
const spanishMark = /[áéíóúñ¿¡]/i;
const spanishEnding = /\b[a-z]{2,}(idad|idades|ción|ciones|mente)\b/i;
const spanishWords = new RegExp(
  `\\b(${[
    "el los las del la de que por con sin una uno unos para es está son más tu tus su sus se y en al hay ya",
    "aún muy pero cuando desde hasta ahora nada todo todos cada otro otra otros entre sobre también menos",
    "poco mucho puede mejor peor bueno buena malo mala nuevo nueva doble canal canales excelente",
    "juego partida partidas captura capturas cuadros tirones ajustes ajuste servicios hilos núcleos perfil",
    "activado activada desactivado desactivada apagado apagada encendido listo bajo alto medio ninguno",
    "ninguna esperando cargando revisar probar medir guardar borrar abrir cerrar calidad rendimiento",
    "equipo tarjeta procesador memoria prueba hace segundos minutos horas días cambiar aplicar restaurar",
    "desconocido recomendado actual ahorro energía estado archivo carpeta ventana pantalla sube",
  ]
    .join(" ")
    .replaceAll(" ", "|")})\\b`,
  "i",
);

export function looksSpanish(text) {
  return spanishMark.test(text) || spanishEnding.test(text) || spanishWords.test(text);
}

// What stays as it is in English: names of things, not texts of the program. A text is judged with
// these names taken out.
const names = [
  /^Español$/, // the language switch names each language in its own
  // The test PC's Windows names its services in Spanish; a player's Windows names them in its own.
  /Experiencias del usuario y telemetría asociadas|Servicio de informes de errores de Windows/g,
  // The game server's network, as the geolocation service names it.
  /Servidores de Juego/g,
  // Addresses, such as the overlay's for a stream.
  /https?:\/\/\S+/g,
  // The program's own files and folders, as they are called on disk.
  /aceptaciones\.log|data\\capturas|Instalar\.bat/g,
];
export const withoutNames = (text) => names.reduce((rest, pattern) => rest.replace(pattern, ""), text);

// As the program's table has it (its fragments beside the code): values under a skip key are names,
// paths and ids, and a value of a code key made of a-z and "_" is a code the page reads; neither is
// translated.
const skipKeys = new Set();
const codeKeys = new Set();
for (const folder of readdirSync(path.join(root, "src"))) {
  const fragment = path.join(root, "src", folder, "i18n_en.json");
  if (!existsSync(fragment)) continue;
  const table = JSON.parse(readFileSync(fragment, "utf8"));
  for (const key of table.skip_keys ?? []) skipKeys.add(key);
  for (const key of table.code_keys ?? []) codeKeys.add(key);
}

// Every Spanish-looking string of a JSON reply, with where it stands.
export function spanishIn(value, where, found, key = null) {
  if (typeof value === "string") {
    if (codeKeys.has(key) && /^[a-z_]+$/.test(value)) return found;
    if (looksSpanish(withoutNames(value))) found.add(`${where}: ${value}`);
  } else if (Array.isArray(value)) {
    for (const item of value) spanishIn(item, `${where}[]`, found, key);
  } else if (value && typeof value === "object") {
    for (const [name, item] of Object.entries(value)) {
      if (!skipKeys.has(name)) spanishIn(item, `${where}.${name}`, found, name);
    }
  }
  return found;
}

export function assertNoSpanish(found, what) {
  assert.deepEqual([...found], [], `Spanish left in ${what}:\n${[...found].join("\n")}`);
}

// GET and POST of the local API as an English page sends them; each answers its JSON.
export function englishApi(pc, port) {
  const headers = { "x-lang": "en" };
  return {
    async get(pathname) {
      const reply = await pc.fetch(port, pathname, { headers });
      assert.equal(reply.status, 200, `${pathname} answered ${reply.status}`);
      return reply.json();
    },
    async post(pathname, body = {}) {
      const reply = await pc.fetch(port, pathname, {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Token": await pc.token(port), ...headers },
        body: JSON.stringify(body),
      });
      assert.equal(reply.status, 200, `${pathname} answered ${reply.status}`);
      return reply.json();
    },
  };
}
