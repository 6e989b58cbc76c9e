import { useState } from "preact/hooks";
import { BiosGuideDialog } from "../shared/BiosGuideDialog";
import { CheckRow } from "../shared/CheckRow";
import { isNumber, num } from "../shared/format";
import { LevelBadge } from "../shared/LevelBadge";
import { levelOf } from "../shared/level";
import { t } from "../shared/words";
import { MachineCard } from "./MachineCard";
import { biosBadgeLabel, biosCheckLevel, joined, memoryRead } from "./machine_reading";
import type { MachineProfile } from "./machine_types";

function yesNo(value: unknown): string {
  if (value === true) return t("Sí");
  if (value === false) return t("No");
  return "";
}

const guideTopics: readonly { topic: string; name: string }[] = [
  { topic: "secureboot", name: "Secure Boot" },
  { topic: "tpm", name: "TPM 2.0" },
  { topic: "xmp", name: "XMP / EXPO" },
];

function GuideButtons() {
  const [topic, setTopic] = useState<string | null>(null);
  return (
    <div class="row">
      <span class="muted">{t("Guías de la BIOS:")}</span>
      {guideTopics.map((guide) => (
        <button key={guide.topic} type="button" class="btn btn-small" onClick={() => setTopic(guide.topic)}>
          {guide.name}
        </button>
      ))}
      {topic && <BiosGuideDialog topic={topic} onClose={() => setTopic(null)} />}
    </div>
  );
}

function Board({ machine }: { machine: MachineProfile }) {
  const board = machine.board ?? {};
  const check = board.check;
  const level = biosCheckLevel(machine);
  return (
    <MachineCard
      title={t("Placa base y BIOS")}
      name={joined([board.maker, board.product], " ")}
      facts={[
        { name: t("BIOS"), value: joined([board.bios, board.bios_date], " · ") },
        { name: t("Firmware"), value: board.firmware ?? "" },
        { name: t("Secure Boot"), value: yesNo(board.secure_boot) },
        { name: t("TPM"), value: board.tpm ? joined([board.tpm.spec, yesNo(board.tpm.on)], " · ") : "" },
        { name: t("Resizable BAR"), value: yesNo(board.rebar) },
        { name: t("Windows"), value: joined([machine.os?.caption, machine.os?.display], " ") },
      ]}
    >
      {check && level && (
        <div class="row">
          <LevelBadge level={level} label={biosBadgeLabel(check)} />
          {check.url && (
            <a href={check.url} target="_blank" rel="noopener noreferrer">
              {/* The maker's support page where it is known, a web search for the board's BIOS otherwise. */}
              {t("La BIOS de tu placa en la web")}
            </a>
          )}
        </div>
      )}
      <GuideButtons />
    </MachineCard>
  );
}

// The processor, the graphics card, the memory and the board, each rated on its own card.
export function MachineParts({ machine }: { machine: MachineProfile }) {
  const cpu = machine.cpu ?? {};
  const gpu = machine.gpu ?? {};
  const ram = machine.ram ?? {};
  const ramRead = memoryRead(ram);
  const notes = ramRead ? (ram.notes ?? []).filter((note) => note.text) : [];
  return (
    <div class="grid cols-2 machine-parts">
      <MachineCard
        title={t("Procesador")}
        name={cpu.name}
        score={cpu.score}
        verdict={cpu.tier}
        tier={cpu.tier}
        facts={[
          {
            name: t("Núcleos / hilos"),
            value: isNumber(cpu.cores) ? `${num(cpu.cores)} / ${num(cpu.threads)}` : "",
          },
          { name: t("Frecuencia base"), value: isNumber(cpu.base_mhz) ? `${num(cpu.base_mhz)} MHz` : "" },
          { name: t("Caché L3"), value: isNumber(cpu.l3_kb) && cpu.l3_kb > 0 ? `${num(cpu.l3_kb / 1024)} MB` : "" },
          { name: t("Zócalo"), value: cpu.socket ?? "" },
        ]}
      />
      <MachineCard
        title={t("Tarjeta gráfica")}
        name={gpu.name ?? t("No se encontró una tarjeta gráfica")}
        score={gpu.score}
        verdict={gpu.tier}
        tier={gpu.tier}
        facts={[
          { name: t("Memoria de vídeo"), value: isNumber(gpu.vram_gb) ? `${num(gpu.vram_gb, 1)} GB` : "" },
          { name: t("Driver"), value: joined([gpu.driver, gpu.driver_date], " · ") },
          { name: t("Enlace PCIe"), value: gpu.pcie ?? "" },
          { name: t("Otras tarjetas"), value: (gpu.others ?? []).join(", ") },
        ]}
      />
      <MachineCard
        title={t("Memoria")}
        name={ramRead ? joined([`${num(ram.gb)} GB`, ram.type], " ") : t("No se pudo leer la memoria")}
        score={ramRead ? ram.score : undefined}
        verdict={ramRead ? ram.label : undefined}
        facts={[
          { name: t("Velocidad"), value: isNumber(ram.speed) ? `${num(ram.speed)} MT/s` : "" },
          {
            name: t("Módulos"),
            // Unread memory has no modules to count: "0 de 4 ranuras" would say none is fitted.
            value:
              ramRead && isNumber(ram.modules)
                ? isNumber(ram.slots)
                  ? t("{0} de {1} ranuras", num(ram.modules), num(ram.slots))
                  : num(ram.modules)
                : "",
          },
        ]}
      >
        {notes.length > 0 && (
          <div>
            {notes.map((note) => (
              <CheckRow key={note.label} level={levelOf(note.status)} name={note.label ?? ""} detail={note.text} />
            ))}
          </div>
        )}
      </MachineCard>
      <Board machine={machine} />
    </div>
  );
}
