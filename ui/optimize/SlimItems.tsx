import { useState } from "preact/hooks";
import { EmptyState } from "../shared/EmptyState";
import { LevelBadge } from "../shared/LevelBadge";
import { Switch } from "../shared/Switch";
import { t } from "../shared/words";
import { bySubsection, canSwitch, itemLevel, itemsByGroup, type SlimItem, type SlimStatus } from "./slim_view";

function ItemRow({ item, busy, onSwitch }: { item: SlimItem; busy: boolean; onSwitch: (on: boolean) => void }) {
  const badge = itemLevel(item.level);
  const notes = [
    item.used ? t("Lo usas") : "",
    item.changed ? t("Cambiado por VQ") : "",
    item.running ? t("En ejecución") : "",
    item.scope ?? "",
  ].filter(Boolean);
  return (
    <div class="check slim-item" data-id={item.id}>
      <div class="check-name">
        <LevelBadge level={badge.level} label={t(badge.label)} />
        <span>{item.name}</span>
      </div>
      <div class="check-detail">
        <div>{item.desc}</div>
        {item.tech && <div class="muted slim-tech">{item.tech}</div>}
        {notes.length > 0 && <div class="muted">{notes.join(" · ")}</div>}
      </div>
      <div class="check-value">
        <Switch
          label={item.state === "on" ? t("Encendido") : t("Apagado")}
          checked={item.state === "on"}
          disabled={busy || !canSwitch(item)}
          onChange={onSwitch}
        />
      </div>
    </div>
  );
}

// Every item by its section, with a search over names, technical names and descriptions.
export function SlimItems({
  status,
  busy,
  onSwitch,
}: {
  status: SlimStatus;
  busy: boolean;
  onSwitch: (id: string, on: boolean) => void;
}) {
  const [search, setSearch] = useState("");
  const [open, setOpen] = useState<string | null>(null);
  const groups = itemsByGroup(status, search);
  return (
    <section class="panel">
      <header class="spread">
        <h2>{t("Servicios, tareas y apps")}</h2>
        <input
          class="field slim-search"
          type="search"
          placeholder={t("Buscar (nombre o servicio)")}
          aria-label={t("Buscar (nombre o servicio)")}
          value={search}
          onInput={(event) => setSearch((event.currentTarget as HTMLInputElement).value)}
        />
      </header>
      {groups.length === 0 && (
        <EmptyState icon="info" title={search ? t("Nada coincide con la búsqueda") : t("No hay elementos en esta PC")}>
          {search ? t("Prueba con otra palabra, como «telemetría» o «Xbox».") : ""}
        </EmptyState>
      )}
      {groups.map(({ group, items, off, total }) => {
        const shown = search !== "" || open === group.id;
        return (
          <div key={group.id} class="slim-group">
            <button
              type="button"
              class="link-button slim-group-head"
              aria-expanded={shown}
              onClick={() => setOpen(open === group.id ? null : group.id)}
            >
              <span>{group.name}</span>
              <span class="muted figures">{t("{0} de {1} apagados", off, total)}</span>
            </button>
            {shown && (
              <div>
                <p class="muted">{group.desc}</p>
                {bySubsection(status, items).map((sub) => {
                  const rows = sub.items.map((item) => (
                    <ItemRow key={item.id} item={item} busy={busy} onSwitch={(on) => onSwitch(item.id, on)} />
                  ));
                  if (!sub.name) return <div key={sub.id ?? ""}>{rows}</div>;
                  return (
                    <section key={sub.id ?? ""} aria-label={sub.name}>
                      <h3 class="slim-sub-head">{sub.name}</h3>
                      {rows}
                    </section>
                  );
                })}
              </div>
            )}
          </div>
        );
      })}
    </section>
  );
}
