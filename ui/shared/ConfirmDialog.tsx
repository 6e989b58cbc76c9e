import type { ComponentChildren } from "preact";
import { useEffect, useRef } from "preact/hooks";
import { t } from "./words";

interface Props {
  title: string;
  confirm: string;
  danger?: boolean;
  onAnswer: (confirmed: boolean) => void;
  children?: ComponentChildren;
}

// A modal question. Escape and the cancel button both say no; the focus starts on cancel so that
// Enter alone never confirms a deletion.
export function ConfirmDialog({ title, confirm, danger, onAnswer, children }: Props) {
  const dialog = useRef<HTMLDialogElement>(null);
  const cancel = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    const element = dialog.current;
    if (element && !element.open) element.showModal();
    cancel.current?.focus();
    return () => element?.close();
  }, []);
  return (
    <dialog
      ref={dialog}
      class="dialog"
      aria-labelledby="dialog-title"
      onCancel={(event) => {
        event.preventDefault();
        onAnswer(false);
      }}
    >
      <h2 id="dialog-title">{title}</h2>
      <div class="dialog-body">{children}</div>
      <div class="dialog-buttons">
        <button type="button" class="btn" ref={cancel} onClick={() => onAnswer(false)}>
          {t("Cancelar")}
        </button>
        <button type="button" class={`btn ${danger ? "btn-danger" : "btn-primary"}`} onClick={() => onAnswer(true)}>
          {confirm}
        </button>
      </div>
    </dialog>
  );
}
