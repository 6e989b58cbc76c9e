// The history panel's words in English.
export const historyWords: Record<string, string> = {
  Corrección: "Fix",
  Optimizar: "Optimize",
  "Windows ligero": "Lightweight Windows",
  Otro: "Other",
  "Cambio sin nombre": "Unnamed change",
  "1 cambio": "1 change",
  "{0} cambios": "{0} changes",
  "Archivo del juego": "Game file",
  "Estado actual": "Current state",
  Activo: "Active",
  "Deshecho el {0}": "Undone on {0}",
  Deshecho: "Undone",
  "Deshecho en parte el {0}": "Partly undone on {0}",
  "Deshecho en parte": "Partly undone",
  "Volver a este punto": "Go back to this point",
  "y {0} más": "and {0} more",
  "No se pudo leer el historial de cambios.": "The change history could not be read.",
  "Leyendo el historial…": "Reading the history…",
  "Aún no hay cambios": "No changes yet",
  "Cada corrección que apliques queda aquí como un punto, con lo que cambió. Desde aquí puedes volver a cualquier punto o deshacer todo cuando quieras.":
    "Every fix you apply is kept here as a point, with what it changed. From here you can go back to any point or undo everything whenever you like.",
  "No hay cambios activos": "No active changes",
  "1 punto de cambios activo": "1 active change point",
  "{0} puntos de cambios activos": "{0} active change points",
  "Deshacer todo": "Undo everything",
  "El juego está abierto: su archivo de configuración se queda como está; se restauran los demás valores que quedan de antes del primer cambio.":
    "The game is open: its settings file stays as it is; the other values left from before the first change are restored.",
  "Se deshacen todos los puntos activos y se restauran los valores que había antes del primer cambio, salvo el archivo de configuración del juego, que está abierto.":
    "All active points are undone and the values from before the first change are restored, except the game's settings file, since the game is open.",
  "No hay puntos activos; el archivo de configuración del juego se restaura con el juego cerrado":
    "No active points; the game's settings file is restored once the game is closed",
  "Volver a un punto deshace los cambios hechos después de él, del más nuevo al más viejo.":
    "Going back to a point undoes the changes made after it, newest first.",
  "El juego está abierto: los puntos que cambiaron su archivo de configuración, y los anteriores a ellos, solo se pueden deshacer con el juego cerrado.":
    "The game is open: the points that changed its settings file, and the ones before them, can only be undone with the game closed.",
  "No hay puntos activos, pero quedan valores por restaurar": "No active points, but some values are left to restore",
  "Deshaciendo los cambios…": "Undoing the changes…",
  "Lo que no se pudo restaurar": "What could not be restored",
  "¿Deshacer todos los cambios?": "Undo every change?",
  "¿Volver a este punto?": "Go back to this point?",
  "Se restauran los valores que quedan de antes del primer cambio.":
    "The values left from before the first change are restored.",
  "Se deshacen todos los puntos activos y se restauran los valores que había antes del primer cambio.":
    "Every active point is undone and the values from before the first change are put back.",
  "Se deshace 1 punto más nuevo que «{0}».": "1 point newer than “{0}” is undone.",
  "El juego está abierto: el punto que cambió su archivo de configuración se queda hasta que lo cierres.":
    "The game is open: the point that changed its settings file stays until you close it.",
  "El juego está abierto: {0} puntos más nuevos que «{1}», desde el que cambió su archivo de configuración, se quedan hasta que lo cierres.":
    "The game is open: {0} points newer than “{1}”, from the one that changed its settings file on, stay until you close it.",
  "Cierra el juego para volver a este punto.": "Close the game to go back to this point.",
  "El historial está cambiando ahora": "The history is changing right now",
  "Se está guardando un cambio en el historial. Deshacer se activa cuando termine.":
    "A change is being saved to the history. Undo becomes available when it ends.",
  "El juego está abierto: se deshace solo 1 punto, el más nuevo que el que cambió su archivo de configuración.":
    "The game is open: only 1 point is undone, the one newer than the point that changed its settings file.",
  "El juego está abierto: se deshacen solo {0} puntos, los más nuevos que el que cambió su archivo de configuración.":
    "The game is open: only {0} points are undone, the ones newer than the point that changed its settings file.",
  "Se deshacen {0} puntos más nuevos que «{1}».": "{0} points newer than “{1}” are undone.",
  Historial: "History",
};
