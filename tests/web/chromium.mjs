// What the browser checks and the page's bench share: a static file server that sends files as
// they are (no compression, as the plainest web host), and Debian's Chromium, headless, driven
// over the DevTools protocol through a pipe (--remote-debugging-pipe: fd 3 in, fd 4 out; no
// WebSocket client, no package needed).
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const types = {'.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// Serves `dir` on 127.0.0.1, plus `extra` (URL path -> file). `offline()` tells whether requests
// are refused (the network switched off at the server too); `requests` lists the paths asked.
export async function serve(dir, extra = {}) {
  const root = path.resolve(dir);
  const state = {requests: [], down: false};
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split('?')[0]);
    state.requests.push(url);
    if (state.down) return res.destroy();
    const file = extra[url] || path.join(root, path.normalize(url === '/' ? '/index.html' : url));
    if (!extra[url] && !file.startsWith(root)) return res.writeHead(403).end();
    fs.readFile(file, (err, data) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length});
      res.end(data);
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {origin: `http://127.0.0.1:${server.address().port}`, state,
    close: () => server.close()};
}

// Starts Chromium; returns send(method, params, sessionId), the list of event listeners, the
// browser's own log, and close().
export function chromium(windowSize = '1024,800') {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rivulon-chromium-'));
  const browser = spawn(process.env.CHROMIUM || '/usr/bin/chromium', ['--headless', '--no-sandbox',
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--remote-debugging-pipe', `--window-size=${windowSize}`, 'about:blank'],
  {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
  const self = {log: '', listeners: []};
  browser.stderr.on('data', (d) => { self.log += d; });
  let nextId = 1;
  const pending = new Map();
  let buffered = Buffer.alloc(0);
  browser.stdio[4].on('data', (chunk) => {
    buffered = Buffer.concat([buffered, chunk]);
    for (let end; (end = buffered.indexOf(0)) >= 0;) {
      const message = JSON.parse(buffered.subarray(0, end).toString());
      buffered = buffered.subarray(end + 1);
      if (message.id && pending.has(message.id)) {
        const {resolve, reject} = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of self.listeners) listener(message);
      }
    }
  });
  self.send = (method, params = {}, sessionId) => {
    const id = nextId++;
    browser.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + '\0');
    return new Promise((resolve, reject) => pending.set(id, {resolve, reject}));
  };
  self.close = async () => {
    const exited = new Promise((r) => browser.once('exit', r));
    browser.kill();
    await Promise.race([exited, sleep(5000)]);
    try {
      fs.rmSync(profile, {recursive: true, force: true});
    } catch (e) {
      // Chromium's helpers may still be writing; the folder is in the temporary folder anyway.
    }
  };
  return self;
}

// Waits until `test` gives a true value; a page between documents has no context to evaluate in
// yet, so a throw counts as not yet.
export async function waitFor(what, test, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const value = await test().catch(() => false);
    if (value) return Date.now() - start;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}
