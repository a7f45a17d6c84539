// The browser build played in Debian's Chromium (headless), driven over the DevTools protocol
// through a pipe (no WebSocket client, no package needed), with packages/web/ served from
// 127.0.0.1 by this script:
//   1. the title appears, pixel for pixel the desktop's title capture (tests/e2e_game/data);
//   2. clicks and keys change a setting in Options, open the level-code screen, start level 1
//      and walk the player; the page does not scroll on the arrow keys and Space;
//   3. after a reload the setting is still there (IndexedDB), and the game itself read it;
//   4. the console shows no error, and no exception is thrown.
// Prints the time from navigation to the first title frame, and the download size.
// Usage: node tests/web/web_test.mjs [PAGE_DIR] (default packages/web); CHROMIUM overrides
// /usr/bin/chromium. Exits non-zero on the first failed check.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const pageDir = path.resolve(process.argv[2] || path.join(root, 'packages/web'));
const reference = path.join(root, 'tests/e2e_game/data/title.png');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

let failures = 0;
const pageLog = [];  // the page's console, shown when a check fails
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- The static file server (what any web host does) ----
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png'};
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(req.url.split('?')[0]);
  const file = url === '/__reference/title.png' ? reference :
    path.join(pageDir, path.normalize(url === '/' ? '/index.html' : url));
  if (!file.startsWith(pageDir) && file !== reference) return res.writeHead(403).end();
  fs.readFile(file, (err, data) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- Chromium and the DevTools protocol over --remote-debugging-pipe (fd 3 in, fd 4 out) ----
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rivulon-chromium-'));
const browser = spawn(chromium, ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
  '--window-size=1024,800', 'about:blank'], {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const pending = new Map();
const listeners = [];
let buffered = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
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
      for (const listener of listeners) listener(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({id, method, params, sessionId}) + '\0');
  return new Promise((resolve, reject) => pending.set(id, {resolve, reject}));
}

async function finish(code) {
  const exited = new Promise((r) => browser.once('exit', r));
  browser.kill();
  server.close();
  await Promise.race([exited, sleep(5000)]);
  try {
    fs.rmSync(profile, {recursive: true, force: true});
  } catch (e) {
    // Chromium's helpers may still be writing; the folder is in the temporary folder anyway.
  }
  process.exit(code);
}
const deadline = setTimeout(() => {
  console.log('FAIL the test did not finish in 240 s');
  finish(1);
}, 240000);

try {
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => send(method, params, sessionId);

  // Every console error and uncaught exception of the page.
  const errors = [];
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled') {
      pageLog.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
    }
    if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') {
      errors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
    } else if (m.method === 'Runtime.exceptionThrown') {
      errors.push(m.params.exceptionDetails.exception?.description ||
                  m.params.exceptionDetails.text);
    } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
      errors.push(`${m.params.entry.text} ${m.params.entry.url || ''}`);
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
  // Helpers inside the page: the canvas's pixels against the reference, a hash of a canvas area,
  // the settings file as the game wrote it (a count, then sized names and values).
  const helpers = `
    window.__ref = window.__ref || new Promise((resolve) => {
      const image = new Image();
      image.onload = () => {
        const c = document.createElement('canvas');
        c.width = 640; c.height = 480;
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        resolve(g.getImageData(0, 0, 640, 480).data);
      };
      image.src = '/__reference/title.png';
    });
    window.__pixels = (x, y, w, h) => {
      const canvas = document.getElementById('canvas');
      if (canvas.width !== 640 || canvas.height !== 480) return null;
      return canvas.getContext('2d').getImageData(x, y, w, h).data;
    };
    // Pixels that differ from the desktop capture, outside the window of the water strip that
    // scrolls behind the title's letters with the running time (x 40-599, y 20-139): the
    // desktop's virtual clock and the browser's frames do not meet at the same strip position.
    window.__titleDiff = async (all) => {
      const ref = await window.__ref, now = window.__pixels(0, 0, 640, 480);
      if (!now) return -1;
      let differ = 0;
      for (let i = 0; i < ref.length; i += 4) {
        const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
        if (!all && x >= 40 && x < 600 && y >= 20 && y < 140) continue;
        if (ref[i] !== now[i] || ref[i + 1] !== now[i + 1] || ref[i + 2] !== now[i + 2]) differ++;
      }
      return differ;
    };
    window.__diffBox = async () => {
      const ref = await window.__ref, now = window.__pixels(0, 0, 640, 480);
      const box = [640, 480, -1, -1];
      for (let i = 0; i < ref.length; i += 4) {
        if (ref[i] === now[i] && ref[i + 1] === now[i + 1] && ref[i + 2] === now[i + 2]) continue;
        const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
        box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
        box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
      }
      return box.join(',');
    };
    window.__hash = (x, y, w, h) => {
      const p = window.__pixels(x, y, w, h);
      let hash = 2166136261;
      for (let i = 0; i < p.length; i++) hash = Math.imul(hash ^ p[i], 16777619) >>> 0;
      return hash;
    };
    window.__settings = () => {
      const file = '/home/web_user/.local/share/rivulon/data/config.dat';
      try { Module.FS.stat(file); } catch (e) { return null; }
      const bytes = Module.FS.readFile(file);
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
      let at = 0;
      const text = () => {
        const n = view.getUint32(at, true);
        const s = new TextDecoder().decode(bytes.subarray(at + 4, at + 4 + n));
        at += 4 + n;
        return s;
      };
      const out = {};
      at = 4;
      for (let count = view.getUint32(0, true); count > 0; count--) {
        const name = text();
        out[name] = text();
      }
      return out;
    };
    true`;

  // Page pixels (640 x 480) to the page's CSS pixels, through the canvas's scaled box.
  const box = async () => evaluate(`(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height};
  })()`);
  async function click(px, py) {
    const b = await box();
    const x = b.x + (px + 0.5) * b.w / 640, y = b.y + (py + 0.5) * b.h / 480;
    await page('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
    await sleep(100);
    await page('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left',
      clickCount: 1});
    await sleep(120);
    await page('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left',
      clickCount: 1});
    await sleep(300);
  }
  const keys = {
    Enter: {code: 'Enter', keyCode: 13, text: '\r'},
    ' ': {code: 'Space', keyCode: 32, text: ' '},
    ArrowLeft: {code: 'ArrowLeft', keyCode: 37},
    ArrowDown: {code: 'ArrowDown', keyCode: 40},
    Escape: {code: 'Escape', keyCode: 27},
  };
  async function key(name, holdMs = 120) {
    const k = keys[name] || {code: `Key${name}`, keyCode: name.charCodeAt(0), text: name};
    const common = {key: name.length === 1 && k.text ? k.text : name, code: k.code,
      windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode};
    await page('Input.dispatchKeyEvent', {type: k.text ? 'keyDown' : 'rawKeyDown', ...common,
      text: k.text, unmodifiedText: k.text});
    await sleep(holdMs);
    await page('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
    await sleep(150);
  }
  async function waitFor(what, test, timeoutMs) {
    const start = Date.now();
    for (;;) {
      // A page between documents (navigating, reloading) has no context to evaluate in yet.
      const value = await test().catch(() => false);
      if (value) return Date.now() - start;
      if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  }
  async function open() {
    const start = Date.now();
    await page('Page.navigate', {url: `${origin}/index.html`});
    await waitFor('the page', () => evaluate(`document.readyState === 'complete'`), 30000);
    await evaluate(helpers);
    let last = -2;
    try {
      await waitFor('the title', async () => (last = await evaluate('__titleDiff()')) === 0, 90000);
    } catch (e) {
      const shot = await evaluate(`document.getElementById('canvas').toDataURL('image/png')`);
      fs.writeFileSync('web_title.actual.png', Buffer.from(shot.split(',')[1], 'base64'));
      throw new Error(`${e.message}: ${last} pixels differ, all in ${await evaluate(
          '__diffBox()')} (canvas in web_title.actual.png)`);
    }
    return Date.now() - start;
  }
  const saves = () => evaluate('Module.rivulonSaves');
  const unscrolled = () => evaluate(
      `window.scrollX === 0 && window.scrollY === 0 && document.scrollingElement.scrollTop === 0`);

  // 1. The title.
  const firstFrame = await open();
  check(true, `the title appears, the same pixels as the desktop capture (${firstFrame} ms ` +
              'from navigation to the first title frame)');

  // 2. Options: the volume down twice (100 -> 80), back to the title, which keeps it.
  let saved = await saves();
  await click(320, 445);
  await click(350, 100);
  await click(350, 100);
  await click(560, 445);
  await waitFor('the settings to be kept', async () => (await saves()) > saved, 10000);
  const settings = await evaluate('__settings()');
  check(settings && settings.Volume === '80',
        `Options lowered the volume, and the game kept it (Volume ${settings?.Volume})`);
  // The pointer off the buttons: the one under it would be drawn lit.
  await page('Input.dispatchMouseEvent', {type: 'mouseMoved', x: 5, y: 5});
  await sleep(300);
  check(await evaluate('__titleDiff()') === 0, 'back on the title');

  // The level-code screen, level 1's code, the opening skipped with Space, then a walk.
  await click(80, 445);
  check(await evaluate('__titleDiff(true)') > 0, 'Play leaves the title for the level-code screen');
  for (const c of '8LSD') await key(c);
  saved = await saves();
  await key('Enter');
  // The level-code screen saves as it goes.
  await waitFor('the level code to be taken', async () => (await saves()) > saved, 10000);
  await sleep(500);
  await key(' ');
  await sleep(700);
  // The player starts in cell (13, 7); a step left moves the picture there.
  const standing = await evaluate('__hash(352, 192, 96, 96)');
  await sleep(400);
  check(await evaluate('__hash(352, 192, 96, 96)') === standing, 'nobody plays: the board stands');
  await key('ArrowLeft', 500);
  check(await evaluate('__hash(352, 192, 96, 96)') !== standing, 'the arrow key walks the player');
  check(await unscrolled(), 'the page did not scroll on the arrow keys and Space');
  // A pause and back: leaving the pause screen saves the settings, with the level being played.
  saved = await saves();
  await key('Escape');
  await sleep(300);
  await key('Escape');
  await waitFor('the pause to end', async () => (await saves()) > saved, 10000);
  const level = await evaluate('__settings()');
  check(level && level.Level === '1', `level 1 is being played (Level ${level?.Level})`);

  // 3. A reload: the setting comes back from IndexedDB, and the game reads it (it saves the
  // volume it loaded when the next screen opens).
  const again = await open();
  const reloaded = await evaluate('__settings()');
  check(reloaded && reloaded.Volume === '80',
        `after a reload the settings are still there (Volume ${reloaded?.Volume}; title in ` +
        `${again} ms)`);
  saved = await saves();
  await click(80, 445);
  await waitFor('the settings to be kept', async () => (await saves()) > saved, 10000);
  const read = await evaluate('__settings()');
  check(read && read.Volume === '80' && read.Level === '1',
        `the game started with the kept settings (Volume ${read?.Volume}, Level ${read?.Level})`);

  // 4. The console.
  await sleep(300);
  check(errors.length === 0, `no error in the console${errors.length ? ':\n  ' +
        errors.join('\n  ') : ''}`);
} catch (e) {
  check(false, e.message);
  if (pageLog.length) console.log(`the page's console:\n  ${pageLog.slice(-30).join('\n  ')}`);
  // Chromium's own complaints, less its noise about the missing system bus.
  const log = browserLog.split('\n').filter((l) => l && !/dbus/i.test(l));
  if (log.length) console.log(log.slice(-20).join('\n'));
}

// The download: what a browser fetches, gzip-compressed as a web server would send it.
let raw = 0, packed = 0;
for (const name of ['index.html', 'Rivulon.js', 'Rivulon.wasm', 'Rivulon.data']) {
  const file = path.join(pageDir, name);
  if (!fs.existsSync(file)) continue;
  const data = fs.readFileSync(file);
  raw += data.length;
  packed += zlib.gzipSync(data, {level: 9}).length;
}
console.log(`download: ${(raw / 1048576).toFixed(2)} MiB, ${(packed / 1048576).toFixed(2)} MiB ` +
            'gzip-compressed');
clearTimeout(deadline);
console.log(`${failures === 0 ? 'all checks passed' : `${failures} check(s) failed`}`);
finish(failures === 0 ? 0 : 1);
