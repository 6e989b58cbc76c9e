import { useEffect, useRef, useState } from "preact/hooks";
import "./manual.css";
import { get, post } from "../shared/api";
import { EmptyState } from "../shared/EmptyState";
import { Icon } from "../shared/Icon";
import { lang } from "../shared/lang";
import { Progress } from "../shared/Progress";
import { t } from "../shared/words";
import { linkTarget, type Manual, type ManualReply, manualAddress, readManual } from "./manual_view";
import { PdfActions } from "./PdfActions";

// The manual's text is the program's own, written from its built-in markdown with every character
// escaped, so it is shown as the program wrote it. A link followed with the mouse or the keyboard
// comes to `onLink` as a click.
function ManualText({ manual, onLink }: { manual: Manual; onLink: (event: MouseEvent) => void }) {
  const box = useRef<HTMLElement>(null);
  useEffect(() => {
    if (box.current) box.current.innerHTML = manual.html;
  }, [manual.html]);
  useEffect(() => {
    const text = box.current;
    text?.addEventListener("click", onLink);
    return () => text?.removeEventListener("click", onLink);
  }, [onLink]);
  return <article class="manual-text" ref={box} />;
}

export function ManualPanel() {
  const language = lang.value;
  const [manual, setManual] = useState<Manual | null>(null);
  const [lost, setLost] = useState(false);
  // Moves with each "Reintentar", which asks for the manual again.
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    setManual(null);
    setLost(false);
    void get<ManualReply>(`/api/manual?lang=${language}`).then((reply) => {
      if (!current) return;
      const read = reply.kind === "ok" ? readManual(reply.data) : null;
      setManual(read);
      setLost(read === null);
    });
    return () => {
      current = false;
    };
  }, [language, attempt]);

  // The window's address names the section and panel, so the manual's own anchors scroll the text
  // instead of changing it.
  const show = (id: string) => {
    document.getElementById(id)?.scrollIntoView({ behavior: "smooth", block: "start" });
  };

  const jump = (id: string) => (event: MouseEvent) => {
    event.preventDefault();
    show(id);
  };

  const onLink = (event: MouseEvent) => {
    const link = (event.target as HTMLElement | null)?.closest("a");
    if (!link || !manual) return;
    const target = linkTarget(link.getAttribute("href") ?? "", manual);
    if (target.kind === "other") return;
    event.preventDefault();
    if (target.kind === "anchor") show(target.id);
    else void post("/api/open", { what: target.what }, { failure: t("No se pudo abrir.") });
  };

  if (!manual) {
    return (
      <section class="panel manual-panel">
        <header>
          <Icon name="help" />
          <h2>{t("Manual de usuario")}</h2>
        </header>
        {lost ? (
          <EmptyState icon="help" title={t("No se pudo abrir el manual")}>
            <p>{t("VQ Control no respondió. Vuelve a intentarlo en unos segundos.")}</p>
            <button type="button" class="btn" onClick={() => setAttempt((n) => n + 1)}>
              {t("Reintentar")}
            </button>
          </EmptyState>
        ) : (
          <Progress label={t("Abriendo el manual…")} />
        )}
      </section>
    );
  }

  const makerLinks = [
    { what: "mail", shown: manual.contact, label: t("Escribir al autor") },
    { what: "donate", shown: manual.donate, label: t("Donar") },
    { what: "telvano", shown: manual.site, label: t("Web del autor") },
  ].filter((link) => link.shown);

  return (
    <section class="panel manual-panel">
      <header>
        <Icon name="help" />
        <h2>{manual.title || t("Manual de usuario")}</h2>
        <span class="manual-edition">{t("Versión {0} · {1}", manual.version, manual.date)}</span>
      </header>
      <PdfActions
        route="/api/manual/pdf"
        language={language}
        address={(print) => manualAddress(language, print)}
        viewLabel={t("Versión imprimible")}
        busyDetail={t("VQ Control imprime el manual con el navegador; puede tardar hasta un minuto.")}
      >
        {makerLinks.map((link) => (
          <button
            key={link.what}
            type="button"
            class="btn"
            onClick={() => void post("/api/open", { what: link.what }, { failure: t("No se pudo abrir.") })}
          >
            {link.label}
          </button>
        ))}
      </PdfActions>
      <div class="manual-body">
        <nav class="manual-contents" aria-label={t("Contenido")}>
          <h3>{t("Contenido")}</h3>
          <ol>
            {manual.contents.map((chapter) => (
              <li key={chapter.id}>
                <a href={`#${chapter.id}`} onClick={jump(chapter.id)}>
                  {chapter.title}
                </a>
                {chapter.sub.length > 0 && (
                  <ol>
                    {chapter.sub.map((part) => (
                      <li key={part.id}>
                        <a href={`#${part.id}`} onClick={jump(part.id)}>
                          {part.title}
                        </a>
                      </li>
                    ))}
                  </ol>
                )}
              </li>
            ))}
          </ol>
        </nav>
        <ManualText manual={manual} onLink={onLink} />
      </div>
    </section>
  );
}
