import type { ComponentChildren } from "preact";
import { Icon, type IconName } from "./Icon";

interface Props {
  icon?: IconName;
  title: string;
  children?: ComponentChildren;
}

// A view with nothing to show says why and what to do.
export function EmptyState({ icon = "info", title, children }: Props) {
  return (
    <div class="empty">
      <Icon name={icon} size={40} />
      <h3>{title}</h3>
      {children && <div class="empty-body">{children}</div>}
    </div>
  );
}
