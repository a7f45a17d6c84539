// The browser build played in Debian's Chromium (headless), driven over the DevTools protocol
// through a pipe (no WebSocket client, no package needed), with packages/web/ served from
// 127.0.0.1 by this script:
//   1. the title appears, pixel for pixel the desktop's title capture (tests/e2e_game/data);
//   2. clicks and keys change a setting in Options, open the level-code screen, start level 1
//      and walk the player; the page does not scroll on the arrow keys and Space;
//   3. after a reload the setting is still there (IndexedDB), and the game itself read it (the
//      options screen shows the volume as before);
//   4. a tab whose first read of IndexedDB fails says on its title that it cannot keep saves,
//      and what was stored stays after it played;
//   5. two tabs: the second says the game is open elsewhere and writes nothing; taking over, it
//      plays with the first's saves, and the first stops writing and says so;
//   6. in the editor, F2 stores the player's copy of a level and Revert removes it from storage;
//   7. the console shows no error, and no exception is thrown.
// The checks wait on what the pages show and on what IndexedDB holds, never on how often the
// game saves.
// Prints the time from navigation to the first title frame, and the download size.
// Usage: node tests/web/web_test.mjs [PAGE_DIR] (default packages/web); CHROMIUM overrides
// /usr/bin/chromium. Exits non-zero on the first failed check.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {chromium, openTab, parseSettings, serve, sleep, waitFor} from './chromium.mjs';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const pageDir = path.resolve(process.argv[2] || path.join(root, 'packages/web'));
const reference = path.join(root, 'tests/e2e_game/data/title.png');

let failures = 0;
const pageLog = [];  // the page's console, shown when a check fails
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

// ---- The static file server (what any web host does) and Chromium (tests/web/chromium.mjs) ----
const server = await serve(pageDir, {'/__reference/title.png': reference});
const origin = server.origin;
const browser = chromium();
const send = browser.send;

async function finish(code) {
  server.close();
  await browser.close();
  process.exit(code);
}
const deadline = setTimeout(() => {
  console.log('FAIL the test did not finish in 240 s');
  finish(1);
}, 240000);

// ---- One page of the game: a tab of its own in the same browser (one profile, one storage) ----
const errors = [];  // every console error and uncaught exception of every page
// Helpers inside a page: the canvas's pixels against the reference, a hash of a canvas area, the
// settings file as the game wrote it (a count, then sized names and values), and the same file as
// IndexedDB stores it (what a later page will read).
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
  // With a box, only the pixels inside it count.
  window.__titleDiff = async (all, box) => {
    const ref = await window.__ref, now = window.__pixels(0, 0, 640, 480);
    if (!now) return -1;
    let differ = 0;
    for (let i = 0; i < ref.length; i += 4) {
      const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
      if (!all && x >= 40 && x < 600 && y >= 20 && y < 140) continue;
      if (box && (x < box[0] || y < box[1] || x >= box[0] + box[2] || y >= box[1] + box[3])) continue;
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
  window.__parseSettings = ${parseSettings};
  window.__settings = () => {
    const file = '/home/web_user/.local/share/rivulon/data/config.dat';
    try { Module.FS.stat(file); } catch (e) { return null; }
    return window.__parseSettings(Module.FS.readFile(file));
  };
  // The paths IndexedDB holds files under.
  window.__storedPaths = () => new Promise((resolve) => {
    const open = indexedDB.open('/home/web_user/.local/share');
    open.onerror = () => resolve([]);
    open.onupgradeneeded = () => open.transaction.abort();
    open.onsuccess = () => {
      const db = open.result;
      try {
        const keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
        keys.onerror = () => { db.close(); resolve([]); };
      } catch (e) {
        db.close();
        resolve([]);
      }
    };
  });
  // The settings file in IndexedDB (emscripten's IDBFS: one database per mount point, the files
  // under their paths in the store FILE_DATA); null when none is stored.
  window.__stored = () => new Promise((resolve) => {
    const open = indexedDB.open('/home/web_user/.local/share');
    open.onerror = () => resolve(null);
    open.onupgradeneeded = () => open.transaction.abort();
    open.onsuccess = () => {
      const db = open.result;
      try {
        const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
            .get('/home/web_user/.local/share/rivulon/data/config.dat');
        get.onsuccess = () => {
          db.close();
          resolve(get.result && get.result.contents ?
              window.__parseSettings(new Uint8Array(get.result.contents)) : null);
        };
        get.onerror = () => { db.close(); resolve(null); };
      } catch (e) {
        db.close();
        resolve(null);
      }
    };
  });
  true`;

const keys = {
  Enter: {code: 'Enter', keyCode: 13, text: '\r'},
  ' ': {code: 'Space', keyCode: 32, text: ' '},
  ArrowLeft: {code: 'ArrowLeft', keyCode: 37},
  ArrowDown: {code: 'ArrowDown', keyCode: 40},
  Escape: {code: 'Escape', keyCode: 27},
  F2: {code: 'F2', keyCode: 113},
};

let frontTab = null;  // the tab brought to the front last

// Opens a new tab; `beforeLoad` is a script the tab runs before each document's own scripts.
async function newPage(name, beforeLoad) {
  const {targetId, page, evaluate} = await openTab(browser, name, {log: pageLog, errors});
  if (beforeLoad) await page('Page.addScriptToEvaluateOnNewDocument', {source: beforeLoad});


  // Page pixels (640 x 480) to the page's CSS pixels, through the canvas's scaled box.
  const box = async () => evaluate(`(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height};
  })()`);
  const self = {
    name, page, evaluate,
    // A tab in the background gets no animation frames, so the game there stands still: the tab
    // played with comes to the front first.
    async front() {
      if (frontTab === self) return;
      await page('Page.bringToFront');
      frontTab = self;
      await sleep(300);
    },
    close: () => send('Target.closeTarget', {targetId}),
    async click(px, py, button = 'left') {
      await self.front();
      const b = await box();
      const x = b.x + (px + 0.5) * b.w / 640, y = b.y + (py + 0.5) * b.h / 480;
      await page('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
      await sleep(100);
      await page('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button, clickCount: 1});
      await sleep(120);
      await page('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button, clickCount: 1});
      await sleep(300);
    },
    // The pointer off the buttons: the one under it would be drawn lit.
    async pointerAway() {
      await page('Input.dispatchMouseEvent', {type: 'mouseMoved', x: 5, y: 5});
      await sleep(300);
    },
    async key(name, holdMs = 120) {
      await self.front();
      const k = keys[name] || {code: `Key${name}`, keyCode: name.charCodeAt(0), text: name};
      const common = {key: name.length === 1 && k.text ? k.text : name, code: k.code,
        windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode};
      await page('Input.dispatchKeyEvent', {type: k.text ? 'keyDown' : 'rawKeyDown', ...common,
        text: k.text, unmodifiedText: k.text});
      await sleep(holdMs);
      await page('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
      await sleep(150);
    },
    // Loads the page and waits for the title. `exact`: the whole title the desktop's capture,
    // else only the part above the line where a note on the saves may stand (y 395-420).
    async open(exact = true) {
      await self.front();
      const start = Date.now();
      await page('Page.navigate', {url: `${origin}/index.html`});
      await waitFor('the page', () => evaluate(`document.readyState === 'complete'`), 30000);
      await evaluate(helpers);
      return self.awaitTitle(exact, start);
    },
    async awaitTitle(exact = true, start = Date.now()) {
      await self.front();
      let last = -2;
      const test = exact ? '__titleDiff()' : '__titleDiff(false, [0, 0, 640, 390])';
      try {
        await waitFor(`the title in ${name}`, async () => (last = await evaluate(test)) === 0,
                      90000);
      } catch (e) {
        const shot = await evaluate(`document.getElementById('canvas').toDataURL('image/png')`);
        fs.writeFileSync(`web_title_${name}.actual.png`, Buffer.from(shot.split(',')[1], 'base64'));
        throw new Error(`${e.message}: ${last} pixels differ, all in ${await evaluate(
            '__diffBox()')} (canvas in web_title_${name}.actual.png)`);
      }
      return Date.now() - start;
    },
    // The note about the saves on the title (y 395-420): pixels that differ from the capture.
    savesNote: () => evaluate('__titleDiff(false, [0, 395, 640, 25])'),
    saveState: () => evaluate('Module.rivulonSaveState'),
    // Options, the volume arrow pressed `down` times, back to the title. Returns the hash of the
    // volume's value (x 380-540, y 90-110) as the screen showed it before and after.
    async lowerVolume(down) {
      // The row of buttons changes with the screen (the title's five, then Options' own).
      const buttons = await evaluate('__hash(0, 425, 640, 40)');
      await self.click(320, 445);
      await waitFor(`the options screen in ${name}`,
                    async () => (await evaluate('__hash(0, 425, 640, 40)')) !== buttons, 10000);
      await sleep(300);
      const before = await evaluate('__hash(380, 90, 160, 20)');
      for (let i = 0; i < down; i++) await self.click(350, 100);
      const after = await evaluate('__hash(380, 90, 160, 20)');
      await self.click(560, 445);
      await self.pointerAway();
      return {before, after};
    },
  };
  return self;
}

// Waits until IndexedDB holds settings that pass `test` (read through `tab`).
// Whether a note (pixels that differ from the title's capture) shows within a few seconds.
const shows = (note) => waitFor('a note', async () => (await note()) > 0, 5000).then(
    () => true, () => false);
const storedWhere = (tab, what, test, timeoutMs = 10000) =>
  waitFor(what, async () => test(await tab.evaluate('__stored()')), timeoutMs);

const unscrolled = (tab) => tab.evaluate(
    `window.scrollX === 0 && window.scrollY === 0 && document.scrollingElement.scrollTop === 0`);

try {
  let a = await newPage('first');

  // 1. The title.
  const firstFrame = await a.open();
  check(true, `the title appears, the same pixels as the desktop capture (${firstFrame} ms ` +
              'from navigation to the first title frame)');
  check(await a.saveState() === 0, 'the first tab keeps the saves');

  // 2. Options: the volume down twice (100 -> 80), back to the title, which keeps it. The
  // picture waits: the title is back, the file holds the volume, IndexedDB holds it.
  const volume = await a.lowerVolume(2);
  check(volume.before !== volume.after, 'the volume arrow changes the value shown');
  // Above the buttons: the title gives the focus back to Options, the button last pressed.
  check(await a.evaluate('__titleDiff(false, [0, 0, 640, 425])') === 0, 'back on the title');
  await waitFor('the volume in the settings file',
                async () => (await a.evaluate('__settings()'))?.Volume === '80', 10000);
  await storedWhere(a, 'the volume in IndexedDB', (s) => s?.Volume === '80');
  check(true, 'Options lowered the volume, and the game kept it (Volume 80, also in IndexedDB)');

  // The level-code screen, level 1's code, the opening skipped with Space, then a walk.
  await a.click(80, 445);
  check(await a.evaluate('__titleDiff(true)') > 0, 'Play leaves the title for the level-code screen');
  for (const c of '8LSD') await a.key(c);
  const codeScreen = await a.evaluate('__hash(0, 0, 640, 480)');
  await a.key('Enter');
  await waitFor('the level to open',
                async () => (await a.evaluate('__hash(0, 0, 640, 480)')) !== codeScreen, 10000);
  await sleep(500);
  await a.key(' ');
  await sleep(700);
  // The player starts in cell (13, 7); a step left moves the picture there.
  const standing = await a.evaluate('__hash(352, 192, 96, 96)');
  await sleep(400);
  check(await a.evaluate('__hash(352, 192, 96, 96)') === standing, 'nobody plays: the board stands');
  await a.key('ArrowLeft', 500);
  check(await a.evaluate('__hash(352, 192, 96, 96)') !== standing, 'the arrow key walks the player');
  check(await unscrolled(a), 'the page did not scroll on the arrow keys and Space');
  // A pause and back; the level being played is in the settings, and in IndexedDB.
  await a.key('Escape');
  await sleep(300);
  await a.key('Escape');
  await storedWhere(a, 'level 1 in IndexedDB', (s) => s?.Level === '1');
  check((await a.evaluate('__settings()'))?.Level === '1', 'level 1 is being played, and kept');

  // 3. A reload: the setting comes back from IndexedDB, and the game reads it: Options shows
  // the volume as it showed 80 before.
  const again = await a.open();
  const reloaded = await a.evaluate('__settings()');
  check(reloaded && reloaded.Volume === '80',
        `after a reload the settings are still there (Volume ${reloaded?.Volume}; title in ` +
        `${again} ms)`);
  const shown = await a.lowerVolume(0);
  check(shown.before === volume.after, 'the game started with the kept volume (Options shows 80)');

  // 4. A tab whose first read of IndexedDB fails (as in a private window, or a read error): it
  // says so on the title, and nothing it does reaches storage; the saves stay for the next tab.
  // The first tab goes first, so that the second is not kept from saving by the first.
  await a.close();
  const failFirstRead = `(() => {
    const open = IDBFactory.prototype.open;
    let failed = false;
    IDBFactory.prototype.open = function (name, ...rest) {
      if (!failed && String(name).endsWith('.local/share')) {
        failed = true;
        throw new DOMException('the test fails the first read', 'UnknownError');
      }
      return open.call(this, name, ...rest);
    };
  })();`;
  const unreadable = await newPage('unreadable', failFirstRead);
  await unreadable.open(false);
  check(await unreadable.saveState() === 1, 'the tab knows its read failed');
  check(await shows(() => unreadable.savesNote()),
        'the title says that this tab cannot keep saves');
  await unreadable.lowerVolume(3);
  await sleep(1500);
  check((await unreadable.evaluate('__settings()'))?.Volume === '70',
        'the game in that tab saved its change to its own folder');
  const kept = await unreadable.evaluate('__stored()');
  check(kept?.Volume === '80' && kept?.Level === '1',
        `what was stored stays after play in that tab (Volume ${kept?.Volume}, Level ${kept?.Level})`);
  await unreadable.close();

  // 5. Two tabs: the first keeps the saves, the second says the game is open elsewhere and
  // writes nothing; when it takes over, it reads what the first saved, and the first stops.
  a = await newPage('first');
  await a.open();
  const b = await newPage('second');
  await b.open(false);
  check(await b.saveState() === 2, 'the second tab finds the saves held by the first');
  check(await shows(() => b.savesNote()), 'the second tab\'s title says so');
  await a.lowerVolume(2);  // 80 -> 60
  const volumeA = (await a.evaluate('__settings()'))?.Volume;
  await storedWhere(a, 'the first tab\'s volume in IndexedDB', (s) => s?.Volume === volumeA);
  await b.lowerVolume(5);
  await sleep(1500);
  const afterSecond = await b.evaluate('__stored()');
  check(afterSecond?.Volume === volumeA && afterSecond?.Level === '1',
        `the second tab wrote nothing over the first's saves (Volume ${afterSecond?.Volume})`);
  check(await b.evaluate(`getComputedStyle(document.getElementById('take-over')).display !== 'none'`),
        'the second tab says the game is open elsewhere and offers to take over');
  // Taking over: the second tab loads again with the saves, and reads the first tab's.
  await b.evaluate(`document.getElementById('take-over').click()`);
  await sleep(500);
  await waitFor('the second tab to load again', () => b.evaluate(
      `document.readyState === 'complete' && typeof Module === 'object' && ` +
      `Module.rivulonSaveState === 0 && !!Module.FS`), 30000);
  await b.evaluate(helpers);
  await b.awaitTitle();
  check((await b.evaluate('__settings()'))?.Volume === volumeA,
        'the tab that took over plays with the first tab\'s saves');
  await waitFor('the first tab to stop', async () => (await a.saveState()) === 3, 5000);
  await a.awaitTitle(false);
  check(await a.savesNote() > 0 &&
        await a.evaluate(`document.getElementById('saves').style.display === 'block'`),
        'the first tab says another tab took over');
  await b.lowerVolume(1);  // 60 -> 50
  const volumeB = (await b.evaluate('__settings()'))?.Volume;
  await storedWhere(b, 'the second tab\'s volume in IndexedDB', (s) => s?.Volume === volumeB);
  await a.lowerVolume(4);
  await sleep(1500);
  const last = await b.evaluate('__stored()');
  check(last?.Volume === volumeB && volumeB !== volumeA && last?.Level === '1',
        `the first tab, taken over, wrote nothing more (Volume ${last?.Volume}, Level ${last?.Level})`);

  // 6. The editor: a changed level 1 saved with F2 is stored as the player's copy; Revert (and
  // its question answered) removes the copy, and the removal reaches IndexedDB too.
  const ownCopy = (paths) => paths.some((p) => /\/rivulon\/level\/level1\.dat$/.test(p));
  check(!ownCopy(await b.evaluate('__storedPaths()')), 'no copy of level 1 is stored yet');
  await b.click(200, 445);  // Editor
  await sleep(800);
  await b.click(2 * 32 + 16, 13 * 32 + 16, 'right');  // a cell's content changed
  await b.key('F2');
  await waitFor('the player\'s copy of level 1 in IndexedDB',
                async () => ownCopy(await b.evaluate('__storedPaths()')), 10000);
  await b.click(320, 369);  // Revert
  await b.click(265, 266);  // its question answered
  let reverted = false;
  try {
    await waitFor('the copy to leave IndexedDB',
                  async () => !ownCopy(await b.evaluate('__storedPaths()')), 10000);
    reverted = true;
  } catch (e) {
    // reported below
  }
  check(reverted, 'Revert to shipped removes the player\'s copy from IndexedDB too');

  // 7. The console.
  await sleep(300);
  check(errors.length === 0, `no error in the console${errors.length ? ':\n  ' +
        errors.join('\n  ') : ''}`);
} catch (e) {
  check(false, e.message);
  if (pageLog.length) console.log(`the page's console:\n  ${pageLog.slice(-30).join('\n  ')}`);
  // Chromium's own complaints, less its noise about the missing system bus.
  const log = browser.log.split('\n').filter((l) => l && !/dbus/i.test(l));
  if (log.length) console.log(log.slice(-20).join('\n'));
}

// The download: what a browser fetches, gzip-compressed as a web server would send it.
let raw = 0, packed = 0;
for (const name of fs.readdirSync(pageDir)) {
  const file = path.join(pageDir, name);
  const data = fs.readFileSync(file);
  raw += data.length;
  packed += zlib.gzipSync(data, {level: 9}).length;
}
console.log(`download: ${(raw / 1048576).toFixed(2)} MiB, ${(packed / 1048576).toFixed(2)} MiB ` +
            'gzip-compressed');
clearTimeout(deadline);
console.log(`${failures === 0 ? 'all checks passed' : `${failures} check(s) failed`}`);
finish(failures === 0 ? 0 : 1);
