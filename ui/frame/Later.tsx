import { EmptyState } from "../shared/EmptyState";
import { t } from "../shared/words";
import type { Section } from "./sections";

// A section that this version does not have yet says so, and nothing more.
export function Later({ section }: { section: Section }) {
  return (
    <div class="later panel">
      <EmptyState icon={section.icon} title={t("{0} llega en una próxima versión", t(section.name))}>
        <p>
          {t("Esta versión trae En vivo y Analizador: mira cómo corre el juego y graba capturas para analizarlas.")}
        </p>
      </EmptyState>
    </div>
  );
}
