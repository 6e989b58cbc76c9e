import { useState } from "preact/hooks";
import { post } from "../shared/api";
import { Icon } from "../shared/Icon";
import { lang } from "../shared/lang";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";

interface PdfReply {
  ok?: boolean;
  fallback?: boolean;
  msg?: string;
  file?: string;
}

// The report page in the page's language; `print` opens the browser's print dialog once it loads.
export function reportAddress(language: string, print: boolean): string {
  return `/report?lang=${language === "en" ? "en" : "es"}${print ? "&print=1" : ""}`;
}

export function ReportPanel() {
  const [saving, setSaving] = useState(false);

  const open = (print: boolean) => {
    window.open(reportAddress(lang.value, print), "_blank", "noopener");
  };

  // The program prints the PDF itself through the browser; when it cannot, the printable page opens
  // so the player can save it from the print dialog.
  const savePdf = async () => {
    setSaving(true);
    const reply = await post<PdfReply>("/api/report/pdf", { lang: lang.value });
    setSaving(false);
    if (reply.kind !== "ok") return;
    const data = reply.data;
    if (data.ok) {
      toast(typeof data.msg === "string" ? data.msg : t("PDF guardado en Descargas"), "good");
      return;
    }
    if (typeof data.msg === "string" && data.msg) toast(data.msg, "info");
    if (data.fallback) open(true);
  };

  return (
    <section class="panel report-panel">
      <header>
        <Icon name="info" />
        <h2>{t("Reporte técnico")}</h2>
      </header>
      <p>
        {t(
          "Una hoja para soporte con tu equipo, su configuración, lo que VQ Control cambió y tus últimas partidas. Se crea en esta PC y no se envía a ningún sitio.",
        )}
      </p>
      {saving ? (
        <Progress
          label={t("Creando el PDF…")}
          detail={t("VQ Control reúne el estado del equipo y lo imprime; puede tardar hasta un minuto.")}
        />
      ) : (
        <div class="row">
          <button type="button" class="btn" onClick={() => open(false)}>
            {t("Ver reporte")}
          </button>
          <button type="button" class="btn btn-primary" onClick={() => void savePdf()}>
            <Icon name="download" size={16} />
            {t("Guardar PDF en Descargas")}
          </button>
        </div>
      )}
    </section>
  );
}
