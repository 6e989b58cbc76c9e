import { EmptyState } from "../shared/EmptyState";
import { t } from "../shared/words";
import { MachineCard } from "./MachineCard";
import type { MachineProfile } from "./machine_types";

// The network adapters that are connected, each with its verdict (cable or Wi-Fi, the speed it agreed).
export function MachineNetwork({ machine }: { machine: MachineProfile }) {
  const adapters = machine.net ?? [];
  if (adapters.length === 0) {
    return (
      <section class="panel" aria-label={t("Red")}>
        <EmptyState icon="plug" title={t("No se encontró un adaptador de red conectado")} />
      </section>
    );
  }
  return (
    <div class="machine-stack">
      {adapters.map((adapter) => (
        <MachineCard
          key={adapter.name}
          title={t("Red: {0}", adapter.name ?? "")}
          name={adapter.desc}
          score={adapter.score}
          verdict={adapter.note}
          facts={[{ name: t("Velocidad del enlace"), value: adapter.speed ?? "" }]}
        />
      ))}
    </div>
  );
}
