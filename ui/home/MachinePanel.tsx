import { signal } from "@preact/signals";
import { useEffect, useRef } from "preact/hooks";
import { get } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { FindingCard } from "../shared/FindingCard";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import { MachineChanges } from "./MachineChanges";
import { MachineDisks } from "./MachineDisks";
import { MachineMonitors } from "./MachineMonitors";
import { MachineNetwork } from "./MachineNetwork";
import { MachinePad } from "./MachinePad";
import { MachineParts } from "./MachineParts";
import { weakestPart } from "./machine_reading";
import type { HardwareChange, MachineProfile } from "./machine_types";
import "./machine.css";

// The profile outlives the panel: coming back to it shows the last one at once.
const profile = signal<MachineProfile | null>(null);
const failed = signal(false);
// The program hands out the hardware changes once; the page keeps them for the rest of the visit.
export const hardwareChanges = signal<HardwareChange[]>([]);

const statusPollMs = 3000;
const benchPollMs = 1500;
const pendingRetryMs = 2000;

// The first reading of a PC without a saved profile holds its request for up to a minute and a half.
let reading = false;

async function readProfile(): Promise<MachineProfile | null> {
  reading = true;
  const reply = await get<MachineProfile>("/api/sysinfo").finally(() => {
    reading = false;
  });
  if (reply.kind !== "ok" || !reply.data || typeof reply.data !== "object") {
    if (!profile.value) failed.value = true;
    return null;
  }
  failed.value = false;
  if (reply.data.pending === true) return null;
  profile.value = reply.data;
  return reply.data;
}

async function readChanges(): Promise<boolean> {
  const reply = await get<{ busy?: boolean; changes?: HardwareChange[] }>("/api/sysinfo?status=1");
  if (reply.kind !== "ok") return false;
  if (Array.isArray(reply.data.changes) && reply.data.changes.length > 0) hardwareChanges.value = reply.data.changes;
  return reply.data.busy === true;
}

// While the program reads the machine again in the background, or a disk test runs, the panel asks
// for the outcome now and then; otherwise it asks nothing.
function useFollowUp(current: MachineProfile | null) {
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => {
    clearTimeout(timer.current);
    if (!current) {
      // Another reading of the machine is under way (the program answered "pending"): ask again.
      const retry = setInterval(() => reading || document.hidden || void readProfile(), pendingRetryMs);
      return () => clearInterval(retry);
    }
    if (current.bg) {
      timer.current = setTimeout(async () => {
        if (!(await readChanges())) await readProfile();
        else profile.value = { ...current };
      }, statusPollMs);
    } else if (current.bench_running) {
      timer.current = setTimeout(() => void readProfile(), benchPollMs);
    }
    return () => clearTimeout(timer.current);
  }, [current]);
}

function Headline({ machine }: { machine: MachineProfile }) {
  const weakest = weakestPart(machine);
  if (!weakest) return null;
  return (
    <FindingCard level={weakest.level} title={weakest.title}>
      <p>{weakest.text}</p>
    </FindingCard>
  );
}

// Inicio's machine panel: each part of the PC with its rating, what changed since the last run, the
// disk test, the monitors with their panel type, and the controller test.
export function MachinePanel() {
  // A profile kept from before shows at once; it is asked for again each time the panel is opened.
  useEffect(() => {
    void readProfile();
  }, []);
  const machine = profile.value;
  useFollowUp(machine);
  if (!machine) {
    return (
      <div class="panel">
        {failed.value ? (
          <EmptyState icon="info" title={t("No se pudo leer el equipo.")}>
            <button type="button" class="btn" onClick={() => void readProfile()}>
              {t("Reintentar")}
            </button>
          </EmptyState>
        ) : (
          <Progress
            label={t("Leyendo tu equipo…")}
            detail={t("La primera vez tarda hasta un minuto: se consulta cada pieza de la PC.")}
          />
        )}
      </div>
    );
  }
  return (
    <div class="machine">
      <Headline machine={machine} />
      <MachineChanges changes={hardwareChanges.value} checking={machine.bg === true} />
      <MachineParts machine={machine} />
      <MachineDisks machine={machine} onChange={() => void readProfile()} />
      <MachineMonitors machine={machine} onChange={() => void readProfile()} />
      <div class="grid cols-2 machine-lower">
        <MachinePad />
        <MachineNetwork machine={machine} />
      </div>
    </div>
  );
}
