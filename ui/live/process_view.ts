// What the process tables say when a list is empty. Both lists come from the same reading, and both
// are emptied when it is too old: an empty GPU list beside a fresh processor list is Windows giving no
// per-process use of the card; with both empty, the reading has not come yet.
import type { Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";

export function emptyListNotes(s: Pick<Snapshot, "top" | "gpu_top">): { cpu: string; gpu: string } {
  const waiting = t("La lista llega en unos segundos.");
  if ((s.top ?? []).length === 0) return { cpu: waiting, gpu: waiting };
  return { cpu: "", gpu: t("Windows no da el uso de la tarjeta por proceso en este equipo.") };
}
