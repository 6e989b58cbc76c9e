// English for the window's frame, the terms dialog, Ayuda's program panel and the overlay's stream sources.
export const frameEnglish: Record<string, string> = {
  "Salir de VQ Control": "Quit VQ Control",
  "¿Salir de VQ Control?": "Quit VQ Control?",
  Salir: "Quit",
  "Se cierra del todo, también el icono de la bandeja y el overlay, y deja de medir el juego.":
    "It closes completely, the tray icon and the overlay too, and stops measuring the game.",
  "Se cierra del todo, también el overlay, y deja de medir el juego.":
    "It closes completely, the overlay too, and stops measuring the game.",
  "Se cierra del todo, también el icono de la bandeja, y deja de medir el juego.":
    "It closes completely, the tray icon too, and stops measuring the game.",
  "Se cierra del todo y deja de medir el juego.": "It closes completely and stops measuring the game.",
  "La grabación en curso se guarda antes de cerrar.": "The recording in progress is saved before it closes.",
  "La grabación que espera para empezar se cancela.": "The recording waiting to start is cancelled.",
  "Lo que se cambia solo mientras juegas vuelve a como estaba: el reloj de Windows, las afinidades del streaming, las apps frenadas o cerradas, las notificaciones silenciadas y los servicios en pausa. Lo demás que cambiaste en Optimizar se queda como está.":
    "What is changed only while you play goes back as it was: the Windows timer, the streaming affinities, the slowed-down or closed apps, the silenced notifications and the paused services. Everything else you changed in Optimize stays as it is.",
  "VQ Control se cerró": "VQ Control has closed",
  "Puedes cerrar esta ventana. Para volver, abre VQ Control desde su acceso directo.":
    "You can close this window. To come back, open VQ Control from its shortcut.",
  Programa: "Program",
  "No se pudo volver a leer si VQ Control se abre con Windows: el interruptor muestra lo último leído.":
    "Could not read again whether VQ Control opens with Windows: the switch shows what was last read.",
  "Versión {0}": "Version {0}",
  "Leyendo si VQ Control se abre con Windows…": "Reading whether VQ Control opens with Windows…",
  "No se pudo leer si VQ Control se abre con Windows.": "Could not read whether VQ Control opens with Windows.",
  "Abrir VQ Control al iniciar Windows": "Open VQ Control when Windows starts",
  "Activando el inicio con Windows…": "Turning on start with Windows…",
  "Quitando el inicio con Windows…": "Turning off start with Windows…",
  "Se queda en la bandeja del sistema, sin ventana, unos segundos después de iniciar sesión.":
    "It waits in the system tray, without a window, a few seconds after you sign in.",
  "Se abre sin ventana unos segundos después de iniciar sesión.":
    "It opens without a window a few seconds after you sign in.",
  "Para cerrar VQ Control del todo, usa «Salir de VQ Control» abajo a la izquierda o el menú del icono de la bandeja.":
    "To close VQ Control completely, use «Quit VQ Control» at the bottom left or the tray icon's menu.",
  "Para cerrar VQ Control del todo, usa «Salir de VQ Control» abajo a la izquierda.":
    "To close VQ Control completely, use «Quit VQ Control» at the bottom left.",
  "No se pudo abrir la ventana del overlay.": "The overlay window could not be opened.",
  "Dirección copiada.": "Address copied.",
  "No se pudo copiar: selecciónala y cópiala a mano.": "It could not be copied: select it and copy it by hand.",
  "Para tu stream": "For your stream",
  "En OBS, añade una fuente de navegador con una de estas direcciones:":
    "In OBS, add a browser source with one of these addresses:",
  "Los datos en texto, con fondo transparente": "The readings as text, on a transparent background",
  "El overlay tal como se pinta sobre el juego": "The overlay as it is painted over the game",
  "Para capturarla como ventana.": "To capture it as a window.",
  Copiar: "Copy",
  "Abrir en una ventana": "Open in a window",
  "VQ Control guarda cada cambio en el historial y puede deshacerlo. No cambia nada con el juego abierto.":
    "VQ Control keeps every change in the history and can undo it. It changes nothing while the game is open.",
  "La limpieza borra los archivos elegidos para siempre: no queda en el historial y no se puede deshacer. Se hace también con el juego abierto; lo que esté en uso se queda.":
    "The clean-up deletes the chosen files for good: it is not kept in the history and cannot be undone. It also runs with the game open; what is in use stays.",
  "Solo se envía esa combinación de teclas a la NVIDIA App: no queda en el historial. Para volver atrás, envíala otra vez.":
    "Only that key combination is sent to the NVIDIA App: it is not kept in the history. To go back, send it again.",
  "Al aceptar confirmas los términos de uso del {0}.": "By accepting you confirm the terms of use of {0}.",
};
