import { Icon } from "../shared/Icon";
import { lang, setLang } from "../shared/lang";
import { t } from "../shared/words";
import { QuitButton } from "./QuitButton";
import { current, go, sections } from "./sections";

const version = document.querySelector('meta[name="vq-version"]')?.getAttribute("content") ?? "";

export function Nav() {
  return (
    <nav class="nav" aria-label={t("Secciones")}>
      <div class="brand">
        <img src="/img/emblema_96.webp" alt="" />
        <div>
          <strong>VQ Control</strong>
          <span>v{version}</span>
        </div>
      </div>
      {sections.map((section) => (
        <button
          key={section.id}
          type="button"
          class="nav-item"
          aria-current={current.value === section.id ? "page" : undefined}
          onClick={() => go(section.id)}
        >
          <Icon name={section.icon} />
          {t(section.name)}
        </button>
      ))}
      <div class="nav-foot">
        <span>
          <Icon name="lang" size={14} /> {t("Idioma")}
        </span>
        <fieldset class="lang-switch">
          <legend class="visually-hidden">{t("Idioma")}</legend>
          <button type="button" aria-pressed={lang.value === "es"} onClick={() => setLang("es")}>
            Español
          </button>
          <button type="button" aria-pressed={lang.value === "en"} onClick={() => setLang("en")}>
            English
          </button>
        </fieldset>
        <QuitButton />
      </div>
    </nav>
  );
}
