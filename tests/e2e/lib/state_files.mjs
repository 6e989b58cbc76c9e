// The program's state files and the damage a crash, a full disk or another program can leave in them,
// shared by the test that starts the program over each damage and by the script that times starts.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";

// Every state file the program keeps in its data folder, and its configuration beside it.
export const STATE_FILES = [
  "ajustes.json",
  "analisis_guardado.json",
  "analizador_rwc.json",
  "apps_frenadas.json",
  "apps_modo_juego.json",
  "bf6_ruta.json",
  "bios_latest.json",
  "cerrar_al_jugar.json",
  "comparacion.json",
  "control.json",
  "dlss_analisis.json",
  "equipo_guardado.json",
  "geoip_cache.json",
  "historial_cambios.json",
  "instancia.json",
  "notificaciones_estado.json",
  "nv_bloqueados.json",
  "onedrive_estado.json",
  "optimizacion.json",
  "partidas.json",
  "prueba_discos.json",
  "respaldo_cambios.json",
  "rutas.json",
  "servidores.json",
  "sesiones.json",
  "stream_afinidad.json",
  "windows_ligero.json",
  "capturas/indice.json",
  "actualizacion/estado.json",
  "actualizacion/resultado.json",
  "actualizacion/en_curso.json",
  "../config.json",
];

// Damage of each kind: the bytes of every state file, and of a saved capture.
export const DAMAGE = {
  empty: { file: "", capture: Buffer.alloc(0) },
  "cut short": {
    file: '{"events": [{"id": 3, "items": [{"k": "reg", "hive": "HKCU", "na',
    capture: gzipSync('{"name": "Ranked", "frames": [16.6, 16.7').subarray(0, 30),
  },
  "of the wrong type": { file: '[{"id": 1}, 2, "tres", null, [[]]]', capture: gzipSync("[1, 2, 3]") },
  "a number": { file: "42", capture: gzipSync('"texto"') },
};

// Every state file of the data folder `data`, and a saved capture, damaged in one way.
export function damageEverything(data, kind) {
  for (const name of STATE_FILES) {
    const file = path.join(data, name);
    mkdirSync(path.dirname(file), { recursive: true });
    writeFileSync(file, DAMAGE[kind].file);
  }
  writeFileSync(path.join(data, "capturas/danada.json.gz"), DAMAGE[kind].capture);
}
