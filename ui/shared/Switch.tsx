import { useId } from "preact/hooks";

interface Props {
  label: string;
  hint?: string;
  checked: boolean;
  disabled?: boolean;
  onChange: (checked: boolean) => void;
}

// An on/off preference; says "Sí" or "No" beside the knob so that its state is read without colour.
export function Switch({ label, hint, checked, disabled, onChange }: Props) {
  const id = useId();
  return (
    <label class="switch" for={id}>
      <span class="switch-text">
        <span>{label}</span>
        {hint && <span class="switch-hint">{hint}</span>}
      </span>
      <input
        id={id}
        type="checkbox"
        role="switch"
        aria-checked={checked}
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange((event.currentTarget as HTMLInputElement).checked)}
      />
      <span class="switch-knob" aria-hidden="true" />
    </label>
  );
}
