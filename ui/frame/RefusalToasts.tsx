import { useEffect } from "preact/hooks";
import { refusalShown } from "../shared/api";
import { toast } from "../shared/Toast";

// What the program refused (the game is open, other long work) or could not do is told as a toast.
export function RefusalToasts() {
  const refusal = refusalShown.value;
  useEffect(() => {
    if (refusal) toast(refusal.msg, refusal.level);
  }, [refusal]);
  return null;
}
