// The English texts of the optimization plan, its result and the render-thread card.
export const planWords: Record<string, string> = {
  " y ": " and ",
  "Optimizar PC": "Optimize PC",
  "El plan sale de la revisión de tu PC: revísala primero y aquí verás qué cambiar.":
    "The plan comes from the check of your PC: check it first and you will see here what to change.",
  "Incluir en la optimización": "Include in the optimization",
  "No se pudo preparar el plan": "The plan could not be prepared",
  "Preparando el plan de optimización…": "Preparing the optimization plan…",
  "{0} cambios del plan de optimización": "{0} changes of the optimization plan",
  "1 cambio del plan de optimizaci\u00f3n": "1 change of the optimization plan",
  "No queda nada automático por cambiar: esta PC ya está optimizada.":
    "Nothing automatic is left to change: this PC is already optimized.",
  "No queda nada automático por cambiar en el juego ni en el driver.":
    "Nothing automatic is left to change in the game or the driver.",
  "No se pudo leer el estado de Windows, así que este plan no incluye los pasos de Windows ligero. Vuelve a abrir Optimizar PC en un rato para leerlo de nuevo.":
    "Windows could not be read, so this plan leaves out the Lightweight Windows steps. Open Optimize PC again in a while to read it again.",
  "Esta optimización haría {0} cambios. Revisa cada uno: desmarca lo que no quieras.":
    "This optimization would make {0} changes. Review each one: untick what you don't want.",
  "Esta optimizaci\u00f3n har\u00eda 1 cambio. Rev\u00edsalo: desm\u00e1rcalo si no lo quieres.":
    "This optimization would make 1 change. Review it: untick it if you don't want it.",
  "Ya en orden: {0} del juego · {1} del driver · {2} de Windows · {3} de red.":
    "Already in order: {0} game · {1} driver · {2} Windows · {3} network.",
  "Juego abierto": "Game open",
  "Cierra el juego para optimizar: con el juego abierto VQ Control no cambia nada.":
    "Close the game to optimize: while the game is open VQ Control changes nothing.",
  "Mantener la generación de fotogramas": "Keep frame generation",
  "Correcciones automáticas": "Automatic fixes",
  "Pide reiniciar": "Needs a restart",
  "Ajustes del juego": "Game settings",
  "En {0}. Antes se guarda una copia del archivo.": "In {0}. A copy of the file is kept first.",
  "Se apagan; se pueden volver a encender en Windows ligero o desde el historial.":
    "They are turned off; they can be turned back on in Lightweight Windows or from the history.",
  "A mano": "By hand",
  "VQ Control no puede cambiar esto por ti; cada uno tiene su guía en Revisión de la PC.":
    "VQ Control can't change these for you; each has its guide in PC check.",
  "Al pulsar «Optimizar» aceptas los términos de uso del {0}. Todo queda en el historial como un solo punto y se puede deshacer de una vez.":
    "By pressing «Optimize» you accept the terms of use of {0}. Everything goes into the history as one point and can be undone at once.",
  "{0} cambios elegidos": "{0} changes chosen",
  "1 cambio elegido": "1 change chosen",
  "Optimizando…": "Optimizing…",
  "Cada cambio se guarda en el historial.": "Every change is kept in the history.",
  "Revisando la PC de nuevo…": "Checking the PC again…",
  Resultado: "Result",
  Hecho: "Done",
  "Con errores": "With errors",
  "Reinicia la PC": "Restart the PC",
  "Algunos cambios toman efecto después de reiniciar Windows.": "Some changes take effect after Windows restarts.",
  "No se pudo": "Failed",
  "Hilos de render del juego": "The game's render threads",
  "Hilos de render": "Render threads",
  "VQ Control no tiene un valor que recomendar para este archivo.":
    "VQ Control has no value to recommend for this file.",
  "El archivo del juego no tiene un número de hilos válido; la optimización escribirá {0}.":
    "The game's file has no valid thread count; the optimization will write {0}.",
  "El juego usa {0} hilos; la optimización escribirá {1}.":
    "The game uses {0} threads; the optimization will write {1}.",
  "El juego ya usa {0} hilos, el valor elegido.": "The game already uses {0} threads, the chosen value.",
  "El juego ya usa 1 hilo, el valor elegido.": "The game already uses 1 thread, the chosen value.",
  "El juego usa 1 hilo; la optimización escribirá {0}.": "The game uses 1 thread; the optimization will write {0}.",
  Valor: "Value",
  Automático: "Automatic",
  "Automático ({0}, recomendado)": "Automatic ({0}, recommended)",
  "Escribir solo este ajuste": "Write only this setting",
};
