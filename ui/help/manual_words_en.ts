// The manual panel's texts in English, keyed by their Spanish text.
export const manualEnglish: Record<string, string> = {
  "Abriendo el manual…": "Opening the manual…",
  Contenido: "Contents",
  Donar: "Donate",
  "Escribir al autor": "Write to the author",
  Manual: "Manual",
  "Manual de usuario": "User manual",
  "No se pudo abrir el manual": "The manual could not be opened",
  "Versión imprimible": "Printable version",
  "Versión {0} · {1}": "Version {0} · {1}",
  "VQ Control imprime el manual con el navegador; puede tardar hasta un minuto.":
    "VQ Control prints the manual with the browser; this can take up to a minute.",
  "VQ Control no respondió. Vuelve a intentarlo en unos segundos.":
    "VQ Control did not answer. Try again in a few seconds.",
  "Web del autor": "Author's website",
};
