import { isNumber, num, withUnit } from "../shared/format";
import { LevelBadge } from "../shared/LevelBadge";
import { levelOf } from "../shared/level";
import { StatTile } from "../shared/StatTile";
import type { Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";

const gib = 1024 ** 3;

function gb(bytes: unknown): string {
  return isNumber(bytes) ? num(bytes / gib, 1) : "—";
}

// Processor, graphics card and memory: use, temperature, clock and power, as the sensors give them.
export function HardwarePanel({ s }: { s: Snapshot }) {
  const cpu = s.cpu ?? {};
  const gpu = s.gpu ?? {};
  const ram = s.ram ?? {};
  const throttle = (gpu.throttle ?? []).filter((row) => row.label);
  // A tick that read only the frames says nothing of the card: its tiles wait for the next reading.
  const noCard = gpu.available === false && s.need?.gpu !== false;
  return (
    <section class="panel">
      <header>
        <h2>{t("Procesador, tarjeta gráfica y memoria")}</h2>
        {s.sensor_hint && <span class="muted">{s.sensor_hint}</span>}
      </header>
      <div class="grid cols-3">
        <div class="hw-group">
          <h3 title={cpu.name}>{cpu.name || t("Procesador")}</h3>
          <div class="grid cols-2">
            <StatTile label={t("Uso")} value={num(cpu.util)} unit="%" />
            <StatTile
              label={t("Temperatura")}
              value={num(cpu.temp)}
              unit="°C"
              hint={
                isNumber(cpu.temp) && cpu.temp_src && cpu.temp_src !== "LibreHardwareMonitor" ? cpu.temp_src : undefined
              }
            />
            <StatTile label={t("Reloj")} value={num(cpu.clock)} unit="MHz" />
            <StatTile label={t("Consumo")} value={num(cpu.power)} unit="W" />
          </div>
        </div>
        <div class="hw-group">
          <h3 title={gpu.name}>{gpu.name || t("Tarjeta gráfica")}</h3>
          {noCard ? (
            <p class="muted">{t("Sin lecturas de la tarjeta gráfica en este equipo.")}</p>
          ) : (
            <div class="grid cols-2">
              <StatTile label={t("Uso")} value={num(gpu.util)} unit="%" />
              <StatTile
                label={t("Temperatura")}
                value={num(gpu.temp)}
                unit="°C"
                hint={isNumber(gpu.hotspot) ? t("punto caliente {0} °C", num(gpu.hotspot)) : undefined}
              />
              <StatTile label={t("Reloj")} value={num(gpu.clock)} unit="MHz" />
              <StatTile
                label={t("Consumo")}
                value={num(gpu.power)}
                unit="W"
                hint={isNumber(gpu.power_limit) ? t("límite {0} W", num(gpu.power_limit)) : undefined}
              />
            </div>
          )}
          {throttle.length > 0 && (
            <div class="row">
              <span class="muted">{t("Baja su reloj por:")}</span>
              {throttle.map((row) => (
                <LevelBadge key={row.label} level={levelOf(row.level)} label={row.label} />
              ))}
            </div>
          )}
        </div>
        <div class="hw-group">
          <h3>{t("Memoria")}</h3>
          <div class="grid cols-2">
            <StatTile
              label={t("RAM en uso")}
              value={num(ram.pct)}
              unit="%"
              hint={t("{0} de {1} GB", gb(ram.used), gb(ram.total))}
            />
            <StatTile
              label={t("Memoria de vídeo")}
              value={gb(gpu.vram_used)}
              unit="GB"
              hint={isNumber(gpu.vram_total) ? t("de {0} GB", gb(gpu.vram_total)) : undefined}
            />
          </div>
          {isNumber(s.max_hz) && s.max_hz > 0 && <p class="muted">{t("Monitor a {0}", withUnit(s.max_hz, "Hz"))}</p>}
        </div>
      </div>
    </section>
  );
}
