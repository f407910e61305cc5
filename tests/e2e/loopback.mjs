// A loopback HTTP server for journeys that need an outside service: the test sets the
// answer per path and reads back what the application sent.
import { createServer } from "node:http";

/**
 * Starts a server on 127.0.0.1. `routes` maps "METHOD /path" (or "/path" for any method) to
 * a handler (req) => {status?, headers?, body} where a non-string body is sent as JSON.
 * Unknown paths answer 404. Every request is recorded with its method, URL, headers and body.
 */
export async function startLoopbackServer(routes = {}) {
  const requests = [];
  const server = createServer((req, res) => {
    let body = "";
    req.setEncoding("utf8");
    req.on("data", (chunk) => (body += chunk));
    req.on("end", () => {
      const request = { method: req.method, url: req.url, headers: req.headers, body };
      requests.push(request);
      const path = new URL(req.url, "http://localhost").pathname;
      const handler = routes[`${req.method} ${path}`] ?? routes[path];
      if (!handler) {
        res.writeHead(404, { "content-type": "text/plain" }).end("not found");
        return;
      }
      const answer = typeof handler === "function" ? handler(request) : handler;
      const text = typeof answer.body === "string" ? answer.body : JSON.stringify(answer.body);
      const type = typeof answer.body === "string" ? "text/plain" : "application/json";
      res.writeHead(answer.status ?? 200, { "content-type": type, ...answer.headers }).end(text);
    });
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    routes,
    requests,
    close: () => new Promise((ok) => server.close(ok)),
  };
}
