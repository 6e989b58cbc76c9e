import type { ComponentChildren } from "preact";
import { useState } from "preact/hooks";
import { post } from "../shared/api";
import { Icon } from "../shared/Icon";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";

export interface PdfReply {
  ok?: boolean;
  fallback?: boolean;
  msg?: string;
}

interface PdfActionsProps {
  // The route that prints the page to a PDF in Downloads.
  route: string;
  language: string;
  // Opens the printable page, with the browser's print dialog when `print` is set.
  openPage: (print: boolean) => void;
  viewLabel: string;
  // What the wait says while the program prints.
  busyDetail: string;
  children?: ComponentChildren;
}

// The printable page and its PDF. The program prints the PDF itself through the browser; when it
// cannot, the printable page opens so the player can save it from the print dialog.
export function PdfActions({ route, language, openPage, viewLabel, busyDetail, children }: PdfActionsProps) {
  const [saving, setSaving] = useState(false);

  const savePdf = async () => {
    setSaving(true);
    const reply = await post<PdfReply>(route, { lang: language });
    setSaving(false);
    if (reply.kind !== "ok") return;
    const data = reply.data;
    if (data.ok) {
      toast(typeof data.msg === "string" ? data.msg : t("PDF guardado en Descargas"), "good");
      return;
    }
    if (typeof data.msg === "string" && data.msg) toast(data.msg, "info");
    if (data.fallback) openPage(true);
  };

  if (saving) return <Progress label={t("Creando el PDF…")} detail={busyDetail} />;
  return (
    <div class="row">
      <button type="button" class="btn" onClick={() => openPage(false)}>
        {viewLabel}
      </button>
      <button type="button" class="btn btn-primary" onClick={() => void savePdf()}>
        <Icon name="download" size={16} />
        {t("Guardar PDF en Descargas")}
      </button>
      {children}
    </div>
  );
}
