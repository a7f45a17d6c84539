// The page's service worker (web/sw.js) keeps one version of the page whole, in headless
// Chromium with a fixture of two files served from 127.0.0.1 (tests/web/chromium.mjs), each
// version's worker written as scripts/web.sh writes it (VERSION and FILES with their SHA-256
// above web/sw.js):
//   1. after one visit, version 1's files are kept and served from the kept set;
//   2. a server caught half-way through an update (the new worker, one file still old) installs
//      nothing: version 1 stays kept and served whole;
//   3. the whole version 2 waits while a page of version 1 is open (which still gets version 1's
//      files, never a mix), then replaces the kept set: only version 2's files are kept.
// Usage: node tests/web/service_worker_test.mjs. Exits non-zero on a failed check.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {chromium, serve, sleep, waitFor} from './chromium.mjs';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const worker = fs.readFileSync(path.join(root, 'web/sw.js'), 'utf8');
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rivulon-sw-'));
const sha = (text) => crypto.createHash('sha256').update(text).digest('hex');
// Writes the served folder: the page, files a.txt and b.txt, and the worker of `version` that
// names `listed` (the contents the version's files should have).
function publish(version, files, listed = files) {
  fs.writeFileSync(path.join(dir, 'index.html'),
                   '<!doctype html><script>navigator.serviceWorker.register("sw.js")</script>');
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
  const list = Object.entries({...listed, 'index.html': fs.readFileSync(
      path.join(dir, 'index.html'), 'utf8')}).map(([n, t]) => `  ['${n}', '${sha(t)}'],`);
  fs.writeFileSync(path.join(dir, 'sw.js'),
                   `const VERSION = '${version}';\nconst FILES = [\n${list.join('\n')}\n];\n${worker}`);
}

const server = await serve(dir);
const browser = chromium();
const errors = [];
async function open() {
  const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => browser.send(method, params, sessionId);
  browser.listeners.push((m) => {
    if (m.sessionId === sessionId && m.method === 'Runtime.exceptionThrown') {
      errors.push(m.params.exceptionDetails.exception?.description);
    }
  });
  await page('Runtime.enable');
  await page('Page.navigate', {url: `${server.origin}/index.html`});
  const evaluate = async (expression) => {
    const r = await page('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  await waitFor('the page', () => evaluate(`document.readyState === 'complete'`), 10000);
  return {
    evaluate,
    close: () => browser.send('Target.closeTarget', {targetId}),
    // What the page gets for the two files, and what the kept sets hold.
    seen: () => evaluate(`Promise.all(['a.txt', 'b.txt'].map((f) =>
      fetch(f).then((r) => r.text()))).then((t) => t.join(','))`),
    kept: () => evaluate(`(async () => {
      const out = {};
      for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        out[name] = (await Promise.all(['a.txt', 'b.txt'].map(async (f) =>
          (await cache.match(f))?.text()))).join(',');
      }
      return JSON.stringify(out);
    })()`),
    controlled: () => evaluate('!!navigator.serviceWorker.controller'),
    // Asks for the served worker; resolves with the state its install ended in.
    update: () => evaluate(`(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update().catch(() => {});
      const w = reg.installing;
      if (w) await new Promise((r) => {
        const done = () => ['installed', 'activated', 'redundant'].includes(w.state) && r();
        w.addEventListener('statechange', done);
        done();
      });
      return reg.waiting ? 'waiting' : w ? w.state : 'none';
    })()`),
  };
}

const deadline = setTimeout(() => {
  console.log('FAIL the test did not finish in 120 s');
  process.exit(1);
}, 120000);
try {
  // 1. Version 1, one visit; the reload is served by the worker.
  publish('one', {'a.txt': 'a1', 'b.txt': 'b1'});
  let tab = await open();
  await waitFor('version 1 kept', async () => (await tab.kept()) === '{"rivulon-one":"a1,b1"}',
                10000);
  await tab.close();
  tab = await open();
  check(await tab.controlled() && await tab.seen() === 'a1,b1',
        'after one visit, version 1 is kept and its files come from the kept set');

  // 2. The server half-way: version 2's worker, a.txt new, b.txt still version 1's.
  publish('two', {'a.txt': 'a2'}, {'a.txt': 'a2', 'b.txt': 'b2'});
  check(await tab.update() === 'redundant', 'a half-updated server: version 2 does not install');
  check(await tab.kept() === '{"rivulon-one":"a1,b1"}' && await tab.seen() === 'a1,b1',
        'version 1 stays kept and served whole');

  // 3. Version 2 whole: it waits for version 1's page to go, then replaces the kept set.
  publish('two', {'a.txt': 'a2', 'b.txt': 'b2'});
  check(await tab.update() === 'waiting', 'the whole version 2 installs and waits');
  check(await tab.seen() === 'a1,b1', 'the open page still gets version 1\'s files, no mix');
  await tab.close();
  await sleep(500);
  tab = await open();
  await waitFor('version 2 active', async () => (await tab.kept()) === '{"rivulon-two":"a2,b2"}',
                10000);
  check(await tab.seen() === 'a2,b2', 'the next page gets version 2, the only set kept');
  check(errors.length === 0, `no exception${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (e) {
  check(false, e.message);
}
clearTimeout(deadline);
server.close();
await browser.close();
fs.rmSync(dir, {recursive: true, force: true});
console.log(`${failures === 0 ? 'all checks passed' : `${failures} check(s) failed`}`);
process.exit(failures === 0 ? 0 : 1);
