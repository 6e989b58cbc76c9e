// The series the capture view draws, made once per capture: the time at which each frame ended, the
// stutter marks on that axis, and the per-second sensor lines.
import type { Capture } from "./capture";

export interface FrameSeries {
  // Seconds from the start of the capture at which each frame ended.
  x: Float64Array;
  ft: Float64Array;
}

export function frameSeries(ft: readonly (number | null)[] | undefined): FrameSeries {
  const count = ft?.length ?? 0;
  const x = new Float64Array(count);
  const values = new Float64Array(count);
  let clock = 0;
  for (let i = 0; i < count; i++) {
    const value = ft?.[i];
    const ms = typeof value === "number" && Number.isFinite(value) && value > 0 ? value : 0;
    clock += ms / 1000;
    x[i] = clock;
    values[i] = ms;
  }
  return { x, ft: values };
}

// The stutters that the deep scan found, as times on the frame axis.
export function stutterMarks(capture: Capture): number[] {
  const list = capture.deep?.stutter?.list ?? [];
  return list.map((mark) => mark.t).filter((t): t is number => typeof t === "number" && Number.isFinite(t));
}

export interface SensorLine {
  key: string;
  values: (number | null)[];
}

export function sensorLines(capture: Capture, keys: readonly string[]): { x: number[]; lines: SensorLine[] } {
  const samples = (capture.sensors ?? []).filter((s) => typeof s.t === "number" && Number.isFinite(s.t));
  const x = samples.map((s) => s.t as number);
  const lines = keys
    .map((key) => ({
      key,
      values: samples.map((s) => {
        const value = s[key];
        return typeof value === "number" && Number.isFinite(value) ? value : null;
      }),
    }))
    .filter((line) => line.values.some((v) => v !== null));
  return { x, lines };
}
