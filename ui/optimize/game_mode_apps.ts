// The game-mode app list as the program sends it, grouped for the page.
export type AppCategory = "companion" | "closeable" | "untouched" | "custom";

export interface PlayApp {
  id: string;
  name: string;
  desc?: string;
  category: AppCategory;
  exes: string[];
  running: boolean;
  affinity: boolean;
  priority: boolean;
  close: boolean;
  can_close: boolean;
}

export interface AppGroup {
  category: AppCategory;
  title: string;
  apps: PlayApp[];
}

const groupTitles: Record<AppCategory, string> = {
  companion: "Apps que acompañan al juego",
  closeable: "Apps prescindibles mientras juegas",
  untouched: "Controles y drivers: no se tocan",
  custom: "Tus apps",
};

const order: AppCategory[] = ["companion", "closeable", "custom", "untouched"];

// Whether the short list shows the app: it runs now, it is closed for the game, or it is the player's.
export function inShortList(app: PlayApp): boolean {
  return app.running || app.close || app.category === "custom";
}

// The groups in the order a player reads them, running apps first inside each; empty groups go,
// except the player's own, which is where new apps are added. `all`: every known app, not only the
// short list.
export function groupApps(apps: readonly PlayApp[], all = true): AppGroup[] {
  return order
    .map((category) => ({
      category,
      title: groupTitles[category],
      apps: apps
        .filter((app) => app.category === category && (all || inShortList(app)))
        .sort((a, b) => Number(b.running) - Number(a.running) || a.name.localeCompare(b.name)),
    }))
    .filter((group) => group.apps.length > 0 || group.category === "custom");
}

// What game mode does to the app while playing, in words.
export function appAction(app: Pick<PlayApp, "close" | "affinity" | "priority">): string {
  if (app.close) return "Se cierra al jugar";
  if (app.affinity && app.priority) return "Menos prioridad y núcleos de eficiencia";
  if (app.affinity) return "Solo núcleos de eficiencia";
  if (app.priority) return "Solo menos prioridad";
  return "No se toca";
}

// A name the program will take for the player's own app: a bare executable file name.
export function isExeName(text: string): boolean {
  const name = text.trim();
  return name.length > 4 && name.toLowerCase().endsWith(".exe") && !/[\\/:*?"<>|]/.test(name);
}
