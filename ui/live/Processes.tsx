import { withUnit } from "../shared/format";
import { Panel } from "../shared/Panel";
import type { Snapshot } from "../shared/snapshot";
import { t } from "../shared/words";
import { emptyListNotes } from "./process_view";

// The processes that use the most processor and memory, and those that use the graphics card.
export function Processes({ s }: { s: Snapshot }) {
  const top = s.top ?? [];
  const gpuTop = s.gpu_top ?? [];
  const notes = emptyListNotes(s);
  return (
    <Panel title={t("Procesos que más consumen")}>
      <div class="grid cols-2">
        <table class="list">
          <thead>
            <tr>
              <th>{t("Proceso")}</th>
              <th class="num">{t("Procesador")}</th>
              <th class="num">{t("Memoria")}</th>
            </tr>
          </thead>
          <tbody>
            {top.length === 0 && (
              <tr>
                <td colSpan={3} class="muted">
                  {notes.cpu}
                </td>
              </tr>
            )}
            {top.map((row) => (
              <tr key={row.pid}>
                <td>{row.name}</td>
                <td class="num">{withUnit(row.cpu, "%", 1)}</td>
                <td class="num">{withUnit(row.ram_mb, "MB")}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <table class="list">
          <thead>
            <tr>
              <th>{t("Usa la tarjeta gráfica")}</th>
              <th class="num">{t("Tarjeta")}</th>
              <th class="num">{t("Memoria de vídeo")}</th>
            </tr>
          </thead>
          <tbody>
            {gpuTop.length === 0 && (
              <tr>
                <td colSpan={3} class="muted">
                  {notes.gpu}
                </td>
              </tr>
            )}
            {gpuTop.map((row) => (
              <tr key={row.pid}>
                <td>
                  {row.name}
                  {row.engine && <span class="muted"> · {row.engine}</span>}
                </td>
                <td class="num">{withUnit(row.gpu, "%", 1)}</td>
                <td class="num">{withUnit(row.vram_mb, "MB")}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Panel>
  );
}
