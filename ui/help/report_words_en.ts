// The report panel's texts in English, keyed by their Spanish text.
export const reportEnglish: Record<string, string> = {
  "Creando el PDF…": "Creating the PDF…",
  "Guardar PDF en Descargas": "Save PDF to Downloads",
  "PDF guardado en Descargas": "PDF saved to Downloads",
  "No se pudo crear el PDF.": "The PDF could not be created.",
  "Abrir la versión imprimible": "Open the printable version",
  "Reporte técnico": "Technical report",
  "Una hoja para soporte con tu equipo, su configuración, lo que VQ Control cambió y tus últimas partidas. Se crea en esta PC y no se envía a ningún sitio.":
    "One sheet for support with your PC, its settings, what VQ Control changed and your latest matches. It is made on this PC and sent nowhere.",
  "Ver reporte": "View report",
  "VQ Control reúne el estado del equipo y lo imprime; puede tardar hasta un minuto.":
    "VQ Control gathers the PC's state and prints it; this can take up to a minute.",
};
