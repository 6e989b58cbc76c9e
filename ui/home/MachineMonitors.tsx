import { useEffect, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { num } from "../shared/format";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { MachineCard } from "./MachineCard";
import { panelSource } from "./machine_reading";
import type { MachineProfile, Monitor } from "./machine_types";

interface DeviceItem {
  device?: string;
  hdr_on?: boolean | null;
  tips?: string[];
}

export interface Devices {
  items?: DeviceItem[];
  windows_vrr?: boolean;
}

function yesNo(value: unknown, yes: string): string {
  if (value === true) return yes;
  if (value === false) return t("No");
  return "";
}

function PanelChoice({
  monitor,
  types,
  onChange,
}: {
  monitor: Monitor;
  types: Record<string, string>;
  onChange: () => void;
}) {
  const [busy, setBusy] = useState(false);
  const name = monitor.name ?? "";
  const chosen = monitor.panel?.src === "manual" ? (monitor.panel.type ?? "") : "";
  const choose = async (type: string) => {
    setBusy(true);
    // The rate the estimate is made at, as the program makes the card's: the current one when known,
    // else the highest (a driver may give the current one as 0).
    const reply = await post<{ ok?: boolean; msg?: string }>("/api/panel", {
      name,
      type,
      hz: monitor.hz || monitor.max_hz,
    });
    setBusy(false);
    if (reply.kind === "ok" && reply.data.msg) toast(reply.data.msg, "good");
    onChange();
  };
  return (
    <label class="inline-choice">
      <span>{t("Tipo de panel")}</span>
      <select
        value={chosen}
        disabled={busy}
        aria-label={t("Tipo de panel de {0}", name || t("este monitor"))}
        onChange={(event) => choose((event.currentTarget as HTMLSelectElement).value)}
      >
        <option value="">{t("Que lo estime VQ Control")}</option>
        {Object.entries(types).map(([id, label]) => (
          <option key={id} value={id}>
            {label}
          </option>
        ))}
      </select>
    </label>
  );
}

// The monitors: refresh rate and its rating, variable refresh and HDR, and the panel type with the
// milliseconds the display adds to input lag, which the player can correct.
export function MachineMonitors({ machine, onChange }: { machine: MachineProfile; onChange: () => void }) {
  const [devices, setDevices] = useState<Devices | null>(null);
  useEffect(() => {
    void get<Devices>("/api/devices").then((reply) => reply.kind === "ok" && setDevices(reply.data));
  }, []);
  const monitors = machine.monitors ?? [];
  if (monitors.length === 0) return null;
  const types = machine.panel_types ?? {};
  const deviceOf = (monitor: Monitor) => devices?.items?.find((item) => item.device === monitor.device);
  return (
    <section class="panel" aria-label={t("Monitores")}>
      <header>
        <h2>{t("Monitores")}</h2>
        {devices?.windows_vrr === false && (
          <span class="muted">{t("La frecuencia variable en ventana sin bordes está apagada en Windows.")}</span>
        )}
      </header>
      <div class="grid cols-2">
        {monitors.map((monitor) => {
          const device = deviceOf(monitor);
          const panel = monitor.panel;
          return (
            <MachineCard
              key={monitor.device ?? monitor.name}
              title={monitor.name || t("Monitor")}
              score={monitor.score}
              verdict={monitor.note}
              facts={[
                { name: t("Resolución"), value: monitor.res ?? "" },
                {
                  name: t("Frecuencia"),
                  value: monitor.hz ? t("{0} Hz (máx. {1} Hz)", num(monitor.hz), num(monitor.max_hz)) : "",
                },
                {
                  name: t("Frecuencia variable"),
                  value: monitor.vrr ? (monitor.vrr_range ?? t("Sí")) : yesNo(monitor.vrr, t("Sí")),
                },
                {
                  name: t("HDR"),
                  value: monitor.hdr
                    ? device?.hdr_on === true
                      ? t("Sí, activado")
                      : device?.hdr_on === false
                        ? t("Sí, desactivado en Windows")
                        : t("Sí")
                    : yesNo(monitor.hdr, t("Sí")),
                },
                { name: t("Principal"), value: monitor.primary ? t("Sí") : "" },
              ]}
            >
              {panel && (
                <div class="monitor-estimate">
                  <div>
                    <strong>{panel.type_label}</strong>
                    <span class="muted">
                      {" · "}
                      {panelSource(panel.src)}
                    </span>
                  </div>
                  <div>{t("El monitor añade ~{0} ms al input lag.", num(panel.ms, 1))}</div>
                  {panel.txt && <div class="muted">{panel.txt}</div>}
                </div>
              )}
              <PanelChoice monitor={monitor} types={types} onChange={onChange} />
              {(device?.tips ?? []).map((tip) => (
                <p key={tip} class="muted">
                  {tip}
                </p>
              ))}
            </MachineCard>
          );
        })}
      </div>
    </section>
  );
}
