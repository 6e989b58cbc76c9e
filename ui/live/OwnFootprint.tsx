import { Panel } from "../shared/Panel";
import type { SuiteFootprint } from "../shared/snapshot";
import { t } from "../shared/words";
import { type FootprintRow, footprintView } from "./footprint_view";

interface Props {
  suite: SuiteFootprint;
  now: unknown;
}

function Row({ row, part }: { row: FootprintRow; part: boolean }) {
  return (
    <tr class={part ? "footprint-part" : "footprint-app"}>
      <td>
        {part ? row.name : <strong>{row.name}</strong>}
        {row.note && <span class="muted"> · {row.note}</span>}
      </td>
      <td class="num">{row.cpu}</td>
      <td class="num">{row.gpu}</td>
      <td class="num">{row.ram}</td>
      <td class="num">{row.io}</td>
    </tr>
  );
}

// What VQ Control itself costs the PC while it measures, and the maker's other apps that are open.
export function OwnFootprint({ suite, now }: Props) {
  const view = footprintView(suite, now);
  return (
    <Panel
      title={t("Lo que usa VQ Control")}
      label={t("Lo que usa VQ Control")}
      aside={view.age && <span class="muted">{view.age}</span>}
    >
      <p>{view.summary}</p>
      {view.apps.length > 0 && (
        <table class="list">
          <thead>
            <tr>
              <th>{t("App y sus partes")}</th>
              <th class="num">{t("Procesador")}</th>
              <th class="num">{t("Tarjeta")}</th>
              <th class="num">{t("Memoria")}</th>
              <th class="num">{t("Lee y escribe en disco")}</th>
            </tr>
          </thead>
          <tbody>
            {view.apps.flatMap((app) => [
              <Row key={app.row.name} row={app.row} part={false} />,
              ...app.parts.map((part) => <Row key={`${app.row.name}/${part.name}`} row={part} part />),
            ])}
          </tbody>
        </table>
      )}
      {view.closed.length > 0 && <p class="muted">{t("Otras apps de VQ sin abrir: {0}.", view.closed.join(", "))}</p>}
    </Panel>
  );
}
