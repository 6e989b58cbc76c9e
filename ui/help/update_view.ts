// What the update panel says about the updater's status, as plain data the panel shows: the answer
// first (is there something to install, and can it be), then the last install's outcome.
import { dateTime, isNumber } from "../shared/format";
import type { Level } from "../shared/level";
import { t } from "../shared/words";

// The offer comes from the version document as its author wrote it: the panel reads each field leniently.
export interface UpdateChange {
  version?: string | number;
  md?: string;
  notes_html?: string;
}

export interface UpdateOffer {
  version?: string | number;
  date?: string | number;
  size?: number | string;
  page?: string;
  changes?: UpdateChange[];
}

export interface UpdateResult {
  ok?: boolean;
  version?: string;
  from?: string;
  time?: number | null;
  error?: string | null;
}

export interface UpdateStatus {
  current?: string;
  phase?: string;
  pct?: number;
  msg?: string;
  auto?: boolean;
  last_check?: number | null;
  available?: boolean;
  latest?: UpdateOffer | null;
  // The version of the offer the player chose to skip, or null.
  dismissed?: string | number | null;
  can_install?: boolean;
  game_open?: boolean;
  result?: UpdateResult | null;
  page?: string;
  ok?: boolean;
  msg2?: string;
}

// The phases during which the program works on its own and the panel follows it.
const workingPhases = new Set(["checking", "downloading", "verifying", "installing"]);
const installPhases = new Set(["downloading", "verifying", "installing"]);

export const isWorking = (status: UpdateStatus) => workingPhases.has(status.phase ?? "");
export const isInstalling = (status: UpdateStatus) => installPhases.has(status.phase ?? "");

const textOf = (value: unknown) => (typeof value === "string" ? value : isNumber(value) ? String(value) : "");

// A version as the player reads it: "v2.3.108".
export function versionLabel(value: unknown): string {
  const text = textOf(value).trim();
  if (!text) return "";
  return text.startsWith("v") ? text : `v${text}`;
}

// JSON's sense of true: what the program stores for the automatic check may be any value.
export function truthy(value: unknown): boolean {
  if (value === undefined) return true;
  if (Array.isArray(value)) return value.length > 0;
  if (value && typeof value === "object") return Object.keys(value).length > 0;
  return Boolean(value);
}

// The offer is the very version the player chose to skip: it is not pressed on them again.
export function isSkipped(status: UpdateStatus): boolean {
  if (!status.available || !status.latest) return false;
  const skipped = textOf(status.dismissed);
  return skipped !== "" && skipped === textOf(status.latest.version);
}

export interface Headline {
  level: Level;
  text: string;
  // The badge's word, when the level's own word would not say it.
  badge?: string;
}

// The panel's first sentence.
export function headline(status: UpdateStatus): Headline {
  const msg = status.msg ?? "";
  switch (status.phase) {
    case "checking":
      return { level: "info", text: t("Buscando actualizaciones…"), badge: t("En curso") };
    case "downloading":
    case "verifying":
    case "installing": {
      // The step itself is told by the progress below.
      const target = versionLabel(status.latest?.version);
      return { level: "info", text: target ? t("Actualizando a {0}", target) : msg, badge: t("En curso") };
    }
    case "error":
      return { level: "bad", text: msg };
    default:
      break;
  }
  if (isSkipped(status)) {
    // A newer version shows only here, after a check: the daily one at start, or the player's own.
    const skipped = versionLabel(status.latest?.version);
    return {
      level: "info",
      text: truthy(status.auto)
        ? t(
            "Saltaste la {0}: VQ Control no vuelve a ofrecértela. Si sale una más nueva, aparecerá aquí: VQ Control busca al abrirse, una vez al día.",
            skipped,
          )
        : t(
            "Saltaste la {0}: VQ Control no vuelve a ofrecértela. Si sale una más nueva, aparecerá aquí cuando pulses «Buscar actualizaciones».",
            skipped,
          ),
      badge: t("Saltada"),
    };
  }
  if (status.available && status.latest) {
    return {
      level: "warn",
      text: t("Hay una versión nueva: {0}", versionLabel(status.latest.version)),
      badge: t("Versión nueva"),
    };
  }
  // A stored offer that is no longer newer counts as none: the last check found nothing to install.
  const checked = isNumber(status.last_check) && status.last_check > 0;
  if (status.phase === "uptodate" || checked) {
    return { level: "good", text: t("Tienes la versión más reciente."), badge: t("Al día") };
  }
  return { level: "info", text: t("Aún no se buscó si hay una versión nueva.") };
}

export function lastCheckText(value: unknown): string {
  return isNumber(value) && value > 0 ? dateTime(value) : t("Nunca");
}

// The outcome of the last install, in one sentence; nothing when there was none this run.
export function resultLine(result: UpdateResult | null | undefined): Headline | null {
  if (!result || typeof result !== "object") return null;
  const version = versionLabel(result.version);
  const from = versionLabel(result.from);
  if (result.ok === true) {
    return {
      level: "good",
      text: from ? t("Se instaló {0} (antes {1}).", version, from) : t("Se instaló {0}.", version),
    };
  }
  const error = textOf(result.error) || t("sin detalle");
  return {
    level: "bad",
    text: from
      ? t("No se pudo instalar {0}: {1}. Sigues con {2}.", version, error, from)
      : t("No se pudo instalar {0}: {1}.", version, error),
  };
}

// The notes of the versions after this one, newest as the manifest lists them.
export function offeredChanges(status: UpdateStatus): { version: string; html: string }[] {
  const changes = status.available ? status.latest?.changes : undefined;
  if (!Array.isArray(changes)) return [];
  return changes
    .filter((change): change is UpdateChange => Boolean(change) && typeof change === "object")
    .map((change) => ({ version: versionLabel(change.version), html: textOf(change.notes_html) }));
}

// The download's share, 0 to 1; absent while the program does not know it (no size published, or
// still checking the offer again).
export function installShare(status: UpdateStatus): number | undefined {
  if (status.phase === "installing") return 1;
  if (status.phase === "downloading" && isNumber(status.pct) && status.pct > 0) return status.pct / 100;
  return undefined;
}
