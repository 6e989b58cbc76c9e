// Every JSON reply of the program's API that a test file receives, in its tabs of Chromium and through
// the harness's own requests, written one a line to build/e2e/replies/FILE.jsonl. tests/e2e/run holds
// them against the page's types at the end (contract/check.mjs).
import { appendFileSync, mkdirSync, rmSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const repliesDir = path.join(root, "build/e2e/replies");

// node --test runs each test file in a process of its own: the file is named after the test file.
const testFile = path.basename(process.argv[1] ?? "script", ".mjs");
const file = path.join(repliesDir, `${testFile}.jsonl`);
let started = false;

function write(record) {
  if (!started) {
    mkdirSync(repliesDir, { recursive: true });
    rmSync(file, { force: true });
    started = true;
  }
  appendFileSync(file, `${JSON.stringify(record)}\n`);
}

function isApi(url) {
  return url.pathname.startsWith("/api/");
}

function bodyOf(text) {
  if (!text) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

// Records what the page's tabs of a browser context receive from the program. A reply a test made
// up or changed on its way (page.route ... route.fulfill) came from no server: it is the test's, not
// the program's, and is not held against the page's types nor taken as the program's snapshot.
export function recordPageReplies(context) {
  context.on("response", async (response) => {
    const url = new URL(response.url());
    if (!isApi(url) || !(response.headers()["content-type"] ?? "").includes("json")) return;
    const request = response.request();
    let data;
    try {
      if ((await response.serverAddr()) === null) return;
      data = await response.json();
    } catch {
      return; // the tab went away or navigated before the body was read
    }
    write({
      from: "page",
      method: request.method(),
      path: url.pathname,
      query: url.search,
      lang: request.headers()["x-lang"] ?? "",
      request: bodyOf(request.postData()),
      status: response.status(),
      data,
    });
  });
}

// Records one reply to the harness's own request, without taking its body from the test.
export function recordFetchReply(pathname, init, response) {
  const url = new URL(pathname, "http://127.0.0.1");
  if (!isApi(url) || !(response.headers.get("content-type") ?? "").includes("json")) return;
  const headers = new Headers(init.headers ?? {});
  response
    .clone()
    .json()
    .then((data) =>
      write({
        from: "test",
        method: (init.method ?? "GET").toUpperCase(),
        path: url.pathname,
        query: url.search,
        lang: headers.get("x-lang") ?? "",
        request: typeof init.body === "string" ? bodyOf(init.body) : undefined,
        status: response.status,
        data,
      }),
    )
    .catch(() => {});
}
