// English for Inicio's summary.
export const homeEnglish: Record<string, string> = {
  "1 % bajos {0}": "1 % lows {0}",
  "Abriendo…": "Opening…",
  "Ajustes del juego que se revisan y optimizan": "Game settings that are checked and optimized",
  "Aún no has optimizado esta PC.": "You have not optimized this PC yet.",
  "Bienvenido a VQ Control": "Welcome to VQ Control",
  "Borrar el historial": "Clear the history",
  "Cierra el juego antes: con él abierto no se cambia nada.": "Close the game first: nothing is changed while it runs.",
  "Cómo fue": "How it went",
  "El procesador pone el techo": "The processor sets the ceiling",
  "Empieza por revisar tu PC: VQ Control mira Windows, la tarjeta gráfica, la red y la configuración del juego, y te da una puntuación con lo primero que conviene cambiar.":
    "Start by checking your PC: VQ Control looks at Windows, the graphics card, the network and the game's settings, and gives you a score with what is worth changing first.",
  Entendido: "Got it",
  "Esta versión de VQ Control todavía no puede reaplicarlos: usa Optimizar.":
    "This version of VQ Control cannot re-apply them yet: use Optimize.",
  "FPS que debería dar tu PC": "FPS your PC should reach",
  "Falta Secure Boot o TPM 2.0: el anticheat de VQ los exige y el juego no inicia sin ellos. Se activan en la BIOS; la guía está en Optimizar.":
    "Secure Boot or TPM 2.0 is missing: VQ's anti-cheat requires them and the game does not start without them. They are turned on in the BIOS; the guide is in Optimize.",
  Jugar: "Play",
  "La puntuación se pone al día cuando termine.": "The score catches up when it ends.",
  "La revisión solo lee: no cambia nada sin que lo pidas.": "The check only reads: nothing is changed unless you ask.",
  "La tarjeta gráfica pone el techo": "The graphics card sets the ceiling",
  "Lanzar VQ": "Launch VQ",
  "Leyendo el resumen de tu PC…": "Reading your PC's summary…",
  "Lo normal con tu hardware": "Normal for your hardware",
  "Lo primero que conviene cambiar": "What is worth changing first",
  "Lo que solo puedes cambiar tú": "What only you can change",
  "Lo último que jugaste": "What you played last",
  "No hay sesiones de juego guardadas.": "No play sessions kept.",
  "No queda nada urgente": "Nothing urgent left",
  "No se encontró el archivo de ajustes del juego: abre el juego una vez y vuelve.":
    "The game's settings file was not found: open the game once and come back.",
  "No se pudo cerrar el aviso.": "The notice could not be closed.",
  "No se pudo elegir ese juego.": "That game could not be chosen.",
  "No se pudo leer el resumen de tu PC.": "Your PC's summary could not be read.",
  Obligatorio: "Required",
  "Optimizado por última vez el {0}": "Last optimized on {0}",
  "Optimizar PC": "Optimize PC",
  "Optimizar PC también lo cambia.": "Optimize PC changes it too.",
  "Para ver cómo corre el juego, ábrelo y mira En vivo; para guardar un tramo, graba una captura.":
    "To see how the game runs, open it and watch Live; to keep a stretch, record a capture.",
  "Placa base": "Motherboard",
  "Puntuación de tu PC para competir": "Your PC's score for competing",
  "Reaplicando…": "Re-applying…",
  "Reaplicar ajustes": "Re-apply settings",
  "Reinicia la PC para que todo tome efecto.": "Restart the PC for everything to take effect.",
  "Se abre con tu lanzador.": "It opens with your launcher.",
  "Sin estimación: VQ Control no reconoce el procesador o la tarjeta gráfica, o no sabe la resolución del juego.":
    "No estimate: VQ Control does not recognize the processor or the graphics card, or does not know the game's resolution.",
  "Solo se borra el registro; no toca capturas ni ajustes.":
    "Only the record is deleted; captures and settings are not touched.",
  "Todo lo que VQ Control puede arreglar está en orden. Revisa de nuevo tras un parche o un driver nuevo.":
    "Everything VQ Control can fix is in order. Check again after a patch or a new driver.",
  "VQ Control lo está midiendo. Mira cómo corre en En vivo.": "VQ Control is measuring it. See how it runs in Live.",
  "VQ Control no respondió. Si sigue así, ciérralo y vuelve a abrirlo.":
    "VQ Control did not answer. If it stays so, close it and open it again.",
  "VQ está abierto": "VQ is open",
  "Ver cada pieza de tu equipo": "See each part of your PC",
  "Ver en vivo": "Watch live",
  "Ver la revisión": "See the check",
  "Ver la revisión completa": "See the whole check",
  "Ver las {0}": "See all {0}",
  "Ver menos": "See fewer",
  "Volver a aplicar los ajustes que cambiaron desde la última optimización":
    "Apply again the settings that changed since the last optimization",
  "a {0}": "at {0}",
  "ping {0} ms": "ping {0} ms",
  recomendado: "recommended",
  "{0} FPS": "{0} FPS",
  "{0} cosas que solo puedes cambiar tú": "{0} things only you can change",
  "1 cosa que solo puedes cambiar tú": "1 thing only you can change",
  "Cada uno con lo que encontró la revisión y lo que puedes hacer.":
    "Each with what the check found and what you can do.",
  "{0} de 100": "{0} of 100",
  "{0} de {1} ajustes en orden": "{0} of {1} settings in order",
  "{0} ignorados a tu medida": "{0} ignored by your choice",
  "1 ignorado a tu medida": "1 ignored by your choice",
  "{0} min": "{0} min",
  "{0} · guardado el {1}": "{0} · saved on {1}",
  "¿Borrar todo el historial de sesiones?": "Delete the whole session history?",
  "¿Borrar esta sesión de juego?": "Delete this play session?",
  "Desde la última vez cambiaron": "Changed since last time",
  "Se están comprobando de nuevo los ajustes de la última optimización: al terminar el análisis verás aquí si alguno cambió.":
    "The settings of the last optimization are being checked again: when the analysis ends you will see here whether any changed.",
  "Nada: los ajustes de la última optimización siguen en su sitio.":
    "Nothing: the settings of the last optimization are still in place.",
  "Nada que vigilar todavía: aún no has optimizado esta PC.": "Nothing to watch yet: you have not optimized this PC.",
  "Un ajuste que quedó bien en la última optimización ya no lo está":
    "One setting that was right after the last optimization is not any more",
  "{0} ajustes que quedaron bien en la última optimización ya no lo están":
    "{0} settings that were right after the last optimization are not any more",
  "; suele pasar tras un parche del juego o un driver nuevo:":
    "; it usually happens after a game patch or a new driver:",
  "Se calcula cuando termine la revisión.": "It is worked out when the check ends.",
};
