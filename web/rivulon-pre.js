// Runs inside Rivulon.js before the game starts (emcc --pre-js). Lays out the page's file system
// like an installed game: the program "in" /rivulon/bin, the shipped data preloaded read-only into
// /rivulon/share/rivulon, and the user's folder (the game's settings, highscores and edited levels
// under ~/.local/share/rivulon) kept in IndexedDB through IDBFS: read back before the game starts,
// written back after every save (Module.rivulonPersist, called by the game's platform layer).
// The page shows the 640 x 480 picture at window scale 1 and scales the canvas itself.
Module['arguments'] = Module['arguments'] || ['-scale=1'];
var rivulonUserRoot = '/home/web_user/.local/share';
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdirTree('/rivulon/bin');
  FS.chdir('/rivulon/bin');
  FS.mkdirTree(rivulonUserRoot);
  FS.mount(IDBFS, {}, rivulonUserRoot);
  addRunDependency('rivulon-user-files');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Rivulon: the saved files could not be read from the browser', err);
    removeRunDependency('rivulon-user-files');
  });
});
// The shipped data is only read: its write bits go once the preloaded files are in place.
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

// Saves in flight: one IDBFS sync at a time; a save during one asks for another after it.
Module['rivulonSaves'] = 0;
(function () {
  var busy = false;
  var again = false;
  Module['rivulonPersist'] = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('Rivulon: the saved files could not be kept in the browser', err);
      if (again) {
        again = false;
        Module['rivulonPersist']();
      } else {
        Module['rivulonSaves']++;
      }
    });
  };
})();
