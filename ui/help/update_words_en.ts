// The update panel's texts in English, keyed by their Spanish text.
export const updateEnglish: Record<string, string> = {
  Actualizaciones: "Updates",
  "Actualizando a {0}": "Updating to {0}",
  "Al día": "Up to date",
  "Aún no se buscó si hay una versión nueva.": "No check for a new version yet.",
  "Buscando actualizaciones…": "Checking for updates…",
  "Buscar actualizaciones": "Check for updates",
  "Buscar actualizaciones al abrir": "Check for updates on start",
  "Descárgala del sitio": "Download it from the site",
  "El juego está abierto: VQ Control volverá sin abrir su ventana.":
    "The game is open: VQ Control will come back without opening its window.",
  "En curso": "In progress",
  "Esta versión no se puede instalar desde la app.": "This version cannot be installed from the app.",
  "Hay una versión nueva: {0}": "A new version is out: {0}",
  "Instalando…": "Installing…",
  "Instalar {0}": "Install {0}",
  "Instalar y reiniciar": "Install and restart",
  "Leyendo el estado de las actualizaciones…": "Reading the update status…",
  "No cierres VQ Control: se cerrará solo y volverá a abrir con la versión nueva.":
    "Do not close VQ Control: it closes by itself and comes back with the new version.",
  "No se pudo instalar {0}: {1}.": "{0} could not be installed: {1}.",
  "No se pudo instalar {0}: {1}. Sigues con {2}.": "{0} could not be installed: {1}. You are still on {2}.",
  "No se pudo leer el estado de las actualizaciones": "The update status could not be read",
  Novedades: "What's new",
  Nunca: "Never",
  "Publicada el {0}": "Released on {0}",
  "Se instaló {0}.": "{0} was installed.",
  "Se instaló {0} (antes {1}).": "{0} was installed (before: {1}).",
  "Sin notas para esta versión.": "No notes for this version.",
  "Tienes la versión más reciente.": "You have the latest version.",
  "Una vez al día, cuando abres VQ Control. Nada se instala sin que lo pidas.":
    "Once a day, when you open VQ Control. Nothing is installed unless you ask.",
  "Versión instalada": "Installed version",
  "Versión nueva": "New version",
  "Última actualización": "Last update",
  "Última búsqueda": "Last check",
  "VQ Control descargará la versión nueva, comprobará su firma y se cerrará unos segundos para instalarla. Tus datos y ajustes se quedan.":
    "VQ Control will download the new version, check its signature and close for a few seconds to install it. Your data and settings stay.",
  "sin detalle": "no detail",
  "¿Instalar {0}?": "Install {0}?",
  "Saltaste la {0}: VQ Control no vuelve a ofrecértela. Si sale una más nueva, aparecerá aquí: VQ Control busca al abrirse, una vez al día.":
    "You skipped {0}: VQ Control will not offer it again. If a newer one comes out, it will show here: VQ Control checks when it opens, once a day.",
  "Saltaste la {0}: VQ Control no vuelve a ofrecértela. Si sale una más nueva, aparecerá aquí cuando pulses «Buscar actualizaciones».":
    "You skipped {0}: VQ Control will not offer it again. If a newer one comes out, it will show here when you press «Check for updates».",
  Saltada: "Skipped",
  "Saltar esta versión": "Skip this version",
  "Ver la {0}": "Show {0}",
};
