import { Icon } from "../shared/Icon";
import { lang } from "../shared/lang";
import { t } from "../shared/words";
import { PdfActions } from "./PdfActions";

// The report page in the page's language; `print` opens the browser's print dialog once it loads.
export function reportAddress(language: string, print: boolean): string {
  return `/report?lang=${language === "en" ? "en" : "es"}${print ? "&print=1" : ""}`;
}

export function ReportPanel() {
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
      <PdfActions
        route="/api/report/pdf"
        language={lang.value}
        address={(print) => reportAddress(lang.value, print)}
        viewLabel={t("Ver reporte")}
        busyDetail={t("VQ Control reúne el estado del equipo y lo imprime; puede tardar hasta un minuto.")}
      />
    </section>
  );
}
