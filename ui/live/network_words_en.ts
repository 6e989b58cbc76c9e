// English for En vivo's connection panels and the connection test.
export const networkEnglish: Record<string, string> = {
  "{0} ms · jitter {1} ms · pérdida {2} %": "{0} ms · jitter {1} ms · loss {2} %",
  "no responde": "no answer",
  "sin medir todavía": "not measured yet",
  "La vigilancia del servidor está apagada en la configuración de VQ Control (server_watch): la ruta no se mide.":
    "Server watching is turned off in the VQ Control configuration (server_watch): the route is not measured.",
  "Sin permisos de administrador VQ Control no ve el tráfico del juego ni su servidor, así que la ruta no se mide. Cierra VQ Control con «Salir de VQ Control» y ábrelo de nuevo aceptando el aviso de Windows.":
    "Without administrator rights VQ Control cannot see the game's traffic or its server, so the route is not measured. Close VQ Control with «Quit VQ Control» and open it again, accepting the Windows prompt.",
  "no se puede medir en este equipo (Windows no deja enviar pings)":
    "cannot be measured on this PC (Windows does not allow pings)",
  "Ni el servidor ni los routers del camino responden al ping":
    "Neither the server nor the routers on the way answer pings",
  "{0}. No se puede medir el ping de esta partida; puede ir bien igualmente.":
    "{0}. The ping of this match cannot be measured; it may still run well.",
  "Conexión con el servidor": "Connection to the server",
  "medido en este servidor desde hace {0}": "measured on this server for {0}",
  Ping: "Ping",
  "mínimo {0} ms · ahora {1}": "lowest {0} ms · now {1}",
  Jitter: "Jitter",
  Pérdida: "Loss",
  Distancia: "Distance",
  "la distancia explica {0} ms": "the distance explains {0} ms",
  "El servidor no contesta al ping: se mide el último router que responde ({0}).":
    "The server does not answer pings: the last router that answers is measured ({0}).",
  "Ping al servidor, último minuto": "Ping to the server, last minute",
  ahora: "now",
  "Tráfico con el servidor: {0} kbit/s · {1} paquetes/s entrantes · {2} salientes":
    "Traffic with the server: {0} kbit/s · {1} packets/s in · {2} out",
  "El juego está descargando {0} MB/s (actualización o sombreadores): mientras dure, el ping puede subir.":
    "The game is downloading {0} MB/s (an update or shaders): while it lasts, the ping may rise.",
  "Tráfico del juego": "The game's traffic",
  "El juego recibe {0} kbit/s y envía {1} kbit/s ({2} y {3} paquetes por segundo).":
    "The game receives {0} kbit/s and sends {1} kbit/s ({2} and {3} packets a second).",
  "El juego recibe {0} kbit/s ({1} paquete por segundo); no se pudo medir lo que envía.":
    "The game receives {0} kbit/s ({1} packet a second); what it sends could not be measured.",
  "El juego recibe {0} kbit/s ({1} paquetes por segundo); no se pudo medir lo que envía.":
    "The game receives {0} kbit/s ({1} packets a second); what it sends could not be measured.",
  "{0} MB en total en los ratos medidos desde que se abrió el juego.":
    "{0} MB in all over the spells measured since the game was opened.",
  "Lo que envía lo cuenta Windows, porque los paquetes que salen del juego no se ven aquí.":
    "What it sends is counted by Windows, as the packets leaving the game cannot be seen here.",
  "Recibe (kbit/s)": "Received (kbit/s)",
  "Envía (kbit/s)": "Sent (kbit/s)",
  "Tráfico del juego, último minuto": "The game's traffic, last minute",
  Internet: "Internet",
  Router: "Router",
  "+{0} ms aquí": "+{0} ms here",
  "La ruta se medirá de nuevo en unos segundos.": "The route will be measured again in a few seconds.",
  "Ruta hasta el servidor": "Route to the server",
  "medida {0}": "measured {0}",
  "Medir de nuevo": "Measure again",
  "Sin servidor, sin ruta": "No server, no route",
  "La ruta se mide sola unos segundos después de entrar a una partida.":
    "The route is measured by itself a few seconds after you join a match.",
  "Midiendo la ruta, router por router…": "Measuring the route, router by router…",
  "La ruta se mide sola a los pocos segundos de encontrar el servidor, o ahora con «Medir de nuevo».":
    "The route is measured by itself a few seconds after the server is found, or now with «Measure again».",
  "VQ Control no logra ver el tráfico del juego, así que no sabe cuál es su servidor y la ruta no se mide. Lo vuelve a intentar cada pocos segundos.":
    "VQ Control cannot see the game's traffic, so it does not know its server and the route is not measured. It tries again every few seconds.",
  "Midiendo el ping al servidor…": "Measuring the ping to the server…",
  "Ruta {0}": "Route: {0}",
  "Ping base {0} ms; por la distancia se esperan {1} ms ({2} ms de más).":
    "Base ping {0} ms; the distance explains {1} ms ({2} ms more).",
  "Ping base {0} ms.": "Base ping {0} ms.",
  "Ping base {0} ms; por la distancia se esperan {1} ms.": "Base ping {0} ms; the distance explains {1} ms.",
  "Un optimizador de rutas podría ayudar.": "A route optimizer could help.",
  "Un optimizador de rutas no lo arreglaría.": "A route optimizer would not fix it.",
  "Midiendo la ruta otra vez…": "Measuring the route again…",
  "En {0}: {1} rutas medidas, {2} y {3}.": "In {0}: {1} routes measured, {2} and {3}.",
  "1 mala": "1 bad",
  "{0} malas": "{0} bad",
  "1 regular": "1 fair",
  "{0} regulares": "{0} fair",
  "{0} saltos": "{0} hops",
  "1 salto": "1 hop",
  Salto: "Hop",
  Red: "Network",
  Retraso: "Delay",
  "Tu red": "Your network",
  "Tu proveedor": "Your provider",
  "Red intermedia": "Network in between",
  "Red del servidor": "Server's network",
  "Sin identificar": "Unknown",
  "Servidores recientes": "Recent servers",
  "para ver si un lugar te da peor ping que otro": "to see whether one place gives you a worse ping than another",
  Cuándo: "When",
  Lugar: "Place",
  "Ping medio": "Average ping",
  Minutos: "Minutes",
  Servidor: "Server",
  "Lugar desconocido": "Unknown place",
  "* El servidor no contestó a los primeros pings: se midió el punto más lejano del camino que responde (un router, o el propio servidor si contestó después).":
    "* The server did not answer the first pings: the farthest point on the way that answers was measured (a router, or the server itself when it answered later).",
  "Nota bajo carga: {0}": "Grade under load: {0}",
  "Sin nota bajo carga": "No grade under load",
  "En reposo {0} ms; bajando {1} ms; subiendo {2} ms: sube {3} ms con la línea llena.":
    "At rest {0} ms; downloading {1} ms; uploading {2} ms: it rises {3} ms with the line full.",
  Bajada: "Download",
  Subida: "Upload",
  "Ping en reposo": "Ping at rest",
  "Prueba hecha a las {0}.": "Test made at {0}.",
  "Prueba de conexión": "Connection test",
  "Probar otra vez": "Test again",
  "Probar mi conexión": "Test my connection",
  "Leyendo la última prueba…": "Reading the last test…",
  "Unos 20 segundos. No descargues nada mientras dura.": "About 20 seconds. Do not download anything meanwhile.",
  "La prueba no pudo medir tu conexión": "The test could not measure your connection",
  "Mide la bajada, la subida y cuánto sube tu ping cuando la conexión se llena (bufferbloat): es lo que se siente como lag cuando alguien descarga en casa.":
    "Measures the download, the upload and how much your ping rises when the line is full (bufferbloat): that is what feels like lag when someone at home downloads.",
  "Cierra el juego para probar: la prueba llena tu conexión unos segundos.":
    "Close the game to test: the test fills your connection for a few seconds.",
  "Sin datos de red todavía": "No network data yet",
  "Sin ping al servidor en este equipo": "No server ping on this PC",
  "Esperando al juego…": "Waiting for the game…",
  "Cuando entres a una partida aparece aquí su servidor, con su ping y su ruta.":
    "When you join a match, its server shows here with its ping and its route.",
  "Cuando entres a una partida aparece aquí su servidor, pero no su ping ni su ruta: Windows no deja a VQ Control enviar pings (ICMP).":
    "When you join a match, its server shows here, but not its ping or its route: Windows does not let VQ Control send pings (ICMP).",
  "Servidor en {0}": "Server in {0}",
  "Servidor {0}": "Server {0}",
  "El servidor no responde al ping": "The server does not answer pings",
  "{0}. Windows no deja a VQ Control enviar pings (ICMP).": "{0}. Windows does not let VQ Control send pings (ICMP).",
  "El servidor de partida no se vigila": "The match server is not watched",
  "La vigilancia del servidor está apagada en la configuración de VQ Control (server_watch).":
    "Watching the server is turned off in VQ Control's configuration (server_watch).",
  "La ruta no se puede medir en este equipo": "The route cannot be measured on this PC",
  "Windows no deja a VQ Control enviar los pings (ICMP) con los que se mide la ruta.":
    "Windows does not let VQ Control send the pings (ICMP) that measure the route.",
  "{0}. La partida puede ir bien: muchos servidores no contestan al ping.":
    "{0}. The match may still be fine: many servers do not answer pings.",
  "Se pierden paquetes: {0} %": "Packets are lost: {0} %",
  "Ping inestable: {0} ms de jitter": "Unstable ping: {0} ms of jitter",
  "Conexión algo irregular, ping de {0} ms": "Somewhat uneven connection, {0} ms ping",
  "Conexión estable, ping de {0} ms": "Steady connection, {0} ms ping",
  "Tu ping casi no sube cuando la conexión se llena.": "Your ping hardly rises when the line is full.",
  "Tu ping sube algo cuando la conexión se llena.": "Your ping rises somewhat when the line is full.",
  "Tu ping se dispara cuando la conexión se llena.": "Your ping shoots up when the line is full.",
  "No se pudo medir el ping con la conexión llena: sin él no hay nota.":
    "The ping with the line full could not be measured: without it there is no grade.",
  "No se pudo medir el ping en reposo: sin él no hay nota.":
    "The ping at rest could not be measured: without it there is no grade.",
  "No se pudo medir el ping: sin él no hay nota.": "The ping could not be measured: without it there is no grade.",
};
