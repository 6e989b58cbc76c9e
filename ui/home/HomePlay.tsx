import { useState } from "preact/hooks";
import { snapshot } from "../frame/poller";
import { go } from "../frame/sections";
import { shown } from "../optimize/checks_view";
import { post } from "../shared/api";
import { StatTile } from "../shared/StatTile";
import { toast } from "../shared/Toast";
import { t } from "../shared/words";
import { home, startAnalysis } from "./home_data";
import { configOptions, expectedText, limitText } from "./home_reading";
import type { ActionReply, ConfigChoice, HomeReply } from "./home_types";

function ConfigFileChoice({ choice }: { choice: ConfigChoice | undefined }) {
  const options = configOptions(choice);
  if (options.length === 0) {
    return <p class="muted">{t("No se encontró el archivo de ajustes del juego: abre el juego una vez y vuelve.")}</p>;
  }
  const choose = async (game: string) => {
    const reply = await post<ActionReply & { cfg_game?: ConfigChoice }>(
      "/api/cfg_game",
      { game },
      { failure: t("No se pudo elegir ese juego.") },
    );
    if (reply.kind !== "ok") return;
    if (home.value && reply.data.cfg_game) home.value = { ...home.value, cfg_game: reply.data.cfg_game };
    toast(reply.data.msg ?? "", "info");
    await startAnalysis();
  };
  return (
    <label class="field">
      {t("Ajustes del juego que se revisan y optimizan")}
      <select value={choice?.sel ?? ""} onChange={(event) => void choose(event.currentTarget.value)}>
        {options.map((option) => (
          <option key={option.id} value={option.id}>
            {option.label}
          </option>
        ))}
      </select>
      {choice?.note && <span class="muted">{choice.note}</span>}
    </label>
  );
}

// The game: start it from here, which of its settings files counts, and the frame rate this PC should
// reach in it.
export function HomePlay({ reply, checking = false }: { reply: HomeReply; checking?: boolean }) {
  const [launching, setLaunching] = useState(false);
  const game = snapshot.value.game;
  const running = game ? game.running === true : reply.game_running === true;
  const launch = async () => {
    setLaunching(true);
    const answer = await post<ActionReply>("/api/launch");
    setLaunching(false);
    if (answer.kind === "ok") toast(answer.data.msg ?? "", "good");
    else if (answer.kind === "lost") toast(t("VQ Control no respondió."), "bad");
  };
  const expected = reply.expected ?? null;
  const range = expectedText(expected);
  const hardware = reply.hardware;
  return (
    <div class="grid cols-2 home-play">
      <section class="panel">
        <header>
          <h2>{running ? t("VQ está abierto") : t("Jugar")}</h2>
        </header>
        {running ? (
          <div class="row">
            <p class="muted">{t("VQ Control lo está midiendo. Mira cómo corre en En vivo.")}</p>
            <button type="button" class="btn btn-primary" onClick={() => go("envivo")}>
              {t("Ver en vivo")}
            </button>
          </div>
        ) : (
          <div class="row">
            <button type="button" class="btn btn-primary" disabled={launching} onClick={() => void launch()}>
              {launching ? t("Abriendo…") : t("Lanzar VQ")}
            </button>
            <span class="muted">{t("Se abre con tu lanzador.")}</span>
          </div>
        )}
        {reply.cfg_game && <ConfigFileChoice choice={reply.cfg_game} />}
      </section>
      <section class="panel">
        <header>
          <h2>{t("FPS que debería dar tu PC")}</h2>
        </header>
        {checking ? (
          <p class="muted">{t("Se calcula cuando termine la revisión.")}</p>
        ) : range ? (
          <StatTile
            label={t("Lo normal con tu hardware")}
            value={range}
            unit="FPS"
            hint={[expected?.render ? t("a {0}", expected.render) : "", limitText(expected?.limit)]
              .filter(Boolean)
              .join(" · ")}
            big
          />
        ) : (
          <p class="muted">
            {t(
              "Sin estimación: VQ Control no reconoce el procesador o la tarjeta gráfica, o no sabe la resolución del juego.",
            )}
          </p>
        )}
        {hardware && (
          <dl class="facts">
            <dt>{t("Procesador")}</dt>
            <dd>{shown(hardware.cpu)}</dd>
            <dt>{t("Tarjeta gráfica")}</dt>
            <dd>{shown(hardware.gpu)}</dd>
            <dt>{t("Memoria")}</dt>
            <dd>
              {shown(hardware.ram)}
              {hardware.ram_speed ? ` · ${shown(hardware.ram_speed)}` : ""}
            </dd>
            <dt>{t("Placa base")}</dt>
            <dd>{shown(hardware.board)}</dd>
          </dl>
        )}
        <div class="row">
          <button type="button" class="btn btn-ghost" onClick={() => go("inicio", "equipo")}>
            {t("Ver cada pieza de tu equipo")}
          </button>
        </div>
      </section>
    </div>
  );
}
