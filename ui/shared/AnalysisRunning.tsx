import { Progress } from "./Progress";
import { t } from "./words";

// The analysis at work, with the stage it has reached when it says one.
export function AnalysisRunning({ stage }: { stage?: string }) {
  return (
    <section class="panel" aria-busy="true">
      <Progress
        label={t("Revisando tu PC…")}
        detail={
          stage ? t("Ahora: {0}", stage) : t("Tarda entre unos segundos y un minuto. Puedes seguir usando VQ Control.")
        }
      />
    </section>
  );
}
