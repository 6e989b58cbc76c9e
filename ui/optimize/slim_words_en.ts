// The English texts of Windows ligero, restore points and shader caches.
export const slimEnglish: Record<string, string> = {
  "Windows ligero": "Lightweight Windows",
  Recomendado: "Recommended",
  Máximo: "Maximum",
  "Restaurar todo": "Restore all",
  Restaurar: "Restore",
  Aplicar: "Apply",
  "Apaga solo lo seguro: telemetría, anuncios, actualizadores y apps que no hacen falta al encender.":
    "Turns off only what is safe: telemetry, ads, updaters and apps not needed at start-up.",
  "También lo moderado, salvo lo que marcaste como usado.": "Also the moderate items, except what you marked as used.",
  "Vuelve a dejar todo como estaba antes de que VQ lo cambiara.":
    "Puts everything back as it was before VQ changed it.",
  "Aplicando {0}…": "Applying {0}…",
  "Aplicando el cambio…": "Applying the change…",
  "No se pudo leer Windows ligero": "Lightweight Windows could not be read",
  "VQ Control no respondió. Vuelve a abrir esta sección en un momento.":
    "VQ Control did not answer. Open this section again in a moment.",
  "Leyendo los servicios, tareas y apps de Windows…": "Reading Windows' services, tasks and apps…",
  "Cierra y vuelve a abrir esta sección para leerlo de nuevo.": "Close and open this section again to read it again.",
  "Se pueden apagar {0} cosas de Windows sin perder nada que uses.":
    "{0} things in Windows can be turned off without losing anything you use.",
  "Se puede apagar 1 cosa de Windows sin perder nada que uses.":
    "1 thing in Windows can be turned off without losing anything you use.",
  "No se pudieron leer los servicios ni las tareas programadas de Windows, así que no se sabe cuáles siguen encendidos.":
    "Windows' services and scheduled tasks could not be read, so it is not known which are still on.",
  "Leer de nuevo": "Read again",
  "Lo seguro ya está apagado: Windows no hace trabajo que no necesitas.":
    "What is safe is already off: Windows does no work you do not need.",
  "{0} de {1} elementos están apagados ahora. Todo se puede restaurar.":
    "{0} of {1} items are off now. Everything can be restored.",
  "1 de {0} elementos est\u00e1 apagado ahora. Todo se puede restaurar.":
    "1 of {0} items is off now. Everything can be restored.",
  "Los servicios pueden tardar unos segundos en detenerse.": "Services can take a few seconds to stop.",
  "Se cambiarán {0} elementos.": "{0} items will be changed.",
  "Se cambiar\u00e1 1 elemento.": "1 item will be changed.",
  "Limpiando…": "Cleaning…",
  "Lo que esté en uso se queda.": "What is in use stays.",
  "Limpieza de disco": "Disk clean-up",
  "¿Qué usas de Windows?": "What do you use in Windows?",
  "Lo que marques se queda encendido y los botones de un clic no lo tocan.":
    "What you mark stays on, and the one-click buttons leave it alone.",
  Seguro: "Safe",
  Moderado: "Moderate",
  Necesario: "Needed",
  Revisar: "Review",
  Informativo: "Information",
  "Lo usas": "You use it",
  "Cambiado por VQ": "Changed by VQ",
  "En ejecución": "Running",
  Encendido: "On",
  Apagado: "Off",
  "Servicios, tareas y apps": "Services, tasks and apps",
  "Buscar (nombre o servicio)": "Search (name or service)",
  "Nada coincide con la búsqueda": "Nothing matches the search",
  "No hay elementos en esta PC": "There are no items on this PC",
  "Prueba con otra palabra, como «telemetría» o «Xbox».": "Try another word, such as “telemetry” or “Xbox”.",
  "{0} de {1} apagados": "{0} of {1} off",
  "Mientras juegas": "While you play",
  "En pausa ahora: {0}. Vuelven al cerrar el juego.": "Paused now: {0}. They come back when the game closes.",
  "Pausar servicios mientras juegas": "Pause services while you play",
  "Actualizaciones, indexado y telemetría se detienen al abrir el juego y vuelven al cerrarlo.":
    "Updates, indexing and telemetry stop when the game opens and come back when it closes.",
  "Cerrar apps mientras juegas": "Close apps while you play",
  "Se vuelven a abrir al cerrar el juego.": "They open again when the game closes.",
  "Modo agresivo": "Aggressive mode",
  "Solo actúa con «Cerrar apps mientras juegas» activado.": "Works only with “Close apps while you play” on.",
  "Cierra todo lo que no sea crítico de Windows, el juego, la Suite VQ ni esté en tus Exclusiones.":
    "Closes everything that is not critical to Windows, the game, the VQ Suite or in your exclusions.",
  "Servicios que se pausan ({0})": "Services that are paused ({0})",
  "ya deshabilitado": "already disabled",
  "Se liberarán unos {0} MB": "About {0} MB will be freed",
  Limpiar: "Clean",
  "Los archivos elegidos se borran para siempre. Lo que esté en uso se queda.":
    "The chosen files are deleted for good. What is in use stays.",
  "Punto de restauración": "Restore point",
  "Buscando el último punto de restauración…": "Looking for the latest restore point…",
  "No se pudo leer el punto de restauración.": "The restore point could not be read.",
  Reciente: "Recent",
  Antiguo: "Old",
  "El último es del {0} ({1}).": "The latest is from {0} ({1}).",
  "Sin datos": "Unknown",
  "Windows no dijo qué puntos de restauración tiene esta PC ({0}).":
    "Windows did not say which restore points this PC has ({0}).",
  "Esta PC no tiene puntos de restauración. Crea uno antes de optimizar.":
    "This PC has no restore points. Create one before optimizing.",
  "Creando el punto de restauración…": "Creating the restore point…",
  "Tarda de 20 segundos a un par de minutos.": "It takes from 20 seconds to a couple of minutes.",
  "Crear punto de restauración": "Create a restore point",
  "Caché de sombreadores": "Shader cache",
  "Midiendo las cachés…": "Measuring the caches…",
  "No se pudieron medir las cachés de sombreadores.": "The shader caches could not be measured.",
  "No hay cachés de sombreadores en esta PC.": "There are no shader caches on this PC.",
  "Límpiala solo tras actualizar el driver o si un juego da tirones raros: se reconstruye al jugar.":
    "Clean it only after a driver update or when a game stutters oddly: it is rebuilt as you play.",
  "En total {0} MB": "{0} MB in all",
  "Limpiar caché": "Clean the cache",
  "Cierra el juego antes de limpiar la caché de sombreadores.": "Close the game before cleaning the shader cache.",
  "Limpiando la caché de sombreadores…": "Cleaning the shader cache…",
  "La primera partida puede ir peor mientras el juego y el driver la reconstruyen.":
    "The first match may run worse while the game and the driver rebuild it.",
  "Tareas programadas": "Scheduled tasks",
};
