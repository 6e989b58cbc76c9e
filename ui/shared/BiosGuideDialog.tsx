import { useEffect, useRef, useState } from "preact/hooks";
import { get, post } from "./api";
import { ConfirmDialog } from "./ConfirmDialog";
import { EmptyState } from "./EmptyState";
import { FindingCard } from "./FindingCard";
import { type OpenReply, type RestartOutcome, restartOutcome } from "./firmware_restart";
import { Progress } from "./Progress";
import { t } from "./words";
import "./BiosGuideDialog.css";

interface GuideStep {
  text?: string;
  path?: string[];
  value?: string | null;
}

export interface BiosGuide {
  topic?: string;
  title?: string;
  board?: string;
  manual_url?: string;
  platform?: string;
  found?: boolean;
  brand?: string;
  tabs?: string[];
  steps?: GuideStep[];
  warnings?: string[];
  note?: string;
  msg?: string;
  detail?: string;
  // The PC starts through UEFI, so it can be restarted straight into the firmware setup.
  can_reboot_fw: boolean;
}

export interface BiosGuideProps {
  // The check's guide topic: "tpm", "secureboot" or "xmp".
  topic: string;
  onClose: () => void;
}

function Step({ step }: { step: GuideStep }) {
  const path = (step.path ?? []).filter(Boolean);
  return (
    <li>
      <div>{step.text}</div>
      {(path.length > 0 || step.value) && (
        <div class="guide-path">
          {path.map((name, index) => (
            <span key={`${index}-${name}`}>
              {index > 0 && <span aria-hidden="true"> › </span>}
              <code>{name}</code>
            </span>
          ))}
          {step.value && (
            <span>
              {path.length > 0 && " → "}
              <strong>{step.value}</strong>
            </span>
          )}
        </div>
      )}
    </li>
  );
}

// The restart straight into the firmware setup that the guide's first step offers: asked for once
// more, since it closes everything, then told as it went.
function RestartToFirmware() {
  const [asking, setAsking] = useState(false);
  const [sending, setSending] = useState(false);
  const [outcome, setOutcome] = useState<RestartOutcome | null>(null);
  const restart = async () => {
    setSending(true);
    // The dialog tells a restart that failed, with the way in by the key.
    setOutcome(restartOutcome(await post<OpenReply>("/api/open", { target: "uefi" }, { ownFailure: true })));
    setSending(false);
  };
  return (
    <div class="guide-restart">
      <button type="button" class="btn" disabled={sending || outcome?.started === true} onClick={() => setAsking(true)}>
        {t("Reiniciar a la BIOS")}
      </button>
      {sending && <Progress label={t("Pidiendo el reinicio…")} />}
      {outcome && (
        <FindingCard level={outcome.level} title={outcome.text}>
          {outcome.next && <p>{outcome.next}</p>}
        </FindingCard>
      )}
      {asking && (
        <ConfirmDialog
          title={t("¿Reiniciar a la BIOS ahora?")}
          confirm={t("Reiniciar ahora")}
          danger
          onAnswer={(yes) => {
            setAsking(false);
            if (yes) void restart();
          }}
        >
          <p>{t("La PC se reiniciará en 5 segundos y entrará directo a la configuración de la BIOS.")}</p>
          <p class="muted">{t("Guarda tu trabajo y cierra el juego y los demás programas antes de seguir.")}</p>
        </ConfirmDialog>
      )}
    </div>
  );
}

// The step-by-step guide to a firmware setting, written for the player's board maker: the key that
// opens the setup, the menu path to the option, the value to choose, how to save, and the warnings.
export function BiosGuideDialog({ topic, onClose }: BiosGuideProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  const [guide, setGuide] = useState<BiosGuide | null>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    const element = dialog.current;
    if (element && !element.open) element.showModal();
    close.current?.focus();
    return () => element?.close();
  }, []);
  useEffect(() => {
    void get<BiosGuide>(`/api/guide?topic=${encodeURIComponent(topic)}`).then((reply) => {
      if (reply.kind === "ok" && reply.data && typeof reply.data === "object") setGuide(reply.data);
      else setFailed(true);
    });
  }, [topic]);
  return (
    <dialog
      ref={dialog}
      class="dialog guide-dialog"
      aria-labelledby="guide-title"
      onCancel={(event) => {
        event.preventDefault();
        onClose();
      }}
    >
      <h2 id="guide-title">{guide?.title ?? t("Guía de la BIOS")}</h2>
      <div class="dialog-body">
        {!guide && !failed && <Progress label={t("Preparando la guía para tu placa…")} />}
        {failed && <EmptyState icon="info" title={t("No se pudo abrir la guía.")} />}
        {guide && (
          <p class="muted">
            {[guide.brand ?? guide.board, guide.platform].filter(Boolean).join(" · ")}
            {guide.tabs && guide.tabs.length > 0 && ` · ${t("menús: {0}", guide.tabs.join(", "))}`}
          </p>
        )}
        {guide?.found === true && (
          <>
            <ol class="guide-steps">
              {(guide.steps ?? []).map((step, index) => (
                <Step key={`${index}-${step.text}`} step={step} />
              ))}
            </ol>
            {(guide.warnings ?? []).map((warning) => (
              <FindingCard key={warning} level="warn" title={warning} />
            ))}
            {guide.note && <p class="muted">{guide.note}</p>}
          </>
        )}
        {guide?.found === false && (
          <FindingCard level="info" title={guide.msg ?? ""}>
            {guide.detail && <p>{guide.detail}</p>}
          </FindingCard>
        )}
        {guide?.can_reboot_fw === true && <RestartToFirmware />}
        {guide?.found === true && guide.can_reboot_fw !== true && (
          <p class="muted">
            {t(
              "VQ Control no ve que tu PC arranque en modo UEFI, así que no puede reiniciarla directo a la BIOS: usa la tecla del primer paso.",
            )}
          </p>
        )}
        {guide?.manual_url && (
          <p>
            <a href={guide.manual_url} target="_blank" rel="noopener noreferrer">
              {t("Buscar el manual de {0}", guide.board ?? t("tu placa base"))}
            </a>
          </p>
        )}
      </div>
      <div class="dialog-buttons">
        <button type="button" class="btn btn-primary" ref={close} onClick={onClose}>
          {t("Cerrar")}
        </button>
      </div>
    </dialog>
  );
}
