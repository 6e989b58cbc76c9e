import assert from "node:assert/strict";
import { test } from "node:test";
import type { Snapshot } from "../shared/snapshot";
import { liveView } from "./live_view";

const game = { running: true, name: "cod.exe", pid: 77 };
const full: Snapshot = { time: 1000, game, fps: { active: true, now: 144 }, interf: { items: [] }, alerts: [] };
const short = (time: number, pid = 77): Snapshot => ({ time, game: { ...game, pid }, rec: { recording: true } });

test("a fresh full snapshot of the same process fills in the short one", () => {
  const view = liveView(short(1003), full);
  assert.equal(view.complete, true);
  assert.equal(view.s.fps?.now, 144);
  assert.equal(view.s.rec?.recording, true);
  assert.equal(view.s.time, 1000);
});

test("an old full snapshot, or one of another run of the game, is not shown", () => {
  for (const [latest, why] of [
    [short(1030), "returning to the page after half a minute"],
    [short(1002, 78), "the game reopened under a new process"],
    [{ ...short(1002), time: undefined }, "no time to judge it by"],
  ] as const) {
    const view = liveView(latest, full);
    assert.equal(view.complete, false, why);
    assert.equal(view.s, latest, why);
    assert.equal(view.s.fps, undefined, why);
  }
  assert.equal(liveView(short(1001), null).complete, false);
});

test("a full snapshot is complete by itself", () => {
  const view = liveView(full, full);
  assert.equal(view.complete, true);
  assert.equal(view.s, full);
});
