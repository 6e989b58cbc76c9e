import { useEffect, useState } from "preact/hooks";
import { get, post } from "../shared/api";
import { ConfirmDialog } from "../shared/ConfirmDialog";
import { num } from "../shared/format";
import { Progress } from "../shared/Progress";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { SlimReadFailed } from "./SlimReadFailed";

export interface ShaderCacheView {
  dirs: { name: string; mb: number }[];
  total_mb: number;
}

// The shader caches of the drivers and Windows: their sizes, and emptying them after a driver update.
export function SlimShaderCache({ gameRunning }: { gameRunning: boolean }) {
  const [view, setView] = useState<ShaderCacheView | null>(null);
  const [asked, setAsked] = useState(false);
  const [working, setWorking] = useState(false);
  // The sizes could not be read: told with a way to measure again, in place of a wait that never ends.
  const [failed, setFailed] = useState(false);
  const load = async () => {
    const reply = await get<ShaderCacheView>("/api/shadercache");
    setFailed(reply.kind !== "ok");
    if (reply.kind === "ok") setView(reply.data);
  };
  useEffect(() => {
    void load();
  }, []);
  const clean = async () => {
    setWorking(true);
    try {
      const reply = await post<{ ok?: boolean; msg?: string }>("/api/shadercache");
      if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
      await load();
    } finally {
      setWorking(false);
    }
  };
  return (
    <section class="panel">
      <header>
        <h2>{t("Caché de sombreadores")}</h2>
      </header>
      {failed && (
        <SlimReadFailed
          text={t("No se pudieron medir las cachés de sombreadores.")}
          onRetry={() => {
            setFailed(false);
            void load();
          }}
        />
      )}
      {!view && !failed && <Progress label={t("Midiendo las cachés…")} />}
      {view && view.dirs.length === 0 && <p class="muted">{t("No hay cachés de sombreadores en esta PC.")}</p>}
      {view && view.dirs.length > 0 && (
        <>
          <p class="muted">
            {t("Límpiala solo tras actualizar el driver o si un juego da tirones raros: se reconstruye al jugar.")}
          </p>
          {view.dirs.map((dir) => (
            <div key={dir.name} class="check">
              <span class="check-name">{dir.name}</span>
              <span class="check-value figures">{num(dir.mb)} MB</span>
            </div>
          ))}
          <div class="row spread">
            <span class="figures">{t("En total {0} MB", num(view.total_mb))}</span>
            <button
              type="button"
              class="btn"
              disabled={working || gameRunning}
              title={gameRunning ? t("Cierra el juego antes de limpiar la caché de sombreadores.") : undefined}
              onClick={() => setAsked(true)}
            >
              {t("Limpiar caché")}
            </button>
          </div>
        </>
      )}
      {working && <Progress label={t("Limpiando la caché de sombreadores…")} />}
      {asked && (
        <ConfirmDialog
          title={t("Caché de sombreadores")}
          confirm={t("Limpiar caché")}
          onAnswer={(yes) => {
            setAsked(false);
            if (yes) void clean();
          }}
        >
          <p>{t("La primera partida puede ir peor mientras el juego y el driver la reconstruyen.")}</p>
        </ConfirmDialog>
      )}
    </section>
  );
}
