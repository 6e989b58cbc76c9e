import type { ComponentChildren } from "preact";

interface Props {
  title: string;
  // Beside the title: a figure's age, a badge, a button.
  aside?: ComponentChildren;
  // The panel's name for assistive technology and the tests, where the title alone is not it.
  label?: string;
  class?: string;
  children?: ComponentChildren;
}

// One panel of a section: its title, what stands beside it, then its content.
export function Panel({ title, aside, label, class: extra, children }: Props) {
  return (
    <section class={extra ? `panel ${extra}` : "panel"} aria-label={label}>
      <header>
        <h2>{title}</h2>
        {aside}
      </header>
      {children}
    </section>
  );
}
