// Screenshots of a page in Chromium at the two window sizes every page is checked at.
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { shots } from "./test_pc.mjs";

const sizes = [
  [1280, 720],
  [1920, 1080],
];

// The page at each size into build/e2e/NAME-WIDTH.png, scrolled to `focus` when one is given, and then
// back at 1280x720. The pause lets the layout settle after the resize.
export async function shootBothSizes(page, name, { focus, fullPage = false } = {}) {
  for (const [width, height] of sizes) {
    await page.setViewportSize({ width, height });
    await sleep(400);
    await focus?.scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(shots, `${name}-${width}.png`), fullPage });
  }
  await page.setViewportSize({ width: 1280, height: 720 });
}
