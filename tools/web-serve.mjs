// Serves the web build's folder over HTTP: node tools/web-serve.mjs DIR [PORT] [HOST].
// Prints one line, the address to open, once it listens. PORT 0 (the default) takes a free
// one; HOST defaults to 127.0.0.1 (0.0.0.0 lets a phone on the same network open it).
// Files go out compressed when the browser takes gzip; wasm as application/wasm so the
// browser compiles it while it downloads.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const root = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const host = process.argv[4] || '127.0.0.1';
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};
const zipped = new Map();  // path -> {mtime, body}

const server = createServer(async (req, res) => {
  try {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path === '/') path = '/outpost.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
    const info = await stat(file);
    if (!info.isFile()) throw new Error('not a file');
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let z = zipped.get(file);
      if (!z || z.mtime !== info.mtimeMs) {
        z = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 6 }) };
        zipped.set(file, z);
      }
      body = z.body;
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = await readFile(file);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found\n');
  }
});
server.listen(port, host, () => {
  const a = server.address();
  const shown = host === '0.0.0.0' ? '127.0.0.1' : host;
  console.log(`http://${shown}:${a.port}/outpost.html`);
});
