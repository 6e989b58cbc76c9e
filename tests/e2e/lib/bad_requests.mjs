// Bad requests for every route of the program: the routes are read from the route tables of src/app, the
// body keys and query keys from the sources that read them, so that a new route or key is hammered
// without anyone adding it here. Every request goes over a raw socket, so a body may be any bytes and a
// method any word.
import { readFileSync, readdirSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { root } from "./test_pc.mjs";

const read = (file) => readFileSync(path.join(root, file), "utf8");

function sourceFiles(folder, extensions) {
  const found = [];
  for (const entry of readdirSync(path.join(root, folder), { withFileTypes: true })) {
    const relative = path.join(folder, entry.name);
    if (entry.isDirectory()) found.push(...sourceFiles(relative, extensions));
    else if (extensions.some((extension) => entry.name.endsWith(extension))) found.push(relative);
  }
  return found;
}

// The paths of the GET and POST tables, in table order.
export function routeTables() {
  const paths = (file, row) => [...read(file).matchAll(new RegExp(`${row}\\{"([^"]+)"`, "g"))].map((m) => m[1]);
  return { get: paths("src/app/get_routes.cpp", "GetRoute"), post: paths("src/app/post_routes.cpp", "PostRoute") };
}

const keyPattern = /"([a-z_][a-z0-9_]{0,40})"/g;

// The keys a body may hold: every name looked up on a line of the program that reads a body, a request
// or its arguments, and every key the page itself sends.
export function bodyKeys() {
  const keys = new Set();
  for (const file of sourceFiles("src", [".cpp"])) {
    for (const line of read(file).split("\n")) {
      if (!/\b\w*(body|request|args)\w*\b/i.test(line) || !/(member|json_|body_|find\(|contains\(|\[")/.test(line)) continue;
      if (/target/.test(line) && /query|split_query/.test(line)) continue;
      for (const match of line.matchAll(keyPattern)) keys.add(match[1]);
    }
  }
  for (const file of sourceFiles("ui", [".ts", ".tsx"])) {
    if (file.includes("node_modules") || file.endsWith(".test.ts") || file.endsWith(".test.tsx")) continue;
    const text = read(file);
    if (!text.includes("post")) continue;
    for (const call of text.matchAll(/post(?:<[^(]*>)?\(\s*"[^"]+",\s*\{([^}]*)\}/g)) {
      for (const key of call[1].matchAll(/([a-z_][a-zA-Z0-9_]*)\s*[:,}]/g)) keys.add(key[1]);
      for (const key of call[1].matchAll(/^\s*([a-z_][a-zA-Z0-9_]*)\s*$/gm)) keys.add(key[1]);
    }
  }
  return [...keys].sort();
}

// The words a handler compares a body value with (`action == "compare"`), which lead it past its
// first test into the work itself.
export function bodyWords() {
  const words = new Set();
  for (const file of sourceFiles("src", [".cpp"])) {
    for (const match of read(file).matchAll(/\b(action|mode|what|kind|type|op|preset|set|tab|name|id|key|target)\w*\s*==\s*"([^"]{1,40})"/g)) {
      words.add(match[2]);
    }
  }
  return [...words].sort();
}

// The query keys the GET routes read.
export function queryKeys() {
  const keys = new Set();
  for (const file of sourceFiles("src/app", [".cpp"])) {
    for (const match of read(file).matchAll(/(?:split_query|query_\w+)\(\s*\w+(?:\.target)?,\s*"([^"]+)"/g)) keys.add(match[1]);
  }
  return [...keys].sort();
}

// The terms date the page sends with a consent, so that consent routes reach their handlers too.
export function termsDate() {
  return read("ui/shared/api.ts").match(/termsDate = "([^"]+)"/)[1];
}

// A small generator of its own, so that a run can be repeated from its seed.
export function random(seed) {
  let state = seed >>> 0 || 1;
  const next = () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state / 4294967296;
  };
  return {
    next,
    int: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
  };
}

const deep = (depth, open, close, inner = "1") => open.repeat(depth) + inner + close.repeat(depth);

// Values of every kind a field may be given instead of the one it expects, as JSON text.
export const wrongValues = [
  "null",
  "true",
  "false",
  "0",
  "-1",
  "1.5",
  "-0",
  "1e308",
  "-1e308",
  "1e999",
  "18446744073709551616",
  "-9223372036854775809",
  "9007199254740993",
  '""',
  '"x"',
  '"-1"',
  '"1"',
  '"../../../../windows/win.ini"',
  '"C:\\\\Windows\\\\System32"',
  '"a\\u0000b"',
  '"\\ud800"',
  '"\\udc00\\ud800"',
  '"ñ é 漢 🎮"',
  "[]",
  "[1,2,3]",
  '["x",null,{}]',
  "{}",
  '{"x":1}',
];

// Values too big or too deep for any field.
export const hugeValues = [
  JSON.stringify("x".repeat(300000)),
  JSON.stringify("é".repeat(100000)),
  `[${Array(100000).fill("1").join(",")}]`,
  `[${Array(20000).fill('"abcdefghij"').join(",")}]`,
  `{${Array.from({ length: 20000 }, (_, i) => `"k${i}":${i}`).join(",")}}`,
  deep(1000, "[", "]"),
  deep(100000, "[", "]"),
  deep(50000, '{"a":', "}"),
];

const encoder = new TextEncoder();
const bytesOf = (text) => Buffer.from(encoder.encode(text));

// Whole bodies that are not an object of fields.
export function bodyShapes() {
  return [
    { name: "no body", body: null },
    { name: "empty body", body: Buffer.alloc(0) },
    { name: "empty object", body: bytesOf("{}") },
    { name: "array", body: bytesOf("[]") },
    { name: "number", body: bytesOf("12") },
    { name: "text", body: bytesOf('"x"') },
    { name: "null", body: bytesOf("null") },
    { name: "not JSON", body: bytesOf("{nope") },
    { name: "cut JSON", body: bytesOf('{"id": "a') },
    { name: "bad UTF-8", body: Buffer.from([0x7b, 0x22, 0x69, 0x64, 0x22, 0x3a, 0x22, 0xff, 0xfe, 0xc3, 0x28, 0x22, 0x7d]) },
    { name: "overlong UTF-8", body: Buffer.from([0x7b, 0x22, 0xc0, 0xaf, 0x22, 0x3a, 0x31, 0x7d]) },
    { name: "NUL bytes", body: Buffer.from([0x7b, 0x00, 0x7d, 0x00]) },
    { name: "deep arrays", body: bytesOf(deep(200000, "[", "]")) },
    { name: "deep objects", body: bytesOf(deep(100000, '{"a":', "}")) },
    { name: "over 4 MiB", body: bytesOf(`{"id":"${"x".repeat(5 * 1024 * 1024)}"}`) },
    { name: "many keys", body: bytesOf(`{${Array.from({ length: 50000 }, (_, i) => `"k${i}":[${i}]`).join(",")}}`) },
    { name: "key repeated", body: bytesOf(`{${Array(1000).fill('"id":1').join(",")},"id":"x"}`) },
  ];
}

// One body with the given fields, each a JSON text.
export const objectBody = (fields) =>
  bytesOf(`{${Object.entries(fields).map(([key, value]) => `${JSON.stringify(key)}:${value}`).join(",")}}`);

const badMethods = ["PUT", "DELETE", "PATCH", "OPTIONS", "HEAD", "TRACE", "CONNECT", "get", "FOO", "POST "];

// Every request of one pass over the routes: each POST route gets the body shapes, every key at once
// with each wrong value and with each word, and with `full` every key a huge value; each GET route its
// query keys with bad values.
export function firstPass({ tables, keys, words, queries, accept, full }) {
  const cases = [];
  const post = (route, name, body, extra = {}) => cases.push({ route, method: "POST", name, body, ...extra });
  const get = (route, name, target, extra = {}) => cases.push({ route, method: "GET", name, target, ...extra });
  const allKeys = (value) => Object.fromEntries(keys.map((key) => [key, value]));
  let turn = 0;
  for (const route of tables.post) {
    for (const shape of bodyShapes()) post(route, shape.name, shape.body);
    post(route, "no token", bytesOf("{}"), { token: false });
    post(route, "wrong token", bytesOf("{}"), { token: "0".repeat(32) });
    for (const value of wrongValues) {
      post(route, `every key ${value.slice(0, 20)}`, objectBody(allKeys(value)));
      post(route, `every key ${value.slice(0, 20)}, accepted`, objectBody({ ...allKeys(value), accept: JSON.stringify(accept) }));
    }
    for (const word of words) post(route, `words ${word}`, objectBody({ ...allKeys(JSON.stringify(word)), accept: JSON.stringify(accept) }));
    // A huge value in as many keys as fit in a body of 1.5 MiB, the keys taken in turn from route to route.
    for (const value of full ? hugeValues : []) {
      const perBody = Math.max(1, Math.floor((1.5 * 1024 * 1024) / value.length));
      const some = Array.from({ length: Math.min(perBody, keys.length) }, (_, i) => keys[(turn + i) % keys.length]);
      post(route, `huge ${value.slice(0, 12)} in ${some[0]}…`, objectBody({ ...Object.fromEntries(some.map((key) => [key, value])), accept: JSON.stringify(accept) }));
      turn += some.length;
    }
    for (const method of badMethods) cases.push({ route, method, name: `method ${method}`, body: bytesOf("{}") });
  }
  const queryValues = ["", "1", "0", "-1", "%FF", "%C0%AF", "%00", "%", "%zz", "+", "x".repeat(10000), "18446744073709551616", "1e3", "..%2F..%2Fwin.ini", "%E2%82%AC", "%ED%A0%80"];
  for (const route of tables.get) {
    get(route, "plain", route);
    get(route, "english", route, { english: true });
    for (const value of queryValues) {
      const query = queries.map((key) => `${key}=${value}`).join("&");
      get(route, `every query ${value.slice(0, 12)}`, `${route}?${query}`);
    }
    get(route, "repeated query", `${route}?${queries.map((key) => `${key}=1&${key}=x`).join("&")}`);
    get(route, "long query", `${route}?${"a=1&".repeat(8000)}`);
    get(route, "query only marks", `${route}?&&&==&?`);
    get(route, "with body", route, { body: bytesOf('{"id":1}') });
    for (const method of badMethods) cases.push({ route, method, name: `method ${method}`, target: route });
  }
  for (const target of ["/api/", "/api/nope", "/img/", "/img/..%2F..%2Fvqcontrol.exe", "/img/a..png", "//api/version", "/API/VERSION", `/${"x".repeat(20000)}`, "*", "http://127.0.0.1/api/version"]) {
    get(target, "no such route", target);
  }
  return cases;
}

// One short pass for a test that runs often: each route once or a few times with what most often breaks
// a handler.
export function quickPass({ tables, keys, queries, accept }) {
  const cases = [];
  const every = (value) => objectBody({ ...Object.fromEntries(keys.map((key) => [key, value])), accept: JSON.stringify(accept) });
  const shapes = bodyShapes().filter((shape) => ["no body", "not JSON", "bad UTF-8", "deep arrays", "array"].includes(shape.name));
  for (const route of tables.post) {
    for (const shape of shapes) cases.push({ route, method: "POST", name: shape.name, body: shape.body });
    for (const value of ["[]", "1e999", '"\\ud800"', "-1", '{"x":[]}']) cases.push({ route, method: "POST", name: `every key ${value}`, body: every(value), english: true });
    cases.push({ route, method: "PUT", name: "method PUT", body: bytesOf("{}") });
  }
  for (const route of tables.get) {
    cases.push({ route, method: "GET", name: "plain", target: route, english: true });
    cases.push({ route, method: "GET", name: "bad query", target: `${route}?${queries.map((key, i) => `${key}=${["%FF", "-1", "99999999999999999999"][i % 3]}`).join("&")}` });
    cases.push({ route, method: "DELETE", name: "method DELETE", target: route });
  }
  return cases;
}

// A random request in the manner of the first pass, for the rest of a timed run.
export function randomCase(rng, { tables, keys, words, queries, accept }) {
  const value = () => {
    const roll = rng.int(20);
    if (roll === 0) return rng.pick(hugeValues);
    if (roll < 5) return JSON.stringify(rng.pick(words));
    return rng.pick(wrongValues);
  };
  if (rng.int(4) === 0) {
    const route = rng.pick(tables.get);
    const chosen = Array.from({ length: 1 + rng.int(3) }, () => `${rng.pick(queries)}=${rng.pick(["1", "0", "", "%FF", "-1", "x", "99999999999999999999"])}`);
    return { route, method: "GET", name: "random query", target: `${route}?${chosen.join("&")}`, english: rng.int(2) === 0 };
  }
  const route = rng.pick(tables.post);
  if (rng.int(10) === 0) return { route, method: "POST", name: "random shape", body: rng.pick(bodyShapes()).body };
  const fields = {};
  for (let i = 1 + rng.int(4); i > 0; --i) fields[rng.pick(keys)] = value();
  if (rng.int(3) > 0) fields.accept = JSON.stringify(accept);
  return { route, method: "POST", name: `random ${JSON.stringify(Object.keys(fields))}`, body: objectBody(fields), english: rng.int(2) === 0 };
}

// One request over its own connection: the status and the time it took, or the reason there is none.
export function send(port, request, { token, limitMs }) {
  const target = request.target ?? request.route;
  const headers = [`${request.method} ${target} HTTP/1.1`, `Host: 127.0.0.1:${port}`, "Connection: close"];
  if (request.english) headers.push("x-lang: en");
  if (request.method !== "GET" && request.token !== false) headers.push(`X-Token: ${typeof request.token === "string" ? request.token : token}`);
  const body = request.body;
  if (body) headers.push("Content-Type: application/json", `Content-Length: ${body.length}`);
  else if (request.method === "POST") headers.push("Content-Length: 0");
  const started = Date.now();
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    let head = "";
    let done = false;
    const finish = (result) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      socket.destroy();
      resolve({ ...result, ms: Date.now() - started });
    };
    const timer = setTimeout(() => finish({ error: `no reply within ${limitMs} ms` }), limitMs);
    socket.on("connect", () => {
      socket.write(`${headers.join("\r\n")}\r\n\r\n`);
      if (body) socket.write(body);
    });
    socket.on("data", (chunk) => {
      if (head.length < 200) head += chunk.toString("latin1");
      const status = head.match(/^HTTP\/1\.[01] (\d{3})/);
      if (status) finish({ status: Number(status[1]) });
      else if (head.length >= 200) finish({ error: `not HTTP: ${JSON.stringify(head.slice(0, 60))}` });
    });
    socket.on("error", (error) => finish({ error: error.code ?? String(error) }));
    socket.on("close", () => finish({ error: "closed without a reply" }));
  });
}

// A reply that is a fault: a 5xx, no reply in time, a connection dropped without a reply. Refusing
// broken HTTP (400, 405, 408, 413, 431) is not one; neither is a connection closed while a body over
// the limit was still being sent, since the server stops reading at 4 MiB.
export function fault(request, reply) {
  if (reply.error) {
    if (request.name === "over 4 MiB" && /EPIPE|ECONNRESET|closed/.test(reply.error)) return null;
    if (request.method === "HEAD" && reply.error === "closed without a reply") return null;
    // A request line that is not HTTP is refused and the connection closed, maybe before its 400 is read.
    if (request.method.includes(" ") && /ECONNRESET|EPIPE|closed/.test(reply.error)) return null;
    return reply.error;
  }
  if (reply.status >= 500) return `status ${reply.status}`;
  return null;
}

// Runs the cases from `clients` connections at once; `more` gives a further case until it gives none.
// `limitsMs` gives the routes that may take longer than `limitMs` their own limit.
// Returns the faults found, each with its request; `slowest` gathers the longest reply of each route
// and `statuses` the count of each status; `inFlight` holds the requests still waiting for their replies.
export async function hammer(port, { token, cases, more = () => null, clients, limitMs, limitsMs = {}, onFault = () => {}, slowest = new Map(), counter = { sent: 0 }, inFlight = new Set(), statuses = new Map() }) {
  const faults = [];
  let next = 0;
  let sent = 0;
  const take = () => (next < cases.length ? cases[next++] : more());
  const client = async () => {
    for (let request = take(); request; request = take()) {
      const flying = { route: `${request.method} ${request.route}`, since: Date.now() };
      inFlight.add(flying);
      const reply = await send(port, request, { token, limitMs: limitsMs[request.route] ?? limitMs });
      inFlight.delete(flying);
      ++sent;
      const status = reply.status ?? reply.error;
      statuses.set(status, (statuses.get(status) ?? 0) + 1);
      ++counter.sent;
      const key = `${request.method} ${request.route}`;
      const seen = slowest.get(key);
      if (!seen || seen.ms < reply.ms) slowest.set(key, { ms: reply.ms, name: request.name });
      const what = fault(request, reply);
      if (what) {
        const found = { route: request.route, method: request.method, name: request.name, fault: what, ms: reply.ms, request };
        faults.push(found);
        onFault(found);
      }
    }
  };
  await Promise.all(Array.from({ length: clients }, client));
  return { faults, sent };
}

// The raw request, for the record of a fault: the head and at most the first kilobyte of its body.
export function describe(request) {
  const body = request.body ? request.body.subarray(0, 1024).toString("latin1") : "";
  const more = request.body && request.body.length > 1024 ? ` … (${request.body.length} bytes)` : "";
  return `${request.method} ${request.target ?? request.route} ${request.english ? "[en] " : ""}${body}${more}`;
}
