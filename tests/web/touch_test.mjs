// The browser build on a phone, in Debian's Chromium (headless) with touch emulation over the
// DevTools protocol, packages/web/ served from 127.0.0.1 (tests/web/chromium.mjs):
//   1. at 390 x 844 (portrait) and 844 x 390 (landscape), each in a fresh profile: the on-screen
//      controls show, below the picture in portrait and beside it in landscape; the picture is
//      as large as the screen allows; the help fits; level 1 is started (Play, the code pad,
//      8LSD, OK) and won by touch events alone, playing its plan (assets/levels/level1.plan)
//      on the pad and the Build button; the page neither scrolls nor zooms; in landscape, the
//      editor draws a wall by a drag and changes a cell's content by Alt and a tap;
//   2. Chromium finds the page installable (no installability errors), and after that one visit,
//      with the network off, the page reloads to the title and level 1 plays;
//   3. at 1280 x 800 with a mouse, no touch control shows and the help fits;
//   4. the console shows no error, and no exception is thrown.
// Usage: node tests/web/touch_test.mjs [PAGE_DIR] (default packages/web). Exits non-zero on a
// failed check.
import fs from 'node:fs';
import path from 'node:path';

import {chromium, openTab, parseSettings, serve, sleep, waitFor} from './chromium.mjs';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const pageDir = path.resolve(process.argv[2] || path.join(root, 'packages/web'));
// The desktop's title capture, handed to the pages inline: an offline page fetches nothing.
const titlePng = fs.readFileSync(path.join(root, 'tests/e2e_game/data/title.png')).toString('base64');

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

// ---- Level 1 and its plan: where the player starts, and the walls in the order built ----
function readPlan(level) {
  const text = fs.readFileSync(path.join(root, `assets/levels/level${level}.txt`), 'utf8');
  const rows = text.split('\n').slice(text.split('\n').indexOf('board:') + 1);
  let start = null;
  // Cell rows are every other line; a cell's content stands in the column between two corners.
  rows.filter((_, i) => i % 2 === 1).forEach((line, r) => {
    const at = line.indexOf('S');
    if (at >= 0) start = {c: Math.floor(at / 3), r};
  });
  const walls = fs.readFileSync(path.join(root, `assets/levels/level${level}.plan`), 'utf8')
    .split('\n').map((l) => l.trim().split(/\s+/)).filter((w) => w[0] === 'wall')
    .map(([, c, r, side]) => ({c: Number(c), r: Number(r), side}));
  return {start, walls};
}
const plan = readPlan(1);
const kTickMs = 50;  // a tick at difficulty 0, which a fresh profile plays at; 4 pixels a tick

const server = await serve(pageDir);
const browser = chromium();
const errors = [];
const pageLog = [];

// A page in a browser context of its own (a fresh profile), `width` x `height`, touch or mouse.
// The first page may use the browser's own profile (fresh too): Chromium judges installability
// only there, never in the separate contexts, which are like private windows.
async function newPage(name, width, height, touch, ownProfile = false) {
  const {browserContextId} = ownProfile ? {} : await browser.send('Target.createBrowserContext');
  const {targetId, page, evaluate} = await openTab(browser, name,
                                                  {log: pageLog, errors, browserContextId});
  await page('Network.enable');
  await page('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1,
    mobile: touch, screenOrientation: width < height ?
      {type: 'portraitPrimary', angle: 0} : {type: 'landscapePrimary', angle: 90}});
  if (touch) await page('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});

  const rect = (selector) => evaluate(`(() => {
    const e = document.querySelector(${JSON.stringify(selector)});
    const r = e.getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height, right: r.right, bottom: r.bottom,
      shown: getComputedStyle(e).display !== 'none' && r.width > 0};
  })()`);
  // Touches: a finger per id, put down and lifted at points of the page.
  const fingers = new Map();
  const touches = () => [...fingers].map(([id, p]) => ({x: p.x, y: p.y, id, radiusX: 5,
    radiusY: 5, force: 1}));
  const self = {
    name, page, evaluate, rect, browserContextId,
    close: () => browser.send('Target.closeTarget', {targetId}),
    async down(id, x, y) {
      const type = fingers.size === 0 ? 'touchStart' : 'touchStart';
      fingers.set(id, {x, y});
      await page('Input.dispatchTouchEvent', {type, touchPoints: touches()});
    },
    async up(id) {
      fingers.delete(id);
      await page('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: touches()});
    },
    async tapAt(x, y, holdMs = 80) {
      await self.down(1, x, y);
      await sleep(holdMs);
      await self.up(1);
      await sleep(250);
    },
    // The middle of an element of the page.
    async centre(selector) {
      const r = await rect(selector);
      return {x: r.x + r.w / 2, y: r.y + r.h / 2};
    },
    async tap(selector, holdMs) {
      const p = await self.centre(selector);
      await self.tapAt(p.x, p.y, holdMs);
    },
    async hold(id, selector) {
      const p = await self.centre(selector);
      await self.down(id, p.x, p.y);
    },
    // A point of the 640 x 480 picture, through the canvas's scaled box.
    async tapGame(px, py) {
      const b = await rect('#canvas');
      await self.tapAt(b.x + (px + 0.5) * b.w / 640, b.y + (py + 0.5) * b.h / 480);
    },
    hash: (x, y, w, h) => evaluate(`(() => {
      const p = document.getElementById('canvas').getContext('2d').getImageData(${x}, ${y},
                                                                                ${w}, ${h}).data;
      let hash = 2166136261;
      for (let i = 0; i < p.length; i++) hash = Math.imul(hash ^ p[i], 16777619) >>> 0;
      return hash;
    })()`),
    settings: () => evaluate(`(() => {
      const file = '/home/web_user/.local/share/rivulon/data/config.dat';
      try { Module.FS.stat(file); } catch (e) { return null; }
      return (${parseSettings})(Module.FS.readFile(file));
    })()`),
    // Loads the page (or reloads it) and waits for the title: the desktop's capture, outside
    // the water strip that scrolls behind the letters with the running time.
    async open(reload = false) {
      if (reload) await page('Page.reload', {ignoreCache: false});
      else await page('Page.navigate', {url: `${server.origin}/index.html`});
      await sleep(300);
      await waitFor('the page', () => evaluate(`document.readyState === 'complete'`), 30000);
      // The reference is made again in each document: a reload may come between two looks.
      await waitFor(`the title in ${name}`, () => evaluate(`(async () => {
        window.__ref = window.__ref || new Promise((resolve) => {
          const image = new Image();
          image.onload = () => {
            const c = document.createElement('canvas');
            c.width = 640; c.height = 480;
            const g = c.getContext('2d');
            g.drawImage(image, 0, 0);
            resolve(g.getImageData(0, 0, 640, 480).data);
          };
          image.src = 'data:image/png;base64,${titlePng}';
        });
        const ref = await window.__ref;
        const canvas = document.getElementById('canvas');
        if (canvas.width !== 640) return false;
        const now = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
        for (let i = 0; i < now.length; i += 4) {
          const x = (i / 4) % 640, y = Math.floor(i / 2560);
          if (x >= 40 && x < 600 && y >= 20 && y < 140) continue;
          if (ref[i] !== now[i] || ref[i + 1] !== now[i + 1] || ref[i + 2] !== now[i + 2]) {
            return false;
          }
        }
        return true;
      })()`), 90000);
      return true;
    },
    // Play, the code pad, a level's code, OK: true when the level's picture replaced the screen.
    async startLevel(code) {
      await self.tapGame(80, 445);  // Play
      await self.tap('#code-button');
      const pad = await rect('#codepad');
      if (!pad.shown) return false;
      for (const c of code) await self.tap(`[data-code-key="${c}"]`);
      const codeScreen = await self.hash(0, 0, 640, 480);
      await self.tap('[data-code-key="Enter"]');
      await waitFor('the level to open',
                    async () => (await self.hash(0, 0, 640, 480)) !== codeScreen, 10000);
      await sleep(500);
      await self.tap('[data-key=" "]');  // Build answers the level's opening
      await sleep(700);
      return !(await rect('#codepad')).shown;
    },
    // Walks `n` cells in a direction on the pad: the finger held for the middle of the time a
    // step of n cells takes (a cell is 8 ticks; left and up land in the cell after 8n - 7 .. 8n
    // ticks, right and down after 8n .. 8n + 7).
    async walk(key, n) {
      if (n === 0) return;
      const ticks = key === 'ArrowLeft' || key === 'ArrowUp' ? 8 * n - 3.5 : 8 * n + 3.5;
      await self.hold(2, `#pad [data-key="${key}"]`);
      await sleep(ticks * kTickMs);
      await self.up(2);
      await sleep(200);
    },
    // Build held with one finger, the direction tapped with another.
    async build(key) {
      await self.hold(3, '#actions [data-key=" "]');
      await sleep(150);
      await self.hold(2, `#pad [data-key="${key}"]`);
      await sleep(200);
      await self.up(2);
      await sleep(100);
      await self.up(3);
      await sleep(200);
    },
    unmoved: () => evaluate(`window.scrollX === 0 && window.scrollY === 0 &&
      document.scrollingElement.scrollTop === 0 && (!window.visualViewport ||
      (visualViewport.scale === 1 && visualViewport.offsetTop === 0))`),
    helpFits: () => evaluate(`(() => {
      const help = document.getElementById('help');
      const r = help.getBoundingClientRect();
      return getComputedStyle(help).display !== 'none' && r.top >= 0 && r.left >= 0 &&
        r.bottom <= innerHeight + 0.5 && r.right <= innerWidth + 0.5 &&
        help.scrollHeight <= help.clientHeight + 1 && help.scrollWidth <= help.clientWidth + 1;
    })()`),
  };
  return self;
}

// The plan played from the start cell: to each wall's cell, across then down, and the wall built.
async function playPlan(tab) {
  let at = {...plan.start};
  for (const wall of plan.walls) {
    const dc = wall.c - at.c, dr = wall.r - at.r;
    await tab.walk(dc < 0 ? 'ArrowLeft' : 'ArrowRight', Math.abs(dc));
    await tab.walk(dr < 0 ? 'ArrowUp' : 'ArrowDown', Math.abs(dr));
    await tab.build({left: 'ArrowLeft', right: 'ArrowRight', top: 'ArrowUp',
      bottom: 'ArrowDown'}[wall.side]);
    at = {c: wall.c, r: wall.r};
  }
}

const deadline = setTimeout(() => {
  console.log('FAIL the test did not finish in 300 s');
  process.exit(1);
}, 300000);

try {
  check(plan.start !== null && plan.walls.length > 0,
        `level 1's plan read: start (${plan.start?.c}, ${plan.start?.r}), ${plan.walls.length} wall(s)`);
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const portrait = width < height;
    const tab = await newPage(`${width}x${height}`, width, height, true, portrait);
    check(await tab.open(), `${tab.name}: the title appears`);
    const canvas = await tab.rect('#canvas');
    const pad = await tab.rect('#pad');
    const actions = await tab.rect('#actions');
    check(pad.shown && actions.shown, `${tab.name}: the direction pad and the buttons show`);
    if (portrait) {
      check(pad.y >= canvas.bottom - 0.5 && actions.y >= canvas.bottom - 0.5,
            `${tab.name}: the controls stand below the picture`);
      check(Math.round(canvas.w) === width,
            `${tab.name}: the picture is as wide as the screen (${canvas.w} x ${canvas.h})`);
      check(await tab.helpFits(), `${tab.name}: the help fits under the controls`);
    } else {
      check(pad.right <= canvas.x + 0.5 && actions.x >= canvas.right - 0.5,
            `${tab.name}: the pad stands left of the picture, the buttons right of it`);
      check(Math.round(canvas.h) === height,
            `${tab.name}: the picture is as high as the screen (${canvas.w} x ${canvas.h})`);
      await tab.tap('#help-button');
      check(await tab.helpFits(), `${tab.name}: the help, opened with ?, fits the screen`);
      await tab.tap('#help');
      check(!(await tab.rect('#help')).shown, `${tab.name}: a tap on the help closes it`);
    }

    check(await tab.startLevel('8LSD'), `${tab.name}: Play, the code pad and OK open level 1`);
    check((await tab.settings())?.HighestReachedLevel !== '2',
          `${tab.name}: level 2 is not reached before the plan is played`);
    await playPlan(tab);
    let won = true;
    try {
      await waitFor('level 1 won', async () =>
        (await tab.settings())?.HighestReachedLevel === '2', 30000);
    } catch (e) {
      won = false;
    }
    check(won, `${tab.name}: level 1 won by its plan on the touch controls (level 2 reached)`);
    // A double tap and a swipe on the picture: the page stays as it is.
    const b = await tab.rect('#canvas');
    await tab.tapAt(b.x + 20, b.y + 20, 30);
    await tab.tapAt(b.x + 20, b.y + 20, 30);
    await tab.down(1, b.x + 30, b.y + b.h / 2);
    for (let i = 1; i <= 5; i++) {
      await tab.page('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: b.x + 30,
        y: b.y + b.h / 2 - 30 * i, id: 1}]});
      await sleep(30);
    }
    await tab.up(1);
    check(await tab.unmoved(), `${tab.name}: no scroll or zoom from double taps and swipes`);

    if (!portrait) {
      // The editor by taps: a drag from a cell to its neighbour draws the wall between them;
      // Alt, then a tap on a cell, changes what stands in it.
      await tab.open();
      await tab.tapGame(200, 445);  // Editor
      await sleep(800);
      const at = async (px, py) => {
        const c = await tab.rect('#canvas');
        return {x: c.x + (px + 0.5) * c.w / 640, y: c.y + (py + 0.5) * c.h / 480};
      };
      const edge = () => tab.hash(96, 96, 64, 32);  // cells (3, 3) and (4, 3)
      const before = await edge();
      const from = await at(112, 112), to = await at(144, 112);
      await tab.down(1, from.x, from.y);
      for (let i = 1; i <= 4; i++) {
        await sleep(60);
        await tab.page('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{id: 1,
          x: from.x + (to.x - from.x) * i / 4, y: from.y}]});
      }
      await sleep(60);
      await tab.up(1);
      await sleep(300);
      check(await edge() !== before, `${tab.name}: in the editor a drag draws a wall`);
      const cell = () => tab.hash(64, 416, 32, 32);  // cell (2, 13)
      const empty = await cell();
      await tab.tap('#alt-button');
      await tab.tapGame(2 * 32 + 16, 13 * 32 + 16);
      await sleep(300);
      check(await cell() !== empty, `${tab.name}: Alt and a tap change a cell's content`);
    }

    if (portrait) {
      // 2. Installable, and offline after this one visit.
      const {installabilityErrors} = await tab.page('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0, `Chromium finds the page installable${
        installabilityErrors.length ? ': ' + JSON.stringify(installabilityErrors) : ''}`);
      await waitFor('the service worker to keep the files', () => tab.evaluate(
          `navigator.serviceWorker.ready.then((r) => !!r.active)`), 30000);
      check(true, 'the service worker is active');
      await tab.page('Network.emulateNetworkConditions', {offline: true, latency: 0,
        downloadThroughput: -1, uploadThroughput: -1});
      server.state.down = true;
      const asked = server.state.requests.length;
      let offline = true;
      try {
        await tab.open(true);
      } catch (e) {
        offline = false;
        check(false, `offline: ${e.message}`);
      }
      if (offline) {
        check(server.state.requests.length === asked,
              'offline, the page reloads to the title without asking the server');
        check(await tab.startLevel('8LSD'), 'offline, level 1 opens');
        const standing = await tab.hash(0, 0, 640, 480);
        await tab.walk('ArrowLeft', 1);
        check(await tab.hash(0, 0, 640, 480) !== standing, 'offline, the pad walks the player');
      }
      server.state.down = false;
      await tab.page('Network.emulateNetworkConditions', {offline: false, latency: 0,
        downloadThroughput: -1, uploadThroughput: -1});
    }
    if (tab.browserContextId) {
      await browser.send('Target.disposeBrowserContext', {browserContextId: tab.browserContextId});
    } else {
      await tab.close();
    }
  }

  // 3. With a mouse at 1280 x 800: the page as before, the help whole.
  const desk = await newPage('1280x800', 1280, 800, false);
  await desk.open();
  check(!(await desk.rect('#pad')).shown && !(await desk.rect('#actions')).shown,
        '1280x800 with a mouse: no touch control shows');
  check(await desk.helpFits(), '1280x800: the help fits under the picture');

  check(errors.length === 0, `no error in the console${errors.length ? ':\n  ' +
        errors.join('\n  ') : ''}`);
} catch (e) {
  check(false, e.message);
  if (pageLog.length) console.log(`the page's console:\n  ${pageLog.slice(-30).join('\n  ')}`);
  const log = browser.log.split('\n').filter((l) => l && !/dbus/i.test(l));
  if (log.length) console.log(log.slice(-20).join('\n'));
}
clearTimeout(deadline);
server.close();
await browser.close();
console.log(`${failures === 0 ? 'all checks passed' : `${failures} check(s) failed`}`);
process.exit(failures === 0 ? 0 : 1);
