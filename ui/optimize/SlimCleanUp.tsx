import { useState } from "preact/hooks";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { num } from "../shared/format";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import { megabytes, type SlimStatus } from "./slim_view";

// Disk clean-up: what each target would free, chosen one by one.
export function SlimCleanUp({
  status,
  busy,
  cleaning,
  onClean,
}: {
  status: SlimStatus;
  busy: boolean;
  // A clean-up runs now, asked for here or before the section was opened again.
  cleaning: boolean;
  onClean: (ids: string[]) => void;
}) {
  const targets = status.clean ?? [];
  const [chosen, setChosen] = useState<string[]>(() =>
    targets.filter((target) => target.level === "safe").map((target) => target.id),
  );
  const [asked, setAsked] = useState(false);
  const bytes = targets.filter((target) => chosen.includes(target.id)).reduce((sum, target) => sum + target.bytes, 0);
  const toggle = (id: string, on: boolean) =>
    setChosen(on ? [...chosen.filter((c) => c !== id), id] : chosen.filter((c) => c !== id));
  return (
    <section class="panel">
      <header>
        <h2>{t("Limpieza de disco")}</h2>
      </header>
      {targets.map((target) => (
        <label key={target.id} class="check slim-clean">
          <input
            type="checkbox"
            checked={chosen.includes(target.id)}
            onChange={(event) => toggle(target.id, (event.currentTarget as HTMLInputElement).checked)}
          />
          <span class="check-name">{target.name}</span>
          <span class="check-detail muted">{target.desc}</span>
          <span class="check-value figures">{num(megabytes(target.bytes), target.bytes < 10485760 ? 1 : 0)} MB</span>
        </label>
      ))}
      <div class="row spread">
        <span class="figures">{t("Se liberarán unos {0} MB", num(megabytes(bytes), bytes < 10485760 ? 1 : 0))}</span>
        <button
          type="button"
          class="btn btn-primary"
          disabled={busy || chosen.length === 0}
          onClick={() => setAsked(true)}
        >
          {t("Limpiar")}
        </button>
      </div>
      {cleaning && <Progress label={t("Limpiando…")} detail={t("Lo que esté en uso se queda.")} />}
      {status.not_cleaned && <p class="muted">{status.not_cleaned}</p>}
      {asked && (
        <ConfirmDialog
          title={t("Limpieza de disco")}
          confirm={t("Limpiar")}
          danger
          onAnswer={(yes) => {
            setAsked(false);
            if (yes) onClean(chosen);
          }}
        >
          <p>{t("Los archivos elegidos se borran para siempre. Lo que esté en uso se queda.")}</p>
        </ConfirmDialog>
      )}
    </section>
  );
}
