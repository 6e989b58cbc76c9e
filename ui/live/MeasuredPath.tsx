import { CheckRow } from "../shared/CheckRow";
import { Panel } from "../shared/Panel";
import type { FpsBlock, MeasureBlock } from "../shared/snapshot";
import { t } from "../shared/words";
import { pathFacts, pathLines, presentMode } from "./measure_view";

interface Props {
  measure: MeasureBlock;
  present: FpsBlock["present_mode"];
  // False where no frames will ever come: without PresentMon, or for a game with no frame counter.
  framesCome: boolean;
}

// What the figures are of, for a served game or the program in front: first what changes their
// meaning (another card draws the picture, the desktop composes it), then the path of the picture.
export function MeasuredPath({ measure, present, framesCome }: Props) {
  const mode = presentMode(measure, present, framesCome);
  return (
    <Panel title={t("Qué se mide")} label={t("Qué se mide")}>
      {pathLines(measure, framesCome).map((line) => (
        <CheckRow key={line.text} level={line.level} name={line.text} />
      ))}
      <CheckRow level={mode.level} name={t("Modo de presentación")} value={mode.value} detail={mode.detail} />
      <dl class="facts">
        {pathFacts(measure).map((fact) => (
          <div key={fact.name}>
            <dt>{fact.name}</dt>
            <dd>
              {fact.value}
              {fact.note && <span class="muted"> · {fact.note}</span>}
            </dd>
          </div>
        ))}
      </dl>
    </Panel>
  );
}
