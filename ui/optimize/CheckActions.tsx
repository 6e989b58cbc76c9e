import { useState } from "preact/hooks";
import { post } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { type CheckActionData, type CheckData, type CheckItem, canIgnore } from "./checks_view";

export interface CheckReply {
  ok?: boolean;
  msg?: string;
  reboot?: boolean;
  // A fix whose new analysis could not start: the list still shows the PC as it was before it.
  analysis_msg?: string;
}

interface Props {
  row: CheckData;
  // Asks the panel to read the analysis again after a change.
  onChanged: () => void;
  // Opens the BIOS guide of a topic; without it a guide action shows no button.
  onGuide?: (topic: string) => void;
}

interface PendingFix {
  id: string;
  label: string;
  confirm: string;
}

// Applies one fix under the terms: the program asks for them the first time and refuses while the
// game runs; either way the reply says what happened.
async function applyFix(fix: PendingFix, onChanged: () => void): Promise<void> {
  const reply = await post<CheckReply>(
    "/api/fix",
    { id: fix.id },
    { change: fix.label, failure: t("No se pudo aplicar.") },
  );
  if (reply.kind === "ok") {
    toast(reply.data.msg || t("Cambio aplicado."), "good");
    if (reply.data.reboot) toast(t("Reinicia la PC para que el cambio surta efecto."), "warn");
    if (reply.data.analysis_msg) toast(reply.data.analysis_msg, "warn");
    onChanged();
  } else if (reply.kind === "failed") {
    onChanged();
  } else if (reply.kind === "lost") {
    toast(t("VQ Control no respondió."), "bad");
  }
}

async function openTarget(target: string): Promise<void> {
  await post<CheckReply>("/api/open", { target }, { failure: t("No se pudo abrir.") });
}

// A choice the program could not save is told in red by the client; it holds until the program closes,
// so the list is read again either way.
async function setIgnored(id: string, on: boolean, onChanged: () => void): Promise<void> {
  const reply = await post<CheckReply>("/api/checks/ignore", { id, on });
  if (reply.kind === "ok") toast(on ? t("Ignorado: ya no cuenta como problema.") : t("Se vuelve a revisar."), "info");
  if (reply.kind === "ok" || reply.kind === "failed") onChanged();
}

function SelectAction({ items, onFix }: { items: CheckItem[]; onFix: (fix: PendingFix) => void }) {
  const current = items.find((item) => item.sel) ?? items[0];
  const [chosen, setChosen] = useState(current?.id ?? "");
  const item = items.find((each) => each.id === chosen);
  return (
    <span class="row">
      <select aria-label={t("Elige un valor")} value={chosen} onChange={(e) => setChosen(e.currentTarget.value)}>
        {items.map((each) => (
          <option key={each.id} value={each.id}>
            {each.label}
            {each.sel ? ` (${t("actual")})` : ""}
          </option>
        ))}
      </select>
      <button
        type="button"
        class="btn btn-small"
        disabled={!item || item.sel === true}
        onClick={() => item?.id && onFix({ id: item.id, label: item.label ?? "", confirm: item.confirm ?? "" })}
      >
        {t("Aplicar")}
      </button>
    </span>
  );
}

// The buttons of one row: the action its check offers, and setting it aside or back.
export function CheckActions({ row, onChanged, onGuide }: Props) {
  const [asking, setAsking] = useState<PendingFix | null>(null);
  const [busy, setBusy] = useState(false);
  const [howShown, setHowShown] = useState(false);
  const action: CheckActionData | null = row.action ?? null;
  const id = row.id ?? "";

  const run = async (fix: PendingFix) => {
    setBusy(true);
    await applyFix(fix, onChanged);
    setBusy(false);
  };
  const ask = (fix: PendingFix) => (fix.confirm ? setAsking(fix) : void run(fix));

  const buttons = [];
  if (action?.type === "fix" && id) {
    buttons.push(
      <button
        key="fix"
        type="button"
        class="btn btn-primary btn-small"
        disabled={busy}
        onClick={() => ask({ id, label: row.name ?? id, confirm: action.confirm ?? "" })}
      >
        {action.label || t("Aplicar")}
      </button>,
    );
  } else if (action?.type === "multi" && Array.isArray(action.items)) {
    for (const item of action.items) {
      if (!item.id) continue;
      const fix = { id: item.id, label: item.label ?? item.id, confirm: item.confirm ?? "" };
      buttons.push(
        <button key={item.id} type="button" class="btn btn-small" disabled={busy} onClick={() => ask(fix)}>
          {item.label}
        </button>,
      );
    }
  } else if (action?.type === "select" && Array.isArray(action.items) && action.items.length > 0) {
    buttons.push(<SelectAction key="select" items={action.items} onFix={ask} />);
  } else if (action?.type === "open" && action.target) {
    const target = action.target;
    buttons.push(
      <button key="open" type="button" class="btn btn-small" onClick={() => void openTarget(target)}>
        {action.label || t("Abrir")}
      </button>,
    );
  } else if (action?.type === "guide" && action.topic && onGuide) {
    const topic = action.topic;
    buttons.push(
      <button key="guide" type="button" class="btn btn-small" onClick={() => onGuide(topic)}>
        {action.label || t("Ver instrucciones")}
      </button>,
    );
  } else if (action?.type === "info" && action.text) {
    buttons.push(
      <button key="info" type="button" class="btn btn-small btn-ghost" onClick={() => setHowShown(!howShown)}>
        {action.label || t("Cómo")}
      </button>,
    );
  }
  if (id && row.status === "ignored") {
    buttons.push(
      <button
        key="unignore"
        type="button"
        class="btn btn-small btn-ghost"
        onClick={() => setIgnored(id, false, onChanged)}
      >
        {t("Dejar de ignorar")}
      </button>,
    );
  } else if (id && canIgnore(row)) {
    buttons.push(
      <button
        key="ignore"
        type="button"
        class="btn btn-small btn-ghost"
        onClick={() => setIgnored(id, true, onChanged)}
      >
        {t("Ignorar")}
      </button>,
    );
  }
  return (
    <>
      {buttons}
      {howShown && action?.text && <p class="check-how">{action.text}</p>}
      {asking && (
        <ConfirmDialog
          title={asking.label}
          confirm={t("Aplicar")}
          onAnswer={(yes) => {
            const fix = asking;
            setAsking(null);
            if (yes) void run(fix);
          }}
        >
          <p>{asking.confirm}</p>
          {action?.reboot && <p class="muted">{t("Hace falta reiniciar la PC después.")}</p>}
        </ConfirmDialog>
      )}
    </>
  );
}
