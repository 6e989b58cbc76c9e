import { useState } from "preact/hooks";
import { post } from "../shared/api";
import { FindingCard } from "../shared/FindingCard";
import { isNumber, num } from "../shared/format";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { MachineCard } from "./MachineCard";
import { diskLetters, diskSize, joined } from "./machine_reading";
import type { Disk, MachineProfile } from "./machine_types";

function BenchResult({ disk }: { disk: Disk }) {
  const bench = disk.bench;
  // Without a measurement the rating comes from the kind of disk, when that is known.
  if (!bench)
    return (
      <p class="muted">
        {isNumber(disk.score) ? t("Sin medir: la nota sale del tipo de disco.") : t("Sin medir todavía.")}
      </p>
    );
  return (
    <div class="grid cols-4 disk-bench">
      <div>
        <div class="muted">{t("Lectura")}</div>
        <strong class="figures">{num(bench.seq_read)} MB/s</strong>
      </div>
      <div>
        <div class="muted">{t("Escritura")}</div>
        <strong class="figures">{num(bench.seq_write)} MB/s</strong>
      </div>
      <div>
        <div class="muted">{t("Lectura 4K al azar")}</div>
        <strong class="figures">{num(bench.rand4k, 1)} MB/s</strong>
      </div>
      <div>
        <div class="muted">{t("Operaciones/s")}</div>
        <strong class="figures">{num(bench.iops)}</strong>
      </div>
      {bench.date && <div class="muted disk-date">{t("Medido el {0}", bench.date)}</div>}
    </div>
  );
}

interface Props {
  machine: MachineProfile;
  onChange: () => void;
}

// The drives with their rating, and the speed test of one of them (about 10 to 20 seconds).
export function MachineDisks({ machine, onChange }: Props) {
  const [asking, setAsking] = useState(false);
  const disks = machine.disks ?? [];
  const running = machine.bench_running ?? null;
  const start = async (letter: string) => {
    setAsking(true);
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/sysinfo/bench", { letter });
    setAsking(false);
    if (reply.kind !== "ok") return;
    toast(reply.data.msg ?? "", "info");
    onChange();
  };
  if (disks.length === 0) return null;
  return (
    <section class="panel" aria-label={t("Discos")}>
      <header>
        <h2>{t("Discos")}</h2>
        <span class="muted">{t("Un disco lento da tirones al cargar zonas y texturas.")}</span>
      </header>
      {machine.bench_error && !running && (
        <FindingCard level="bad" title={t("La prueba de disco falló")}>
          <p>{machine.bench_error}</p>
          <p class="muted">{t("No se guardó nada: la nota del disco sigue como estaba.")}</p>
        </FindingCard>
      )}
      <div class="grid cols-2">
        {disks.map((disk) => {
          const letters = diskLetters(disk);
          const testing = running !== null && letters.includes(running);
          return (
            <MachineCard
              key={String(disk.id ?? disk.name)}
              title={disk.name || t("Disco")}
              score={disk.score}
              verdict={disk.note}
              facts={[
                { name: t("Tipo"), value: joined([disk.bus, disk.media]) },
                { name: t("Tamaño"), value: diskSize(disk.size) },
                { name: t("Salud"), value: disk.health ?? "" },
                { name: t("Temperatura"), value: isNumber(disk.temp) && disk.temp > 0 ? `${num(disk.temp)} °C` : "" },
                { name: t("Unidades"), value: letters.map((letter) => `${letter}:`).join(" ") },
              ]}
            >
              {testing ? (
                <Progress
                  label={t("Midiendo {0}: …", running)}
                  detail={t("Unos 10–20 segundos. Se escribe y se lee un archivo temporal de 512 MB.")}
                />
              ) : (
                <BenchResult disk={disk} />
              )}
              {letters.length > 0 && (
                <div class="row">
                  {letters.map((letter) => (
                    <button
                      key={letter}
                      type="button"
                      class="btn btn-small"
                      disabled={asking || running !== null}
                      onClick={() => start(letter)}
                    >
                      {t("Medir la velocidad de {0}:", letter)}
                    </button>
                  ))}
                </div>
              )}
            </MachineCard>
          );
        })}
      </div>
    </section>
  );
}
