// The game-mode panel's texts in English, keyed by their Spanish text.
export const gameModeWords: Record<string, string> = {
  "Modo juego": "Game mode",
  "Abierta ahora": "Open now",
  "Activo ahora: el juego recibe su turno con más precisión.": "On now: the game gets its turn more precisely.",
  Actualizar: "Refresh",
  "Al abrir el juego, las apps en segundo plano dejan sitio y vuelven a la normalidad al cerrarlo.":
    "When the game opens, background apps make room for it, and go back to normal when it closes.",
  "App que no se toca": "App that is never touched",
  "Apps mientras juegas": "Apps while you play",
  "Añade aquí una app que quieras frenar o cerrar mientras juegas.":
    "Add an app here that you want slowed down or closed while you play.",
  "Añadir app": "Add app",
  Añadir: "Add",
  "Bajar prioridad": "Lower priority",
  "Cerrar al jugar": "Close while playing",
  Cuándo: "When",
  "Da al juego turnos más precisos; vuelve a su valor al cerrarlo.":
    "Gives the game more precise turns; goes back to its value when it closes.",
  "Ejecutable de la app": "The app's executable",
  "El modo juego está apagado: las demás apps siguen igual mientras juegas.":
    "Game mode is off: other apps stay as they are while you play.",
  "El programa no respondió. Pulsa Actualizar para intentarlo otra vez.":
    "The program did not answer. Press Refresh to try again.",
  "El programa no respondió. Vuelve a intentarlo en unos segundos.":
    "The program did not answer. Try again in a few seconds.",
  "Estas apps nunca se frenan ni se cierran.": "These apps are never slowed down or closed.",
  "Estás jugando y ninguna app en segundo plano necesitaba frenarse.":
    "You are playing and no background app needed slowing down.",
  "Estás jugando: {0} apps en segundo plano van frenadas para dejarle sitio al juego.":
    "You are playing: {0} background apps are slowed down to make room for the game.",
  "Estás jugando: una app en segundo plano va frenada para dejarle sitio al juego.":
    "You are playing: one background app is slowed down to make room for the game.",
  Exclusiones: "Exclusions",
  "Frenadas ahora": "Slowed down now",
  "Frenar las apps en segundo plano mientras juegas": "Slow down background apps while you play",
  "Leyendo el modo juego…": "Reading game mode…",
  "Leyendo las apps…": "Reading the apps…",
  "Liberar la memoria de las apps frenadas": "Free the memory of slowed-down apps",
  "Limpiando…": "Clearing…",
  "Limpiar ahora": "Clear now",
  "Limpiar la memoria en espera": "Clear the standby memory",
  "Limpiezas en esta sesión: {0} ({1} MB liberados)": "Clears this session: {0} ({1} MB freed)",
  "Los avisos de Windows no salen encima del juego; vuelven al cerrarlo.":
    "Windows notifications do not pop up over the game; they come back when it closes.",
  "Menos prioridad y, si el procesador los tiene, núcleos de eficiencia. Todo vuelve al cerrar el juego.":
    "Lower priority and, when the processor has them, efficiency cores. Everything goes back when the game closes.",
  "Ninguna app se cierra si no lo marcas. Las que cierres se abren de nuevo al terminar la partida.":
    "No app is closed unless you tick it. The ones you close open again when the match ends.",
  "No se pudo leer el modo juego": "Game mode could not be read",
  "No se pudo leer la lista de apps": "The app list could not be read",
  "Núcleos de eficiencia": "Efficiency cores",
  "Quitar {0}": "Remove {0}",
  Quitar: "Remove",
  "Reloj de Windows a 0,5 ms mientras juegas": "Windows timer at 0.5 ms while you play",
  "Rendimiento en vivo": "Live boost",
  "Silenciar notificaciones mientras juegas": "Silence notifications while you play",
  "Solo cuando queda poca memoria libre y Windows guarda mucha en espera.":
    "Only when little memory is free and Windows holds a lot on standby.",
  "Una vez al frenarlas; la recuperan si la necesitan.":
    "Once when they are slowed down; they take it back if they need it.",
  "Van en los núcleos de eficiencia del procesador.": "They run on the processor's efficiency cores.",
  "por ejemplo discord.exe": "for example discord.exe",
  "por ejemplo miapp.exe": "for example myapp.exe",
  "Apps prescindibles mientras juegas": "Apps you can do without while playing",
  "Apps que acompañan al juego": "Apps that go with the game",
  "Controles y drivers: no se tocan": "Controllers and drivers: never touched",
  "Menos prioridad y núcleos de eficiencia": "Lower priority and efficiency cores",
  "No se toca": "Left alone",
  "Se cierra al jugar": "Closed while playing",
  "Solo menos prioridad": "Lower priority only",
  "Solo núcleos de eficiencia": "Efficiency cores only",
  "Tus apps": "Your apps",
  "Ninguna app conocida está abierta ahora.": "No known app is open now.",
  "Ver solo las abiertas y las que se cierran": "Show only the open ones and those that close",
  "Ver todas las apps conocidas ({0})": "Show every known app ({0})",
  "Al empezar la partida": "When the match starts",
  "Al empezar y cada 15 min": "When it starts and every 15 min",
  "Al empezar y cada 45 min": "When it starts and every 45 min",
  "Transmite y graba: pasa a los núcleos de eficiencia sin perder prioridad.":
    "Streams and records: moves to the efficiency cores and keeps its priority.",
  "Transmisión en directo: núcleos de eficiencia, misma prioridad.": "Live streaming: efficiency cores, same priority.",
  "Voz y chat: sigue funcionando con menos prioridad.": "Voice and chat: keeps working at lower priority.",
  "Voz: sigue funcionando con menos prioridad.": "Voice: keeps working at lower priority.",
  "Música de fondo: suena igual con menos prioridad.": "Background music: sounds the same at lower priority.",
  "Cambia la ruta de red del juego: no se toca.": "Changes the game's network route: left alone.",
  "Sincroniza archivos y usa disco y red durante la partida.":
    "Syncs files and uses disk and network during the match.",
  "Sincroniza fotos y archivos en segundo plano.": "Syncs photos and files in the background.",
  "Busca actualizaciones y sincroniza en segundo plano.": "Looks for updates and syncs in the background.",
  "Reuniones y chat de trabajo: mantiene la red y la CPU ocupadas.":
    "Work meetings and chat: keeps network and CPU busy.",
  "Descarga y actualiza juegos mientras juegas a otro.": "Downloads and updates games while you play another.",
  "Refleja el teléfono y sus avisos en la PC.": "Mirrors the phone and its notifications on the PC.",
  "Noticias y tiempo que se actualizan solos.": "News and weather that update by themselves.",
  "Perfiles del ratón y el teclado: no se toca.": "Mouse and keyboard profiles: left alone.",
  "Perfiles de periféricos: no se toca.": "Peripheral profiles: left alone.",
  "Hace funcionar el mando: no se toca.": "Makes the controller work: left alone.",
  "Controla el ventilador y el reloj de la GPU: no se toca.": "Controls the GPU fan and clock: left alone.",
  "Lanza juegos y su overlay: no se toca.": "Launches games and their overlay: left alone.",
  "Qué haría con las apps abiertas ahora": "What it would do with the apps open now",
  "No se pudo leer la lista de apps. Vuelve a abrir esto en unos segundos.":
    "The list of apps could not be read. Open this again in a few seconds.",
  "Leyendo las apps abiertas…": "Reading the open apps…",
  "Ninguna app abierta ahora es de las que el modo juego frena.": "No app open now is one that game mode slows down.",
  frenada: "slowed down",
};
