import { pollSoon } from "../frame/poller";
import { post } from "../shared/api";
import { Switch } from "../shared/Switch";
import type { Snapshot } from "../shared/snapshot";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";

// The live preferences the player switches here; the recording length and delay are kept by the
// record panel.
export function LivePreferences({ prefs }: { prefs: NonNullable<Snapshot["prefs"]> }) {
  const save = async (body: Record<string, unknown>) => {
    const reply = await post<{ msg?: string }>("/api/prefs", body);
    if (reply.kind === "ok") toast(reply.data.msg ?? "", "good");
    pollSoon();
  };
  return (
    <section class="panel">
      <header>
        <h2>{t("Preferencias en vivo")}</h2>
      </header>
      <Switch
        label={t("Pitido en tirones")}
        hint={t("Suena un pitido corto cuando hay un tirón o un pico de input lag mientras juegas.")}
        checked={prefs.alert_beep === true}
        onChange={(on) => save({ alert_beep: on })}
      />
      <Switch
        label={t("Modo ligero mientras juegas")}
        hint={t(
          "Con el juego abierto los sensores se leen cada 5 s y sin ping a Internet ni al router. Los FPS y el tiempo por cuadro siguen en vivo.",
        )}
        checked={prefs.light_play === true}
        onChange={(on) => save({ light_play: on })}
      />
    </section>
  );
}
