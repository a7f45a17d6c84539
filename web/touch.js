// The page's layout and touch controls (web/index.html):
//   - the canvas sized to the largest 4:3 picture its stage holds, on every change of the window;
//   - on a touch screen (a coarse pointer, or the first touch), the class "touch" on the page,
//     which shows a direction pad and buttons beside the picture in landscape, below it in
//     portrait; the buttons press the game's keys (Build is Space, OK Enter, Menu Escape) for as
//     long as a finger holds them, through the same key events the keyboard sends, so the game
//     needs no other input; Code opens a pad of the level codes' letters and digits; Alt makes
//     the next tap on the picture a right click;
//   - taps on the picture reach the game as clicks (the game's SDL layer turns touches into the
//     mouse); the page itself neither scrolls nor zooms on swipes and double taps;
//   - on the first touch, full screen and a screen that stays awake (again when the page comes
//     back into view).
(function () {
  'use strict';
  var root = document.documentElement;
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');

  function fit() {
    var w = Math.min(stage.clientWidth, stage.clientHeight * 4 / 3);
    w = Math.max(1, Math.floor(w));
    canvas.style.width = w + 'px';
    canvas.style.height = Math.floor(w * 3 / 4) + 'px';
  }
  if (window.ResizeObserver) new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  fit();

  // ---- Keys, as the keyboard sends them (key, code, keyCode; a keypress for a character) ----
  var named = {
    ArrowUp: ['ArrowUp', 38], ArrowDown: ['ArrowDown', 40], ArrowLeft: ['ArrowLeft', 37],
    ArrowRight: ['ArrowRight', 39], ' ': ['Space', 32], Enter: ['Enter', 13],
    Escape: ['Escape', 27], Backspace: ['Backspace', 8],
  };
  function keyEvent(type, key) {
    var n = named[key];
    var code = n ? n[0] : (/[0-9]/.test(key) ? 'Digit' : 'Key') + key;
    var keyCode = n ? n[1] : key.charCodeAt(0);
    var charCode = type === 'keypress' ? key.charCodeAt(0) : 0;
    var e = new KeyboardEvent(type, {key: key, code: code, keyCode: keyCode, which: keyCode,
                                     charCode: charCode, bubbles: true, cancelable: true});
    // Browsers that leave the older fields out of a made event get them here.
    if (e.keyCode !== keyCode) {
      Object.defineProperty(e, 'keyCode', {value: keyCode});
      Object.defineProperty(e, 'which', {value: keyCode});
    }
    if (e.charCode !== charCode) Object.defineProperty(e, 'charCode', {value: charCode});
    window.dispatchEvent(e);
  }
  var down = {};  // key -> fingers holding it
  function press(key) {
    down[key] = (down[key] || 0) + 1;
    if (down[key] > 1) return;
    keyEvent('keydown', key);
    if (key.length === 1 && key !== ' ') keyEvent('keypress', key);
  }
  function release(key) {
    if (!down[key]) return;
    if (--down[key] > 0) return;
    keyEvent('keyup', key);
  }
  // A button that holds `key` while a finger (or the mouse) is on it.
  function holdButton(button, key) {
    var pointers = {};
    button.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (pointers[e.pointerId]) return;
      pointers[e.pointerId] = true;
      try {
        button.setPointerCapture(e.pointerId);
      } catch (err) {
        // Without capture the finger's release on the button still releases the key.
      }
      button.classList.add('held');
      press(key);
    });
    var up = function (e) {
      if (!pointers[e.pointerId]) return;
      delete pointers[e.pointerId];
      if (Object.keys(pointers).length === 0) button.classList.remove('held');
      release(key);
    };
    button.addEventListener('pointerup', up);
    button.addEventListener('pointercancel', up);
    button.addEventListener('lostpointercapture', up);
  }
  // A button that acts once per tap.
  function tapButton(button, act) {
    button.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      act();
    });
  }
  Array.prototype.forEach.call(document.querySelectorAll('.controls [data-key]'), function (b) {
    holdButton(b, b.getAttribute('data-key'));
  });

  // ---- The level-code pad ----
  var codepad = document.getElementById('codepad');
  'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'.split('').concat(['Backspace', 'Enter', 'Close'])
      .forEach(function (key) {
        var b = document.createElement('button');
        b.type = 'button';
        b.setAttribute('data-code-key', key);
        b.textContent = {Backspace: '⌫', Enter: '↵', Close: '✕'}[key] || key;
        if (key === 'Close') b.setAttribute('aria-label', 'Close');
        codepad.appendChild(b);
        if (key === 'Close') {
          tapButton(b, function () { codepad.classList.remove('open'); });
          return;
        }
        holdButton(b, key);
        if (key === 'Enter') {
          b.addEventListener('pointerup', function () { codepad.classList.remove('open'); });
        }
      });
  tapButton(document.getElementById('code-button'), function () {
    codepad.classList.toggle('open');
  });
  // Alt: the next tap on the picture is a right click (the editor cycles a cell's content with
  // it). The tap is kept from the game's touch handling and given to it as the mouse's right
  // button at the same point.
  var altButton = document.getElementById('alt-button');
  tapButton(altButton, function () { altButton.classList.toggle('held'); });
  canvas.addEventListener('touchstart', function (e) {
    if (!altButton.classList.contains('held') || e.touches.length !== 1) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    altButton.classList.remove('held');
    var t = e.touches[0];
    var mouse = function (type, buttons) {
      canvas.dispatchEvent(new MouseEvent(type, {clientX: t.clientX, clientY: t.clientY,
        screenX: t.screenX, screenY: t.screenY, button: 2, buttons: buttons, bubbles: true,
        cancelable: true, view: window}));
    };
    mouse('mousemove', 0);
    mouse('mousedown', 2);
    setTimeout(function () { mouse('mouseup', 0); }, 50);
  }, {capture: true, passive: false});
  tapButton(document.getElementById('help-button'), function () {
    document.getElementById('help').classList.toggle('open');
  });
  document.getElementById('help').addEventListener('pointerdown', function () {
    this.classList.remove('open');
  });

  // ---- Touch screens ----
  var awake = null;
  function keepAwake() {
    if (!navigator.wakeLock || awake || document.visibilityState !== 'visible') return;
    awake = navigator.wakeLock.request('screen').then(function (lock) {
      lock.addEventListener('release', function () { awake = null; });
      return lock;
    }, function () { awake = null; });
  }
  var firstTouch = true;
  function touchMode() {
    if (!root.classList.contains('touch')) root.classList.add('touch');
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) touchMode();
  document.addEventListener('pointerdown', function (e) {
    if (e.pointerType === 'touch') touchMode();
  }, true);
  // Full screen needs a finger lifted (a user's gesture); asked once, a refusal is kept.
  document.addEventListener('pointerup', function (e) {
    if (e.pointerType !== 'touch') return;
    keepAwake();
    if (!firstTouch) return;
    firstTouch = false;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({navigationUI: 'hide'}).catch(function () {});
    }
  }, true);
  document.addEventListener('visibilitychange', function () {
    if (!firstTouch) keepAwake();
  });
  // No scrolling, zooming or text selection from touches on the page: only the game's own
  // handlers see them (the canvas's handlers turn them into clicks before this).
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, {passive: false});
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
})();
