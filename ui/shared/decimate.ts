// A long series drawn on a few hundred pixels: each pixel column keeps the lowest and the highest
// point that falls in it, in their order, so that a single spike among half a million frames is still
// drawn at every zoom.
export interface Decimated {
  x: number[];
  y: (number | null)[];
}

// The index of the first x at or after `value` (x rises).
export function lowerBound(x: ArrayLike<number>, value: number): number {
  let low = 0;
  let high = x.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if ((x[middle] as number) < value) low = middle + 1;
    else high = middle;
  }
  return low;
}

export function decimate(
  x: ArrayLike<number>,
  y: ArrayLike<number | null>,
  from: number,
  to: number,
  columns: number,
): Decimated {
  // One point beyond each end keeps the line running to the edges of the view.
  const first = Math.max(0, lowerBound(x, from) - 1);
  const last = Math.min(x.length, lowerBound(x, to) + 1);
  const count = last - first;
  const out: Decimated = { x: [], y: [] };
  if (count <= 0) return out;
  if (count <= columns * 2 || columns < 1) {
    for (let i = first; i < last; i++) {
      out.x.push(x[i] as number);
      out.y.push(y[i] ?? null);
    }
    return out;
  }
  const width = (to - from) / columns;
  let bucket = -1;
  let lowAt = -1;
  let highAt = -1;
  const flush = () => {
    if (lowAt < 0) return;
    const pair = lowAt <= highAt ? [lowAt, highAt] : [highAt, lowAt];
    for (const at of pair[0] === pair[1] ? [pair[0]] : pair) {
      out.x.push(x[at as number] as number);
      out.y.push(y[at as number] ?? null);
    }
  };
  for (let i = first; i < last; i++) {
    const value = y[i];
    const column = Math.floor(((x[i] as number) - from) / width);
    if (column !== bucket) {
      flush();
      bucket = column;
      lowAt = -1;
      highAt = -1;
    }
    if (value === null || value === undefined || !Number.isFinite(value)) continue;
    if (lowAt < 0 || value < (y[lowAt] as number)) lowAt = i;
    if (highAt < 0 || value > (y[highAt] as number)) highAt = i;
  }
  flush();
  return out;
}
