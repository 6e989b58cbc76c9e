// English for Analizador's matches and the comparison of configurations.
export const matchesEnglish: Record<string, string> = {
  "Hilos de render": "Render threads",
  "Hilos de render (RendererWorkerCount)": "Render threads (RendererWorkerCount)",
  "el juego": "the game",
  "{0} (elegido en Optimizar)": "{0} (chosen in Optimize)",
  "Sin archivo": "No file",
  "Abre {0} una vez: el juego crea su archivo de configuración y aquí verás sus hilos.":
    "Open {0} once: the game creates its settings file and you will see its threads here.",
  "{0} en el archivo": "{0} in the file",
  "Recomendado: {0}": "Recommended: {0}",
  "Por qué este valor": "Why this value",
  "el archivo admite de {0} a {1}": "the file takes {0} to {1}",
  "Tu procesador": "Your processor",
  "Archivo de {0}": "File of {0}",
  "No encontrado": "Not found",
  "Aún sin leer": "Not read yet",
  "Tus últimas partidas de {0} las limitó la tarjeta gráfica: cambiar los hilos de render casi no moverá tus FPS.":
    "Your latest matches of {0} were held back by the graphics card: changing the render threads will hardly move your FPS.",
  "Ahora juegas {0}: sus partidas no cuentan para {1}.": "You are playing {0} now: its matches do not count for {1}.",
  "Cada juego": "Each game",
  "Elegir el valor en Optimizar": "Choose the value in Optimize",
  "Elegir el valor de {0} en Optimizar": "Choose the value of {0} in Optimize",
  "Cierra el juego antes de cambiarlo: al salir reescribe su archivo.":
    "Close the game before changing it: it rewrites its file when it exits.",
  "Windows no dio los núcleos de tu procesador.": "Windows did not give your processor's cores.",
  "Pulsa «Revisar mi PC» en Optimizar para conocer sus núcleos.": "Press «Check my PC» in Optimize to know its cores.",
  "Abre {0} una vez: el juego crea su archivo de configuración y aquí verás sus hilos de render.":
    "Open {0} once: the game creates its settings file and you will see its render threads here.",
  "{0} usa {1} hilos de render.": "{0} uses {1} render threads.",
  "{0} usa 1 hilo de render.": "{0} uses 1 render thread.",
  "Pulsa «Revisar mi PC» en Optimizar: así VQ Control lee el archivo de {0} y los núcleos de tu procesador.":
    "Press «Check my PC» in Optimize: VQ Control then reads the file of {0} and your processor's cores.",
  "Su archivo se lee con el análisis de tu PC en Optimizar.":
    "Its file is read by the analysis of your PC in Optimize.",
  "Mapa guardado: {0}.": "Map saved: {0}.",
  "Mapa de tu última partida": "Map of your last match",
  "¿En qué mapa jugaste tu última partida?": "Which map was your last match on?",
  "Con el mapa, cada partida se compara con otras del mismo mapa.":
    "With its map, each match is compared with others on the same map.",
  "No lo sé": "I don't know",
  Capturas: "Captures",
  Partidas: "Matches",
  "Partidas en": "Matches on",
  "Todos los mapas": "All maps",
  "Mapas grandes": "Large maps",
  "Mapas chicos": "Small maps",
  "Sin mapa marcado": "No map marked",
  "Configuración {0}": "Configuration {0}",
  "la mejor": "the best",
  "{0} partidas": "{0} matches",
  "1 partida": "1 match",
  "{0} de {1} partidas": "{0} of {1} matches",
  "{0} de 1 partida": "{0} of 1 match",
  "Comparación de configuraciones": "Comparison of configurations",
  "Sin configuraciones que comparar": "No configurations to compare",
  "Las partidas se agrupan por la configuración del juego con que se jugaron. Con partidas de dos configuraciones distintas aquí ves cuál rinde mejor.":
    "Matches are grouped by the game configuration they were played with. With matches of two different configurations you see here which one performs better.",
  Jugada: "Played",
  Puntuación: "Score",
  "{0} partidas no entran: no se conoce la configuración con que se jugaron.":
    "{0} matches are left out: the configuration they were played with is not known.",
  "1 partida no entra: no se conoce la configuraci\u00f3n con que se jug\u00f3.":
    "1 match is left out: the configuration it was played with is not known.",
  "Qué cambia la configuración {0} respecto de la {1}": "What configuration {0} changes from {1}",
  "Mapa de esta partida": "Map of this match",
  "Sin marcar": "Not marked",
  "Mapa grande": "Large map",
  "Mapa chico": "Small map",
  Ajuste: "Setting",
  Antes: "Before",
  Después: "After",
  "Partida elegida": "Chosen match",
  "Partida del {0}": "Match of {0}",
  Estabilidad: "Stability",
  "1 % bajos ÷ FPS medios": "1 % lows ÷ average FPS",
  "Tirones notorios": "Noticeable stutters",
  "/min": "/min",
  "{0} en toda la partida": "{0} in the whole match",
  "jitter {0} ms": "jitter {0} ms",
  "Comparada con la partida que elegiste.": "Compared with the match you chose.",
  "Comparada con la partida anterior más parecida.": "Compared with the most similar earlier match.",
  "Comparar con la anterior": "Compare with the earlier one",
  "Es la primera partida de este juego: la próxima se comparará con ella.":
    "This is the first match of this game: the next one will be compared with it.",
  "Qué cambió desde la partida del {0} (configuración {1} → {2})":
    "What changed since the match of {0} (configuration {1} → {2})",
  "Qué cambió desde la partida del {0}": "What changed since the match of {0}",
  "Nada en la configuración del juego: las dos partidas se jugaron igual.":
    "Nothing in the game's configuration: both matches were played the same way.",
  "Es la partida más antigua que se guarda de este juego: no hay una anterior con qué compararla.":
    "It is the oldest match kept of this game: there is no earlier one to compare it with.",
  "Nada en la parte de la configuración que se conoce de las dos partidas.":
    "Nothing in the part of the configuration known for both matches.",
  "No se sabe qué cambió: de una de las dos partidas no se conoce la configuración del juego.":
    "What changed is not known: the game's configuration of one of the two matches is unknown.",
  "No se sabe qué cambió: de ninguna de las dos partidas se conoce toda la configuración del juego.":
    "What changed is not known: the whole game configuration of neither match is known.",
  "De ninguna de las dos partidas se conoce toda la configuración, solo una parte.":
    "Of neither match is the whole configuration known, only part of it.",
  "De una de las dos partidas solo se conoce parte de la configuración.":
    "Only part of the configuration is known for one of the two matches.",
  "1 partida guardada": "1 match kept",
  "{0} partidas guardadas": "{0} matches kept",
  "Elige una para verla; «Comparar» la pone frente a la elegida.":
    "Pick one to see it; “Compare” puts it against the chosen one.",
  Partida: "Match",
  Mapa: "Map",
  "Tirones/min": "Stutters/min",
  "Config.": "Config.",
  "Sin mapa": "No map",
  "N.º {0}": "No. {0}",
  "Comparar la partida del {0}": "Compare the match of {0}",
  "Borrar la partida del {0}": "Delete the match of {0}",
  "¿Borrar esta partida?": "Delete this match?",
  "Se borra la partida del {0} y sus cifras. No se puede deshacer.":
    "The match of {0} and its figures are deleted. This cannot be undone.",
  "Partida en curso: {0}": "Match under way: {0}",
  "Partida en curso: {0} · 1 hilo de render en el archivo del juego":
    "Match under way: {0} · 1 render thread in the game's file",
  "Partida en curso: {0} · {1} hilos de render en el archivo del juego":
    "Match under way: {0} · {1} render threads in the game's file",
  "La línea «Partida» está entre los datos del overlay: dice si el modo análisis está activado.":
    "The “Match” line is among the overlay's readings: it tells whether analysis mode is on.",
  "La línea «Partida» no está entre los datos del overlay: elígela en En vivo, en «Datos que muestra».":
    "The “Match” line is not among the overlay's readings: choose it in Live, under “Readings it shows”.",
  "Servidor detectado: la partida empieza a contar en {0} s": "Server found: the match starts counting in {0} s",
  "Esperando una partida": "Waiting for a match",
  "El modo análisis está apagado": "Analysis mode is off",
  "Modo análisis": "Analysis mode",
  "Guarda cada partida de más de 3 minutos y la compara con la anterior.":
    "Keeps every match longer than 3 minutes and compares it with the one before.",
  "No se pudo leer la lista de partidas.": "The list of matches could not be read.",
  "No se pudo guardar el cambio en el disco.": "The change could not be saved to disk.",
  "Leyendo las partidas…": "Reading the matches…",
  "1 partida corta no se guardó en esta sesión.": "1 short match was not kept in this session.",
  "{0} partidas cortas no se guardaron en esta sesión.": "{0} short matches were not kept in this session.",
  "1 partida no se guardó en esta sesión: no hubo lecturas de FPS suficientes.":
    "1 match was not kept in this session: there were not enough FPS readings.",
  "{0} partidas no se guardaron en esta sesión: no hubo lecturas de FPS suficientes.":
    "{0} matches were not kept in this session: there were not enough FPS readings.",
  "1 partida no se guardó en esta sesión: se tomaron muy pocas muestras.":
    "1 match was not kept in this session: too few samples were taken.",
  "{0} partidas no se guardaron en esta sesión: se tomaron muy pocas muestras.":
    "{0} matches were not kept in this session: too few samples were taken.",
  "1 partida no se guardó en esta sesión.": "1 match was not kept in this session.",
  "{0} partidas no se guardaron en esta sesión.": "{0} matches were not kept in this session.",
  "Aún no hay partidas guardadas": "No matches kept yet",
  "Con el modo análisis encendido, cada partida de más de 3 minutos se guarda con sus FPS, tirones y ping, y se compara sola con la anterior. Enciéndelo y juega una partida.":
    "With analysis mode on, every match longer than 3 minutes is kept with its FPS, stutters and ping, and compared by itself with the one before. Turn it on and play a match.",
  "Con el modo análisis encendido, cada partida de más de 3 minutos se guarda con sus FPS, tirones y ping, y se compara sola con la anterior. Juega una partida.":
    "With analysis mode on, every match longer than 3 minutes is kept with its FPS, stutters and ping, and compared by itself with the one before. Play a match.",
  "Mejor que la partida del {0}": "Better than the match of {0}",
  "Peor que la partida del {0}": "Worse than the match of {0}",
  "Parecida a la partida del {0}": "Like the match of {0}",
  "diferencia clara": "clear difference",
  "diferencia probable": "likely difference",
  "dentro del ruido normal entre partidas": "within the normal noise between matches",
  Sí: "Yes",
  No: "No",
  "Se muestran las {0} más recientes.": "The {0} newest are shown.",
  "Otro mapa": "Other map",
  "Otro mapa grande": "Other large map",
  "Otro mapa chico (Resurgence)": "Other small map (Resurgence)",
  Mapas: "Maps",
  "con generación de fotogramas": "with frame generation",
  "Tu partida de este juego se jugó sin que VQ conociera la configuración: la lee al empezar cada partida del archivo de configuración del juego, que encuentra la revisión de la PC.":
    "Your match of this game was played while VQ did not know the configuration: it reads it at the start of each match from the game's settings file, which the PC check finds.",
  "Tus {0} partidas de este juego se jugaron sin que VQ conociera la configuración: la lee al empezar cada partida del archivo de configuración del juego, que encuentra la revisión de la PC.":
    "Your {0} matches of this game were played while VQ did not know the configuration: it reads it at the start of each match from the game's settings file, which the PC check finds.",
  "El archivo de {0} no fija los hilos de render: el juego decide cuántos usa.":
    "The file of {0} does not set the render threads: the game decides how many it uses.",
  "Servidor detectado: la partida empieza a contar en cuanto el juego vuelva a conectarse a él.":
    "Server detected: the match starts counting as soon as the game connects to it again.",
  "Marcada en verde, la mejor cifra allí donde distingue a una configuración de las demás que se comparan. La puntuación 0 es la de la mejor en todo.":
    "Marked in green, the best figure wherever it sets one configuration apart from the others compared. A score of 0 is the best at everything.",
  "No se pudo actualizar la lista: se muestra la última que se leyó.":
    "The list could not be refreshed: the last one read is shown.",
  "Sin el ajuste": "Without the setting",
};
