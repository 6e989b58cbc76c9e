import { Icon } from "../shared/Icon";
import { LevelBadge } from "../shared/LevelBadge";
import { t } from "../shared/words";
import { snapshot } from "./poller";
import type { Section } from "./sections";

// The section's name, and what the whole program depends on: is the game open, and does VQ Control
// have administrator rights.
export function StatusBar({ section }: { section: Section }) {
  const s = snapshot.value;
  const game = s.game;
  const known = game !== undefined;
  const gameName = game?.running ? game.title || game.name || t("Juego") : "";
  return (
    <header class="statusbar">
      <h1>{t(section.name)}</h1>
      {known && (
        <span class="status-chip" title={gameName}>
          <Icon name="game" size={16} />
          {game?.running ? (
            <>
              <LevelBadge level="good" label={t("Abierto")} />
              <span>{gameName}</span>
            </>
          ) : (
            <>
              <LevelBadge level="off" label={t("Cerrado")} />
              <span>{t("Ningún juego abierto")}</span>
            </>
          )}
        </span>
      )}
      {typeof s.admin === "boolean" && (
        <span class="status-chip">
          <Icon name="shield" size={16} />
          {s.admin ? (
            <LevelBadge level="good" label={t("Administrador")} />
          ) : (
            <LevelBadge level="warn" label={t("Sin permisos de administrador")} />
          )}
        </span>
      )}
    </header>
  );
}
