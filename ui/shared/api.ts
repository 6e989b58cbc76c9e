// The one client of the program's API. Every request carries the page's language; every POST carries
// the session token. What any request may meet is handled here once: a changing action that needs the
// terms accepted, the game being open, a route this version does not serve yet, a program that was
// restarted (its token changed), a program busy with other long work, an action the program could not
// carry out and a program that is gone.
import { signal } from "@preact/signals";
import { lang } from "./lang";
import type { Level } from "./level";
import { t } from "./words";

export const termsDate = "2026-12-03";

export type Reply<T> =
  // The program did what was asked (or answered the read).
  | { kind: "ok"; data: T }
  // The program tried and could not (`ok` false): its message, and the whole reply for a page that
  // shows what was done and what was not.
  | { kind: "failed"; msg: string; data: T }
  // The program refused and said why (the game is open, the terms were not accepted, its own checks).
  | { kind: "refused"; msg: string }
  // This version of the program does not serve that route.
  | { kind: "pending" }
  // No answer, or an answer that was not what a route sends.
  | { kind: "lost" };

export type Connection = "ok" | "lost" | "restarted";
export const connection = signal<Connection>("ok");

export interface ConsentRequest {
  // What the action will change, in the player's words.
  change: string;
  // The action asked for, so that the dialog says what is true of it.
  path: string;
  body: Record<string, unknown>;
  answer: (accepted: boolean) => void;
}
export const consentAsked = signal<ConsentRequest | null>(null);

// Refusals other than consent, and actions that failed, are shown where the page tells its messages
// (the toast).
export const refusalShown = signal<{ msg: string; level: Level; at: number } | null>(null);

function tell(msg: string, level: Level): void {
  refusalShown.value = { msg, level, at: Date.now() };
}

export interface Transport {
  fetch: (url: string, init: RequestInit) => Promise<Response>;
  token: string;
}

function pageToken(): string {
  const meta = typeof document === "undefined" ? null : document.querySelector('meta[name="vq-token"]');
  return meta?.getAttribute("content") ?? "";
}

let transport: Transport = {
  fetch: (url, init) => fetch(url, init),
  get token() {
    return pageToken();
  },
};

export function useTransport(next: Transport): void {
  transport = next;
}

function headers(post: boolean): Record<string, string> {
  const list: Record<string, string> = { "x-lang": lang.value };
  if (post) {
    list["Content-Type"] = "application/json";
    list["X-Token"] = transport.token;
  }
  return list;
}

type Body = Record<string, unknown>;

function messageOf(body: Body): string {
  return typeof body.msg === "string" ? body.msg : "";
}

async function send(path: string, post: boolean, body?: Body): Promise<Reply<unknown> & { raw?: Body }> {
  let response: Response;
  try {
    response = await transport.fetch(path, {
      method: post ? "POST" : "GET",
      headers: headers(post),
      body: post ? JSON.stringify(body ?? {}) : undefined,
      cache: "no-store",
    });
  } catch {
    connection.value = "lost";
    return { kind: "lost" };
  }
  // A 403 to a POST means the token is no longer the program's: it was started again.
  if (response.status === 403 && post) {
    connection.value = "restarted";
    return { kind: "lost" };
  }
  let data: unknown;
  try {
    data = await response.json();
  } catch {
    return { kind: "lost" };
  }
  if (connection.value === "lost") void checkSameProgram();
  if (response.status === 404) {
    const error = (data as Body | null)?.error;
    return { kind: "refused", msg: typeof error === "string" ? error : "" };
  }
  if (data && typeof data === "object" && !Array.isArray(data)) {
    const object = data as Body;
    if (object.pending === true && object.ok === false) return { kind: "pending" };
    if (object.game_running === true && object.ok === false)
      return { kind: "refused", msg: messageOf(object), raw: object };
    // Long work the program cannot take on now: nothing was done, try again shortly.
    if (object.busy === true && object.ok === false) return { kind: "refused", msg: messageOf(object), raw: object };
    if (object.need_accept === true) return { kind: "refused", msg: messageOf(object), raw: object };
    if (object.ok === false) return { kind: "failed", msg: messageOf(object), data };
  }
  return { kind: "ok", data };
}

// The program answers again after it was lost: the same run keeps its token, a new run has another
// one and the page must be loaded again before it can change anything.
async function checkSameProgram(): Promise<void> {
  try {
    const page = await transport.fetch("/", { method: "GET", cache: "no-store" });
    const text = await page.text();
    connection.value = transport.token && text.includes(transport.token) ? "ok" : "restarted";
  } catch {
    connection.value = "lost";
  }
}

// A hidden window asks nothing: a read asked for while it is hidden waits until it is shown again.
function shown(): Promise<void> {
  if (typeof document === "undefined" || !document.hidden) return Promise.resolve();
  return new Promise((resolve) => {
    const visible = () => {
      if (document.hidden) return;
      document.removeEventListener("visibilitychange", visible);
      resolve();
    };
    document.addEventListener("visibilitychange", visible);
  });
}

export async function get<T>(path: string): Promise<Reply<T>> {
  await shown();
  return (await send(path, false)) as Reply<T>;
}

function askConsent(change: string, path: string, body: Body): Promise<boolean> {
  return new Promise((resolve) => {
    consentAsked.value = {
      change,
      path,
      body,
      answer: (accepted) => {
        consentAsked.value = null;
        resolve(accepted);
      },
    };
  });
}

export interface PostOptions {
  // For a changing action: what it will change, shown in the terms dialog when the program asks.
  change?: string;
  // What the page says when the action failed and the program did not say why.
  failure?: string;
  // The page tells a failure of this action itself, with what else the reply holds (the steps that
  // failed, the printable page to open instead).
  ownFailure?: boolean;
}

// A changing action: a refusal and a failure are told here, so a caller reads only success from "ok".
export async function post<T>(path: string, body: Body = {}, options: PostOptions = {}): Promise<Reply<T>> {
  let reply = await send(path, true, body);
  if (reply.kind === "refused" && reply.raw?.need_accept === true) {
    const accepted = await askConsent(options.change ?? reply.msg, path, body);
    if (!accepted) return { kind: "refused", msg: "" };
    reply = await send(path, true, { ...body, accept: termsDate });
    if (reply.kind === "refused" && reply.msg) tell(reply.msg, "warn");
  } else if (reply.kind === "refused" && (reply.raw?.game_running === true || reply.raw?.busy === true)) {
    tell(reply.msg, "warn");
  }
  if (reply.kind === "failed" && !options.ownFailure)
    tell(reply.msg || options.failure || t("VQ Control no pudo hacerlo."), "bad");
  return reply as Reply<T>;
}

// The state a reply carries for the page to show again: the reply of a success, or of a failure that
// still holds what the page reads (`key`). A failure from inside the program holds only its message,
// and the state shown before stays.
export function stateIn<T extends object>(reply: Reply<T>, key: keyof T): T | null {
  if (reply.kind === "ok") return reply.data;
  if (reply.kind === "failed" && reply.data && typeof reply.data === "object" && key in reply.data) return reply.data;
  return null;
}

// Page errors go to the program's log, so that a fault a player meets can be found afterwards.
export function reportPageError(where: string, error: unknown): void {
  const msg = error instanceof Error ? `${error.message}\n${error.stack ?? ""}` : String(error);
  void send("/api/clientlog", true, { where: where.slice(0, 40), msg: msg.slice(0, 800) });
}
