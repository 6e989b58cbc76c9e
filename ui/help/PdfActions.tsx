import { signal } from "@preact/signals";
import type { ComponentChildren } from "preact";
import { post } from "../shared/api";
import { Icon } from "../shared/Icon";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { withoutOpeningPromise } from "./pdf_offer";

export interface PdfReply {
  ok?: boolean;
  fallback?: boolean;
  msg?: string;
}

interface PdfActionsProps {
  // The route that prints the page to a PDF in Downloads.
  route: string;
  language: string;
  // The printable page; with `print` it opens the browser's print dialog once it loads.
  address: (print: boolean) => string;
  viewLabel: string;
  // What the wait says while the program prints.
  busyDetail: string;
  children?: ComponentChildren;
}

// The browser lets a page open a window only for a few seconds after the player's click (five in
// Chromium and Edge); the program's answer may come a minute later, and a window opened then is blocked
// as a pop-up. The page opens only while the click surely still counts, and says whether it did.
const clickCountsMs = 4000;

function openWhileClicked(address: string, clickedAt: number): boolean {
  if (Date.now() - clickedAt > clickCountsMs) return false;
  if (navigator.userActivation && !navigator.userActivation.isActive) return false;
  const opened = window.open(address, "_blank");
  if (!opened) return false;
  opened.opener = null;
  return true;
}

// What each route's export is doing, kept outside the panel: an export goes on when the player leaves
// Ayuda, and the panel shows it still running, or what it ended with, when they come back.
interface ExportState {
  saving: boolean;
  // Why the PDF was not made, when the printable page could not be opened for the player.
  offer: string | null;
}

const pdfExports = signal<Readonly<Record<string, ExportState>>>({});

function setExport(route: string, state: ExportState) {
  pdfExports.value = { ...pdfExports.value, [route]: state };
}

// The printable page and its PDF. The program prints the PDF itself through the browser; when it
// cannot, the printable page opens so the player can save it from the print dialog, or, when the
// browser would block it, the message offers it as a link.
export function PdfActions({ route, language, address, viewLabel, busyDetail, children }: PdfActionsProps) {
  const { saving, offer } = pdfExports.value[route] ?? { saving: false, offer: null };

  const savePdf = async () => {
    const clickedAt = Date.now();
    setExport(route, { saving: true, offer: null });
    // A failure comes with the printable page to open instead: its reply, which says the page opens,
    // is shown when the page did open, and only its reason beside the link when the page is offered.
    const reply = await post<PdfReply>(route, { lang: language }, { ownFailure: true });
    setExport(route, { saving: false, offer: null });
    if (reply.kind === "ok") {
      toast(typeof reply.data.msg === "string" ? reply.data.msg : t("PDF guardado en Descargas"), "good");
      return;
    }
    if (reply.kind !== "failed") return;
    const msg = reply.msg || t("No se pudo crear el PDF.");
    if (reply.data.fallback !== true) toast(msg, "bad");
    else if (openWhileClicked(address(true), clickedAt)) toast(msg, "info");
    else setExport(route, { saving: false, offer: withoutOpeningPromise(msg) });
  };

  if (saving) return <Progress label={t("Creando el PDF…")} detail={busyDetail} />;
  return (
    <>
      <div class="row">
        <button type="button" class="btn" onClick={() => window.open(address(false), "_blank", "noopener")}>
          {viewLabel}
        </button>
        <button type="button" class="btn btn-primary" onClick={() => void savePdf()}>
          <Icon name="download" size={16} />
          {t("Guardar PDF en Descargas")}
        </button>
        {children}
      </div>
      {offer !== null && (
        <p class="pdf-offer" role="status">
          {offer}{" "}
          <a
            href={address(true)}
            target="_blank"
            rel="noopener"
            onClick={() => setExport(route, { saving: false, offer: null })}
          >
            {t("Abrir la versión imprimible")}
          </a>
        </p>
      )}
    </>
  );
}
