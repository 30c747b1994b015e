// A small static server for build/web/, on 127.0.0.1 only: sends the brotli
// or gzip copy of a file when the browser takes it, with the right types so
// that the browser compiles the .wasm while it downloads.
//   node web/serve.mjs FOLDER PORT      (PORT 0: any free port, printed)
import { createServer } from 'node:http';
import { existsSync, createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json',
};

export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = normalize(folder + sep);
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let path = normalize(join(root, decodeURIComponent(url.pathname)));
    if (!path.startsWith(root)) { res.writeHead(403).end(); return; }
    if (path.endsWith(sep)) path = join(path, 'index.html');
    if (!existsSync(path) || !statSync(path).isFile()) { res.writeHead(404).end('not found'); return; }
    const accepts = String(req.headers['accept-encoding'] || '');
    const headers = { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Vary': 'Accept-Encoding' };
    let file = path;
    if (/\bbr\b/.test(accepts) && existsSync(path + '.br')) { file += '.br'; headers['Content-Encoding'] = 'br'; }
    else if (/\bgzip\b/.test(accepts) && existsSync(path + '.gz')) { file += '.gz'; headers['Content-Encoding'] = 'gzip'; }
    headers['Content-Length'] = statSync(file).size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  const server = await serve(folder, Number(port || 8080));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
