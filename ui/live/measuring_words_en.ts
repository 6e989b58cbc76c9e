// En vivo's words on what is measured and on what measuring costs the PC, in English.
export const measuringEnglish: Record<string, string> = {
  "App y sus partes": "App and its parts",
  "Con varios monitores, si Windows compone la imagen con el escritorio se sabe con los primeros cuadros.":
    "With several monitors, whether Windows composes the picture with the desktop is known once the first frames arrive.",
  "Las cifras son las del juego: nada en el camino de la imagen las cambia.":
    "The figures are the game's own: nothing on the picture's way changes them.",
  "La última grabación no se guardó": "The last recording was not saved",
  "Con varios monitores, sin cuadros medidos no se sabe si Windows compone la imagen con el escritorio.":
    "With several monitors, whether Windows composes the picture with the desktop is not known without measured frames.",
  "Lee y escribe en disco": "Disk reads and writes",
  "Mientras tanto VQ Control mide el procesador, la tarjeta gráfica y la red, sin cuadros.":
    "Meanwhile VQ Control measures the processor, the graphics card and the network, without frames.",
  "Lo que usa VQ Control": "What VQ Control uses",
  "Monitores conectados": "Connected monitors",
  "Ninguna todavía": "None yet",
  "No se encontraron los procesos de VQ Control en la lista de Windows.":
    "VQ Control's processes were not found in the Windows process list.",
  "Otras apps de VQ sin abrir: {0}.": "Other VQ apps not open: {0}.",
  "La grabación empieza en {0} s: solo se grabarán los sensores, porque no se pueden leer los FPS.":
    "Recording starts in {0} s: only the sensors will be recorded, because the FPS cannot be read.",
  "La grabación empieza en {0} s: pon al frente la app que quieras medir.":
    "The recording starts in {0} s: bring the app you want to measure to the front.",
  "Programa medido": "Measured program",
  "Sin el juego abierto se graban los FPS de {0} y los sensores.":
    "Without the game open the FPS of {0} and the sensors are recorded.",
  "Sin el juego abierto se graban los sensores, y los FPS de la app que tengas al frente si los da.":
    "Without the game open the sensors are recorded, and the FPS of the app in front if it gives them.",
  "Qué se mide": "What is measured",
  "Se sabe con los primeros cuadros.": "Known once the first frames arrive.",
  "Sin cuadros medidos no se sabe.": "Not known without measured frames.",
  "Sin el juego abierto se graban los sensores.": "Without the game open, the sensors are recorded.",
  "Sin PresentMon no se miden los FPS": "Without PresentMon the FPS are not measured",
  "VQ Control reconoce el juego al abrirlo y mide el procesador, la tarjeta gráfica y la red; sus cuadros, solo con PresentMon. Deja esta ventana abierta o minimizada: sin el juego no consume casi nada.":
    "VQ Control recognises the game when it opens and measures the processor, the graphics card and the network; its frames, only with PresentMon. Leave this window open or minimised: without the game it uses almost nothing.",
  "Sin lecturas de la tarjeta": "No readings from the card",
  "Superficies de dibujo": "Drawing surfaces",
  "Tarjeta donde corre": "Card it runs on",
  "Temperatura y uso de": "Temperature and load from",
  "Windows lo llama {0}": "Windows calls it {0}",
  "Windows no dice a qué tarjeta está conectado el monitor: no se puede comprobar si cada cuadro pasa de una tarjeta a otra.":
    "Windows does not say which card the monitor is connected to: whether each frame goes from one card to another cannot be checked.",
  "Windows no dice en qué tarjeta corre el juego: no se puede comprobar si otra tarjeta copia sus cuadros o da sus lecturas.":
    "Windows does not say which card the game runs on: whether another card copies its frames or gives its readings cannot be checked.",
  "Windows no dice en qué monitor está": "Windows does not say which monitor shows it",
  "Windows no lo dice": "Windows does not say",
  "conectado a {0}": "connected to {0}",
  "juego soportado": "supported game",
  "la app que está al frente": "the app in front",
  "medido ahora": "measured just now",
  "medido hace {0} s": "measured {0} s ago",
  "no se sabe cuánto ocupa": "size on disk unknown",
  "ocupa {0} MB en disco": "takes {0} MB on disk",
  principal: "primary",
  secundario: "secondary",
  "{0} MB de memoria de vídeo": "{0} MB of video memory",
  "{0} procesos": "{0} processes",
  "{0} usa {1} % del procesador, {2} % de la tarjeta gráfica y {3} MB de memoria.":
    "{0} uses {1} % of the processor, {2} % of the graphics card and {3} MB of memory.",
  "{0} usan juntas {1} % del procesador, {2} % de la tarjeta gráfica y {3} MB de memoria.":
    "{0} together use {1} % of the processor, {2} % of the graphics card and {3} MB of memory.",
  "{0} y {1}": "{0} and {1}",
};
