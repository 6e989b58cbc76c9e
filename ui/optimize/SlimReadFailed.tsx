import { t } from "../shared/words";

// A read of Windows ligero's panels that failed: what could not be read, and a new try.
export function SlimReadFailed({ text, onRetry }: { text: string; onRetry: () => void }) {
  return (
    <div class="slim-read-failed">
      <p class="restore-failed">{text}</p>
      <button type="button" class="btn" onClick={onRetry}>
        {t("Reintentar")}
      </button>
    </div>
  );
}
