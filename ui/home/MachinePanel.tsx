import { signal } from "@preact/signals";
import { useEffect } from "preact/hooks";
import { get } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { FindingCard } from "../shared/FindingCard";
import { isNumber } from "../shared/format";
import { lang } from "../shared/lang";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import { MachineChanges } from "./MachineChanges";
import { MachineDisks } from "./MachineDisks";
import { MachineMonitors } from "./MachineMonitors";
import { MachineNetwork } from "./MachineNetwork";
import { MachinePad } from "./MachinePad";
import { MachineParts } from "./MachineParts";
import { followUp, weakestPart } from "./machine_reading";
import type { HardwareChange, MachineProfile } from "./machine_types";
import "./machine.css";

// The profile outlives the panel: coming back to it shows the last one at once.
const profile = signal<MachineProfile | null>(null);
const failed = signal(false);
// The program hands out the hardware changes once; the page keeps them for the rest of the visit.
export const hardwareChanges = signal<HardwareChange[]>([]);

const pendingRetryMs = 2000;

// Requests for the profile on their way: the first reading of a PC without a saved profile holds its
// request for up to a minute and a half. They outlive the panel, so a player who comes back sees them.
const reading = signal(0);
// A reading of the machine asked for from this page ("Volver a leer el equipo") is on its way.
const rereading = signal(false);
// The program answered that another reading of the machine holds it (one asked for elsewhere, or the
// one a recording start makes): the profile on view is not the one it will bring.
const othersReading = signal(false);
// The program hands out the background reading's changes to the first status request after it ends;
// once this page got that answer there is nothing more to ask.
let changesTaken = false;

// The profile, "pending" while another reading of the machine runs, or null when nothing came (or it
// came in the language the page has since left: its texts would stay in that language).
async function readProfile(refresh = false): Promise<MachineProfile | "pending" | null> {
  const asked = lang.value;
  reading.value++;
  const reply = await get<MachineProfile>(refresh ? "/api/sysinfo?refresh=1" : "/api/sysinfo").finally(() => {
    reading.value--;
  });
  if (asked !== lang.value) return null;
  if (reply.kind !== "ok" || !reply.data || typeof reply.data !== "object") {
    if (!profile.value) failed.value = true;
    return null;
  }
  failed.value = false;
  othersReading.value = reply.data.pending === true;
  if (reply.data.pending === true) return "pending";
  profile.value = reply.data;
  // Every profile carries this run's changes once they are known, in the language it was asked in.
  if (Array.isArray(reply.data.changes)) hardwareChanges.value = reply.data.changes;
  return reply.data;
}

// Reads the machine again. When another reading already runs, the profile held now says so, and the
// panel follows that one to its end.
async function readAgain(): Promise<void> {
  rereading.value = true;
  const read = await readProfile(true).finally(() => {
    rereading.value = false;
  });
  if (read === "pending") await readProfile();
}

// Whether the background reading still runs; its changes, when it has ended, are kept for the visit.
async function readChanges(): Promise<boolean | null> {
  const asked = lang.value;
  const reply = await get<{ busy?: boolean; changes?: HardwareChange[] }>("/api/sysinfo?status=1");
  if (reply.kind !== "ok") return null;
  if (asked === lang.value && Array.isArray(reply.data.changes) && reply.data.changes.length > 0)
    hardwareChanges.value = reply.data.changes;
  const busy = reply.data.busy === true;
  if (!busy) changesTaken = true;
  return busy;
}

// While the program reads the machine again in the background, or a disk test runs, the panel asks
// for the outcome now and then; otherwise it asks nothing.
function useFollowUp(current: MachineProfile | null) {
  const waiting = othersReading.value;
  useEffect(() => {
    if (!current || waiting) {
      // Another reading of the machine is under way (the program answered "pending"): ask again. After
      // a failure the player asks, with "Reintentar".
      const retry = setInterval(
        () => reading.value > 0 || failed.value || document.hidden || void readProfile(),
        pendingRetryMs,
      );
      return () => clearInterval(retry);
    }
    const next = followUp(current, changesTaken);
    if (!next) return;
    let left = false;
    const timer = setTimeout(async () => {
      const busy = next.status ? await readChanges() : false;
      if (left) return;
      const ended = current.bg === true && busy === false;
      if (next.profile || ended) {
        const read = await readProfile();
        if (read && read !== "pending") return;
      }
      // Nothing new came (the program is busy or did not answer): look again after the same wait.
      if (!left && (next.profile || current.bg)) profile.value = { ...current };
    }, next.delayMs);
    return () => {
      left = true;
      clearTimeout(timer);
    };
  }, [current, waiting]);
}

function RereadProgress() {
  return <Progress label={t("Leyendo tu equipo…")} detail={t("Puede tardar hasta un minuto y medio.")} />;
}

// Told when Windows did not answer the reading of the machine: with nothing read before, the parts are
// not shown at all (they would read as missing); with an earlier reading, that one stays on view. A
// reading that runs again (asked for here, or before the player left the panel) is shown in its place.
function ReadFailure({ machine }: { machine: MachineProfile }) {
  const reason = machine.error || machine.read_error;
  const running = rereading.value || othersReading.value || machine.refreshing === true;
  if (!reason) {
    return running ? (
      <section class="panel">
        <RereadProgress />
      </section>
    ) : null;
  }
  // The monitors are read apart from Windows' answer, so they keep their rating.
  const monitorsRated = (machine.monitors ?? []).some((monitor) => isNumber(monitor.score));
  return (
    <FindingCard
      level={machine.error ? "bad" : "warn"}
      title={machine.error ? t("No se pudo leer tu equipo") : t("No se pudo volver a leer tu equipo")}
    >
      <p>{reason}</p>
      <p class="muted">
        {machine.error
          ? monitorsRated
            ? t("Sin esos datos solo se pueden calificar los monitores, que se leen por otra vía.")
            : t("Sin esos datos no se puede calificar ninguna pieza.")
          : t("Se muestra lo que se leyó la vez anterior.")}
      </p>
      {running ? (
        <RereadProgress />
      ) : (
        <div class="row">
          <button type="button" class="btn btn-small" onClick={() => void readAgain()}>
            {t("Volver a leer el equipo")}
          </button>
        </div>
      )}
    </FindingCard>
  );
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
  // A profile kept from before shows at once; it is asked for again each time the panel is opened (also
  // when the language changes), until an answer comes that is not "another reading runs".
  useEffect(() => {
    let left = false;
    const read = async () => {
      if (!left && (await readProfile()) === "pending" && !left) setTimeout(read, pendingRetryMs);
    };
    void read();
    return () => {
      left = true;
    };
  }, []);
  const machine = profile.value;
  useFollowUp(machine);
  if (!machine) {
    return (
      <div class="panel">
        {failed.value && reading.value === 0 ? (
          <EmptyState icon="info" title={t("No se pudo leer el equipo.")}>
            <button type="button" class="btn" onClick={() => void readProfile()}>
              {t("Reintentar")}
            </button>
          </EmptyState>
        ) : (
          <Progress
            label={t("Leyendo tu equipo…")}
            detail={t("La primera vez tarda hasta un minuto y medio: se consulta cada pieza de la PC.")}
          />
        )}
      </div>
    );
  }
  // A reading that got nothing from Windows has only the monitors, which come from elsewhere.
  const unread = Boolean(machine.error);
  return (
    <div class="machine">
      <ReadFailure machine={machine} />
      {!unread && <Headline machine={machine} />}
      <MachineChanges changes={hardwareChanges.value} checking={machine.bg === true} />
      {!unread && <MachineParts machine={machine} />}
      <MachineDisks machine={machine} onChange={() => void readProfile()} />
      <MachineMonitors machine={machine} onChange={() => void readProfile()} />
      <div class="grid cols-2 machine-lower">
        <MachinePad />
        {!unread && <MachineNetwork machine={machine} />}
      </div>
    </div>
  );
}
