// The outside web services of the network diagnostics, on loopback: the two geolocation services,
// the speed-test service and its fallback download server. Each keeps a log of the requests it got
// and can be told to answer, fail with a status, stall (never answer) or answer rubbish.
//   node net_services.mjs GEO_PORT GEO_FALLBACK_PORT SPEED_PORT SPEED_FALLBACK_PORT
// As a module: startNetServices({ geo, geoFallback, speed, speedFallback }) with the four ports.
import http from "node:http";
import { pathToFileURL } from "node:url";

// The place every geolocation answer names: a city of the test PC's own.
export const place = { city: "Valparaíso", region: "Valparaíso", cc: "CL", org: "AS64500 Red de Prueba", lat: -33.05, lon: -71.62 };

const services = {
  // The first service: /json for the caller's own address, /ADDRESS/json for another.
  geo(request, response) {
    if (!/^\/([0-9.]+\/)?json$/.test(request.url)) return status(response, 404);
    json(response, { ip: "198.51.100.20", city: place.city, region: place.region, country: place.cc, org: place.org, loc: `${place.lat},${place.lon}` });
  },
  // The second service: /json/ADDRESS?fields=… , with /json/ alone for the caller's own address.
  geoFallback(request, response) {
    if (!request.url.startsWith("/json/")) return status(response, 404);
    json(response, { status: "success", countryCode: place.cc, regionName: place.region, city: place.city, as: place.org, org: "", isp: "Prueba", lat: place.lat, lon: place.lon });
  },
  // /__down?bytes=N sends N zero bytes; /__up takes the body and answers with its length.
  speed(request, response) {
    const url = new URL(request.url, "http://127.0.0.1");
    if (url.pathname === "/__down") return stream(response, Number(url.searchParams.get("bytes") ?? 0));
    if (url.pathname === "/__up") {
      let length = 0;
      request.on("data", (piece) => (length += piece.length));
      request.on("end", () => json(response, { received: length }));
      return;
    }
    status(response, 404);
  },
  speedFallback(request, response) {
    if (request.url !== "/files/100Mb.dat") return status(response, 404);
    stream(response, 100_000_000);
  },
};

function json(response, value) {
  const body = JSON.stringify(value);
  response.writeHead(200, { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(body) });
  response.end(body);
}

function status(response, code) {
  const body = `<html><body>error ${code}</body></html>`;
  response.writeHead(code, { "Content-Type": "text/html", "Content-Length": Buffer.byteLength(body) });
  response.end(body);
}

// Zero bytes in 64 KiB pieces, as fast as the reader takes them; stops when the reader goes away.
function stream(response, total) {
  const piece = Buffer.alloc(65536);
  let left = total;
  response.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": total });
  const pump = () => {
    while (left > 0) {
      const part = left >= piece.length ? piece : piece.subarray(0, left);
      left -= part.length;
      if (!response.write(part)) return response.once("drain", pump);
    }
    response.end();
  };
  response.on("close", () => (left = 0));
  pump();
}

// mode: "answer", "stall" (no answer at all), "stall-body" (the headers of a reply whose body never
// comes), "rubbish", or an HTTP status number to fail with.
export async function startNetServices(ports) {
  const log = [];
  const modes = {};
  const servers = [];
  const sockets = new Set();
  for (const [name, port] of Object.entries(ports)) {
    modes[name] = "answer";
    const server = http.createServer((request, response) => {
      log.push({ service: name, method: request.method, url: request.url, agent: request.headers["user-agent"] ?? "" });
      const mode = modes[name];
      if (mode === "stall") return;
      if (mode === "stall-body") {
        request.resume();
        response.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": 1_000_000 });
        return response.flushHeaders();
      }
      if (mode === "rubbish") {
        request.resume();
        response.writeHead(200, { "Content-Type": "application/json" });
        return response.end("{esto no es json");
      }
      if (typeof mode === "number") {
        request.resume();
        return status(response, mode);
      }
      services[name](request, response);
    });
    server.on("connection", (socket) => {
      sockets.add(socket);
      socket.on("close", () => sockets.delete(socket));
    });
    await new Promise((resolve, reject) => {
      server.once("error", reject);
      server.listen(port, "127.0.0.1", resolve);
    });
    servers.push(server);
  }
  return {
    log,
    setMode(name, mode) {
      modes[name] = mode;
    },
    requests(name) {
      return log.filter((entry) => entry.service === name);
    },
    async close() {
      for (const socket of sockets) socket.destroy();
      await Promise.all(servers.map((server) => new Promise((resolve) => server.close(resolve))));
    },
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const [geo, geoFallback, speed, speedFallback] = process.argv.slice(2).map(Number);
  await startNetServices({ geo, geoFallback, speed, speedFallback });
  console.log(`net services on 127.0.0.1:${geo}, ${geoFallback}, ${speed}, ${speedFallback}`);
}
