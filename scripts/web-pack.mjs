// Packs the browser page's read-only game data into one gzip-compressed file, which
// web/rivulon-pre.js fetches, inflates (the browser's DecompressionStream) and lays out under
// /rivulon/share/rivulon. The format, before compression: the line "RIVULON-DATA 1", then per file
// a line with its path (relative, "/"-separated, letters, digits, "._-"), a line with its size in
// bytes, and the bytes. Usage: node scripts/web-pack.mjs OUT DATA_DIR FILE_OR_FOLDER...
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [out, dataDir, ...names] = process.argv.slice(2);
if (!out || !dataDir || names.length === 0) {
  console.error('usage: node scripts/web-pack.mjs OUT DATA_DIR FILE_OR_FOLDER...');
  process.exit(2);
}
const parts = [Buffer.from('RIVULON-DATA 1\n')];
const add = (name) => {
  const file = path.join(dataDir, name);
  if (fs.statSync(file).isDirectory()) {
    for (const entry of fs.readdirSync(file).sort()) add(`${name}/${entry}`);
    return;
  }
  if (!/^[A-Za-z0-9._-]+(\/[A-Za-z0-9._-]+)*$/.test(name) || name.split('/').includes('..')) {
    throw new Error(`web-pack: ${name}: not a name the page accepts`);
  }
  const bytes = fs.readFileSync(file);
  parts.push(Buffer.from(`${name}\n${bytes.length}\n`), bytes);
};
for (const name of names) add(name);
const packed = zlib.gzipSync(Buffer.concat(parts), {level: 9, memLevel: 9});
fs.writeFileSync(`${out}.tmp`, packed);
fs.renameSync(`${out}.tmp`, out);
