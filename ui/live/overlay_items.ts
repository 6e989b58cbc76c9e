// The overlay's item choice as the settings panel changes it: a ticked item joins at the end, an
// unticked one leaves, and the order the player built is kept.
export function toggledItems(items: readonly string[], id: string, on: boolean): string[] {
  const without = items.filter((item) => item !== id);
  return on ? [...without, id] : without;
}
