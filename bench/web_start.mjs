// The browser page's download and start against its floor: the bare SDL page (bench/start_floor.cpp
// built for the browser as the game is, target web_start_floor of the web build, shown by
// bench/web_floor.html), each loaded in turn from a static server that does not compress, in a
// fresh browser context (empty caches, no service worker) of headless Chromium.
// Prints the bytes of each file fetched over the wire, the time from navigation to the first
// frame (the game: its title, pixel for pixel the desktop's capture outside the water strip; the
// floor: its one frame) as the median of the runs, and the ratios game / floor.
// Usage: node bench/web_start.mjs [RUNS] (default 5); PAGE_DIR (packages/web) and FLOOR_DIR
// (build-web/game/bin) override where the pages are.
import path from 'node:path';

import {chromium, serve, sleep, waitFor} from '../tests/web/chromium.mjs';

const root = path.resolve(new URL('..', import.meta.url).pathname);
const runs = Number(process.argv[2] || 5);
const pageDir = process.env.PAGE_DIR || path.join(root, 'packages/web');
const floorDir = process.env.FLOOR_DIR || path.join(root, 'build-web/game/bin');
const reference = path.join(root, 'tests/e2e_game/data/title.png');

// Before the page's own scripts: notes performance.now() (milliseconds since navigation) of the
// first frame SDL puts on the canvas that counts.
const hook = (title) => `(() => {
  let ref = null;
  ${title ? `fetch('/__reference/title.png').then((r) => r.blob()).then(createImageBitmap)
    .then((bitmap) => {
      const c = new OffscreenCanvas(640, 480).getContext('2d');
      c.drawImage(bitmap, 0, 0);
      ref = c.getImageData(0, 0, 640, 480).data;
    });` : ''}
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    if (window.__firstFrame !== undefined) return;
    if (${title}) {
      if (!ref || image.width !== 640 || image.height !== 480) return;
      const d = image.data;
      for (let i = 0; i < d.length; i += 4) {
        const x = (i / 4) % 640, y = Math.floor(i / 2560);
        if (x >= 40 && x < 600 && y >= 20 && y < 140) continue;  // the scrolling water strip
        if (d[i] !== ref[i] || d[i + 1] !== ref[i + 1] || d[i + 2] !== ref[i + 2]) return;
      }
    }
    window.__firstFrame = performance.now();
  };
})();`;

const browser = chromium();
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// One load of a page in a fresh context: {frame: ms, files: {name: bytes}}.
async function load(origin, title) {
  const {browserContextId} = await browser.send('Target.createBrowserContext');
  const {targetId} = await browser.send('Target.createTarget',
                                        {url: 'about:blank', browserContextId});
  const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => browser.send(method, params, sessionId);
  const urls = new Map();
  const files = {};
  const listener = (m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Network.responseReceived') urls.set(m.params.requestId, m.params.response.url);
    if (m.method === 'Network.loadingFinished' && urls.has(m.params.requestId)) {
      const name = new URL(urls.get(m.params.requestId)).pathname.slice(1) || 'index.html';
      if (!name.startsWith('__reference/')) {
        files[name] = (files[name] || 0) + m.params.encodedDataLength;
      }
    }
  };
  browser.listeners.push(listener);
  await page('Network.enable');
  await page('Page.enable');
  await page('Page.addScriptToEvaluateOnNewDocument', {source: hook(title)});
  await page('Page.navigate', {url: `${origin}/index.html`});
  const frame = async () => (await page('Runtime.evaluate',
      {expression: 'window.__firstFrame', returnByValue: true})).result.value;
  await waitFor('the first frame', frame, 60000);
  const ms = await frame();
  await sleep(500);  // what the page still fetches for its start
  browser.listeners.splice(browser.listeners.indexOf(listener), 1);
  await browser.send('Target.disposeBrowserContext', {browserContextId});
  return {frame: ms, files};
}

const game = await serve(pageDir, {'/__reference/title.png': reference});
const floor = await serve(floorDir, {'/index.html': path.join(root, 'bench/web_floor.html'),
  '/__reference/title.png': reference});
const results = {game: [], floor: []};
try {
  await load(game.origin, true);  // the browser's own first start, not counted
  for (let i = 0; i < runs; i++) {
    results.game.push(await load(game.origin, true));
    results.floor.push(await load(floor.origin, false));
  }
} finally {
  game.close();
  floor.close();
  await browser.close();
}

const report = (name, list) => {
  const files = list[list.length - 1].files;
  const total = Object.values(files).reduce((a, b) => a + b, 0);
  console.log(`${name}:`);
  for (const [file, bytes] of Object.entries(files).sort((a, b) => b[1] - a[1])) {
    console.log(`  ${String(bytes).padStart(9)} B  ${file}`);
  }
  const frames = list.map((r) => r.frame);
  console.log(`  ${String(total).padStart(9)} B  in all (${(total / 1048576).toFixed(2)} MiB)`);
  console.log(`  first frame ${median(frames).toFixed(0)} ms after navigation (median of ` +
              `${frames.length}; ${frames.map((f) => f.toFixed(0)).join(', ')})`);
  return {total, frame: median(frames)};
};
const g = report('game (title)', results.game);
const f = report('floor (bare SDL page)', results.floor);
console.log(`ratio game / floor: bytes ${(g.total / f.total).toFixed(2)}, first frame ` +
            `${(g.frame / f.frame).toFixed(2)}`);
