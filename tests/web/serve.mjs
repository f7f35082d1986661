// Serves the page's folder on 127.0.0.1 only: `node serve.mjs DIR [PORT]` (0 or none: a free
// port), printing the address it listens on. Files outside DIR are never served.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = resolve(join(root, path.endsWith("/") ? path + "index.html" : path));
    let stat = null;
    if (file === root || file.startsWith(root + sep)) {
      try {
        stat = statSync(file);
      } catch {}
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    res.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": "no-cache",
    });
    createReadStream(file).pipe(res);
  });
  return new Promise((done) =>
    server.listen(port, "127.0.0.1", () => done({ server, port: server.address().port })),
  );
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { port } = await serve(process.argv[2] || ".", Number(process.argv[3] || 0));
  console.log(`serving ${process.argv[2] || "."} on http://127.0.0.1:${port}/`);
}
