// How a recording reads while it runs and once kept: its progress and its count of frames.
import { duration, isNumber, num } from "../shared/format";
import { t } from "../shared/words";

export function framesText(frames: unknown): string {
  return frames === 1 ? t("1 cuadro") : t("{0} cuadros", num(frames));
}

// The time recorded, of the length chosen when there is one, and the frames so far.
export function recordingDetail(elapsed: unknown, length: unknown, frames: unknown): string {
  return isNumber(length) && length > 0
    ? t("{0} de {1} · {2}", duration(elapsed), duration(length), framesText(frames))
    : t("{0} · {1} · hasta que la detengas", duration(elapsed), framesText(frames));
}
