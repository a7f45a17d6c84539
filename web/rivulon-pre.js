// Runs inside Rivulon.js before the game starts (emcc --pre-js). Lays out the page's file system
// like an installed game: the program "in" /rivulon/bin, the shipped data (Rivulon.pack) unpacked
// read-only into /rivulon/share/rivulon, and the user's folder (the game's settings, highscores and edited levels
// under ~/.local/share/rivulon) kept in IndexedDB through IDBFS: read back before the game starts,
// written back after every save (Module.rivulonPersist, called by the game's platform layer).
// The page shows the 640 x 480 picture at window scale 1 and scales the canvas itself.
//
// What is stored is never lost to this tab: a sync writes the whole folder over what is stored,
// so a tab writes only while it holds the saves.
//   - A tab whose first read failed (no IndexedDB, a private window, a read error) would write an
//     empty folder over everything stored: it never writes (state 1, "unreadable").
//   - One tab of the game holds the saves at a time, through the Web Lock "rivulon-saves": a tab
//     that finds it held reads the stored files but writes nothing (state 2, "elsewhere") and the
//     page offers to play there instead (Module.rivulonTakeOver: the page is loaded again and takes
//     the lock from the other tab, then reads what that tab saved). A tab whose lock was taken
//     stops writing (state 3, "taken over").
// Module.rivulonSaveState holds the state (0: this tab keeps the saves); the game asks it
// (platform/web: SavesKeptHere) and the page shows it (Module.rivulonSavesChanged).
Module['arguments'] = Module['arguments'] || ['-scale=1'];

// The shipped data: Rivulon.pack (scripts/web-pack.mjs), fetched as soon as this script runs, so
// that it downloads beside the game's code, inflated by the browser and laid out read-only under
// /rivulon/share/rivulon before the game starts. The bytes come from the server, so the reader
// takes only what the format allows: known path characters, sizes inside what is left.
var rivulonDataRoot = '/rivulon/share/rivulon';
function rivulonParsePack(buffer) {
  var bytes = new Uint8Array(buffer);
  var at = 0;
  var line = function () {
    var end = bytes.indexOf(10, at);
    if (end < 0 || end - at > 255) throw new Error('the data file is cut short');
    var text = String.fromCharCode.apply(null, bytes.subarray(at, end));
    at = end + 1;
    return text;
  };
  if (line() !== 'RIVULON-DATA 1') throw new Error('the data file is not the game data');
  var files = [];
  while (at < bytes.length) {
    var name = line();
    var size = line();
    if (!/^[A-Za-z0-9._-]+(\/[A-Za-z0-9._-]+)*$/.test(name) || name.split('/').indexOf('..') >= 0 ||
        !/^[0-9]{1,10}$/.test(size) || Number(size) > bytes.length - at) {
      throw new Error('the data file is damaged');
    }
    files.push({name: name, bytes: bytes.subarray(at, at + Number(size))});
    at += Number(size);
  }
  return files;
}
var rivulonData = (function () {
  var status = function (text) {
    if (Module['setStatus']) Module['setStatus'](text);
  };
  if (typeof fetch !== 'function' || typeof DecompressionStream !== 'function') {
    return Promise.reject(new Error('this browser cannot unpack the game data'));
  }
  return fetch('Rivulon.pack').then(function (response) {
    if (!response.ok || !response.body) throw new Error('Rivulon.pack: HTTP ' + response.status);
    var total = Number(response.headers.get('Content-Length')) || 0;
    var done = 0;
    var counted = response.body.pipeThrough(new TransformStream({
      transform: function (chunk, controller) {
        done += chunk.length;
        if (total) status('Downloading data... (' + done + '/' + total + ')');
        controller.enqueue(chunk);
      },
    }));
    return new Response(counted.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }).then(rivulonParsePack);
})();
// Kept from an unhandled rejection until the start-up below reports it.
rivulonData.catch(function () {});
var rivulonUserRoot = '/home/web_user/.local/share';
var rivulonLockName = 'rivulon-saves';
var rivulonTakeOverKey = 'rivulon-take-over';
Module['rivulonSaveState'] = 0;
Module['rivulonSetSaveState'] = function (state) {
  // A tab that cannot write stays so: only a load of the page starts over.
  if (Module['rivulonSaveState'] !== 0 && state !== 3) return;
  Module['rivulonSaveState'] = state;
  if (Module['rivulonSavesChanged']) Module['rivulonSavesChanged'](state);
};
// Plays in this tab instead of the one holding the saves: loads the page again, which then takes
// the lock from the other tab before it reads the stored files.
Module['rivulonTakeOver'] = function () {
  try {
    sessionStorage.setItem(rivulonTakeOverKey, '1');
  } catch (e) {
    // Without session storage the page only reloads and finds the lock held as before.
  }
  location.reload();
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('rivulon-data');
  rivulonData.then(function (files) {
    files.forEach(function (file) {
      var path = rivulonDataRoot + '/' + file.name;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, file.bytes);
    });
    removeRunDependency('rivulon-data');
  }, function (err) {
    console.warn('Rivulon: the game data could not be loaded', err);
    if (Module['setStatus']) Module['setStatus']('The game data could not be loaded. Reload the page to try again.');
  });
});
Module['preRun'].push(function () {
  FS.mkdirTree('/rivulon/bin');
  FS.chdir('/rivulon/bin');
  FS.mkdirTree(rivulonUserRoot);
  FS.mount(IDBFS, {}, rivulonUserRoot);
  addRunDependency('rivulon-user-files');
  var release = function () {};
  var read = function () {
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('Rivulon: the saved files could not be read from the browser; this tab ' +
                     'will not write over them', err);
        Module['rivulonSetSaveState'](1);
        release();  // a tab that never writes leaves the saves to another
      }
      removeRunDependency('rivulon-user-files');
    });
  };
  var takeOver = false;
  try {
    takeOver = sessionStorage.getItem(rivulonTakeOverKey) === '1';
    sessionStorage.removeItem(rivulonTakeOverKey);
  } catch (e) {
    takeOver = false;
  }
  if (!navigator.locks) {  // a browser without Web Locks: one tab is all it can keep apart
    read();
    return;
  }
  var options = takeOver ? {steal: true} : {ifAvailable: true};
  navigator.locks.request(rivulonLockName, options, function (lock) {
    if (!lock) Module['rivulonSetSaveState'](2);
    // Held until the tab goes, another tab takes it, or the read fails.
    var held = lock ? new Promise(function (resolve) { release = resolve; }) : null;
    read();
    return held;
  }).catch(function (err) {
    // Taken by another tab ("AbortError"): nothing more is written from here.
    console.warn('Rivulon: another tab took over the saved files', err);
    Module['rivulonSetSaveState'](3);
  });
});
// The shipped data is only read: its write bits go once the unpacked files are in place.
Module['onRuntimeInitialized'] = function () {
  ['/rivulon/share/rivulon', '/rivulon/share/rivulon/level'].forEach(function (dir) {
    try {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) FS.chmod(path, 292);  // 0444
      });
      FS.chmod(dir, 365);  // 0555
    } catch (e) {
      console.warn('Rivulon: no shipped data in ' + dir);
    }
  });
};

// Saves: one IDBFS sync at a time; a save during one asks for another after it. rivulonSaves counts
// the syncs that reached IndexedDB, rivulonSaveFailures those that did not (the next save syncs
// the whole folder again, so a failed one is retried then).
Module['rivulonSaves'] = 0;
Module['rivulonSaveFailures'] = 0;
(function () {
  var busy = false;
  var again = false;
  Module['rivulonPersist'] = function () {
    if (Module['rivulonSaveState'] !== 0) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        console.warn('Rivulon: the saved files could not be kept in the browser', err);
        Module['rivulonSaveFailures']++;
      } else if (!again) {
        Module['rivulonSaves']++;
      }
      if (again) {
        again = false;
        Module['rivulonPersist']();
      }
    });
  };
})();
