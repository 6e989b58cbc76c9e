interface Props {
  label: string;
  // 0 to 1; absent while the length of the wait is unknown.
  value?: number;
  detail?: string;
}

export function Progress({ label, value, detail }: Props) {
  const known = typeof value === "number" && Number.isFinite(value);
  const share = known ? Math.max(0, Math.min(1, value)) : 0;
  return (
    <div class="progress">
      <div class="progress-text">
        <span>{label}</span>
        {known && <span class="figures">{Math.round(share * 100)} %</span>}
      </div>
      <div
        class={`progress-bar${known ? "" : " progress-busy"}`}
        role="progressbar"
        aria-label={label}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={known ? Math.round(share * 100) : undefined}
      >
        <div style={{ width: known ? `${share * 100}%` : undefined }} />
      </div>
      {detail && <div class="progress-detail">{detail}</div>}
    </div>
  );
}
