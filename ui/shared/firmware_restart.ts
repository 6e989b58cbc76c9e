// What the page tells after asking the program to restart the PC straight into the firmware setup
// (POST /api/open with the target "uefi"): the restart is on its way, or why it is not and how to
// get into the setup anyway.
import type { Reply } from "./api";
import type { Level } from "./level";
import { t } from "./words";

export interface OpenReply {
  ok?: boolean;
  msg?: string;
}

export interface RestartOutcome {
  level: Level;
  text: string;
  // What to do when the restart did not start.
  next?: string;
  // The restart was accepted: nothing more can be asked.
  started: boolean;
}

const byKey = () => t("Reinicia la PC y pulsa la tecla del primer paso repetidamente al encender.");

export function restartOutcome(reply: Reply<OpenReply>): RestartOutcome {
  if (reply.kind === "ok" && reply.data?.ok === true)
    return { level: "info", text: reply.data.msg || t("Reiniciando a la BIOS en 5 s…"), started: true };
  if (reply.kind === "ok" || reply.kind === "failed")
    return {
      level: "bad",
      text: reply.data?.msg || t("No se pudo reiniciar a la BIOS."),
      next: byKey(),
      started: false,
    };
  if (reply.kind === "refused" && reply.msg) return { level: "bad", text: reply.msg, next: byKey(), started: false };
  return { level: "bad", text: t("VQ Control no respondió."), next: byKey(), started: false };
}
