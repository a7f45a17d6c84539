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

// Page source of a function that reads the game's settings file (data/config.dat: a count, then
// sized names and values) from its bytes into an object.
export const parseSettings = `(bytes) => {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
  let at = 4;
  const text = () => {
    const n = view.getUint32(at, true);
    const s = new TextDecoder().decode(bytes.subarray(at + 4, at + 4 + n));
    at += 4 + n;
    return s;
  };
  const out = {};
  for (let count = view.getUint32(0, true); count > 0; count--) {
    const name = text();
    out[name] = text();
  }
  return out;
}`;

// Opens a tab in a window of its own (tabs of one window hide each other, and a hidden tab gets
// no frames), in `browserContextId` when given. The tab's console goes to `log` and its errors
// and uncaught exceptions to `errors`, each line led by `name`. Returns {targetId, page(method,
// params), evaluate(expression)}, the latter with promises awaited and the value returned.
export async function openTab(browser, name, {log, errors, browserContextId}) {
  const {targetId} = await browser.send('Target.createTarget',
                                        {url: 'about:blank', newWindow: true, browserContextId});
  const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => browser.send(method, params, sessionId);
  browser.listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    const said = (args) => args.map((a) => a.value ?? a.description).join(' ');
    if (m.method === 'Runtime.consoleAPICalled') log.push(`${name}: ${said(m.params.args)}`);
    if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') {
      errors.push(`${name}: ${said(m.params.args)}`);
    } else if (m.method === 'Runtime.exceptionThrown') {
      errors.push(`${name}: ${m.params.exceptionDetails.exception?.description ||
                  m.params.exceptionDetails.text}`);
    } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
      errors.push(`${name}: ${m.params.entry.text} ${m.params.entry.url || ''}`);
    }
  });
  await page('Runtime.enable');
  await page('Log.enable');
  await page('Page.enable');
  const evaluate = async (expression) => {
    const r = await page('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  return {targetId, page, evaluate};
}
