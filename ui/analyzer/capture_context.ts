// What the capture page says of the PC a capture was made on, and of the DLSS preset it ran with.
import { isNumber, num, text } from "../shared/format";
import { t } from "../shared/words";
import type { CaptureContext, DeepScanPreset } from "./capture";

// The memory as the machine profile described it: "32 GB DDR5 · 6000 MT/s · 2 módulos".
export function memoryText(ram: CaptureContext["ram"]): string {
  if (!ram) return "";
  const size = [isNumber(ram.gb) ? `${num(ram.gb)} GB` : "", typeof ram.type === "string" ? ram.type : ""]
    .filter(Boolean)
    .join(" ");
  return [
    size,
    isNumber(ram.speed) && ram.speed > 0 ? `${num(ram.speed)} MT/s` : "",
    isNumber(ram.modules) && ram.modules > 0
      ? ram.modules === 1
        ? t("1 módulo")
        : t("{0} módulos", num(ram.modules))
      : "",
  ]
    .filter(Boolean)
    .join(" · ");
}

const contextRows: readonly { label: string; value: (context: CaptureContext) => string }[] = [
  { label: "Juego", value: (c) => text(c.game) },
  { label: "Procesador", value: (c) => text(c.cpu) },
  { label: "Tarjeta gráfica", value: (c) => text(c.gpu) },
  { label: "Driver", value: (c) => text(c.driver) },
  { label: "Memoria", value: (c) => memoryText(c.ram) },
  { label: "Windows", value: (c) => text(c.os) },
  { label: "Frecuencia del monitor", value: (c) => text(c.max_hz) },
  { label: "Memoria de vídeo (GB)", value: (c) => text(c.vram_total_gb) },
  { label: "Preset de DLSS", value: (c) => text(c.dlss_letter) },
];

// The rows of the capture's context that it holds, in the page's order, each label in Spanish.
export function contextFacts(context: CaptureContext): { label: string; value: string }[] {
  return contextRows
    .map((row) => ({ label: row.label, value: row.value(context) }))
    .filter((row) => row.value && row.value !== "0");
}

// A preset is measured over 20 s of play and 600 frames, counting only frames that carry GPU Busy and
// CPU Busy and last less than 700 ms.
const presetMinFrames = 600;
const presetMinMs = 20000;
const presetLongestFrameMs = 700;

// Whether the capture's frame times alone reach the length a preset measurement needs: when they do
// and it was still not measured, its frames lacked the busy times, not the length.
export function longEnoughForPreset(ft: readonly (number | null)[] | undefined): boolean {
  let frames = 0;
  let total = 0;
  for (const frame of ft ?? []) {
    if (typeof frame !== "number" || !(frame > 0 && frame < presetLongestFrameMs)) continue;
    frames += 1;
    total += frame;
  }
  return frames >= presetMinFrames && total >= presetMinMs;
}

// The DLSS preset a capture was recorded with, in sentences: which preset it ran, what the
// measurement makes of the PC, or why the capture cannot say.
export function presetLines(preset: DeepScanPreset | undefined, ft?: readonly (number | null)[]): string[] {
  if (!preset) return [];
  if (preset.ok === false) return preset.why ? [preset.why] : [];
  const lines: string[] = [];
  if (preset.preset) lines.push(t("Se grabó con el preset {0}.", preset.preset));
  else if (preset.measured === false && longEnoughForPreset(ft))
    lines.push(
      t(
        "La captura no trae GPU Busy y CPU Busy en suficientes cuadros para medir el preset: hacen falta 20 s de juego y 600 cuadros con esos tiempos.",
      ),
    );
  else if (preset.measured === false)
    lines.push(t("La captura es corta para medir el preset: hacen falta 20 s de juego y 600 cuadros."));
  else lines.push(t("La captura no se atribuyó a un preset: la tarjeta no es RTX o el juego no usaba DLSS."));
  if (preset.rec) lines.push(t("El preset que conviene a tu PC: {0}.", preset.rec));
  if (preset.preds_txt) lines.push(t("FPS estimados por preset: {0}", preset.preds_txt));
  return lines;
}
