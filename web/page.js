// The page around the program: shows its frames, turns the page's buttons and the keyboard
// into the console's buttons, keeps the bank in the browser's storage, and reads out what the
// program hands over as text.
'use strict';

var BANK_FOLDER = '/bank';
var BANK_FILE = BANK_FOLDER + '/zuvik.dat';
var UPLOAD_FOLDER = '/upload';
// The bank's copy in localStorage, written synchronously, so a save made while the page goes
// away is kept; the folder in IndexedDB (IDBFS) is written too and read when it is missing.
var STORED_BANK = 'zuvik.dat';
// The largest save file (255 formulas of 1024 numbers each) and so the largest bank a link carries.
var SAVE_MAX = 1 + 255 * (2 + 1024 * 11) + 2 * 255 + 12;
// The longest link fragment taken: far more than a class's worth of formulas, and within what
// browsers keep of a link.
var LINK_MAX = 1 << 20;
// The console's buttons, by the program's button numbers.
var STICK = [0, 1, 2, 3, 4, 5, 6, 7];
// Each queued event is kind * 65536 + value: 1/2 button pressed/released, 3/4 key down/up, and
// 5 a turn: the program's input step sees everything before it before anything after it.
var TURN = 5 * 65536;

var canvas = document.getElementById('screen');
var context = canvas.getContext('2d');
var statusline = document.getElementById('status');
var loading = document.getElementById('loading');
var announcer = document.getElementById('announce');

// The page's texts in the program's two languages, in the order of its language setting:
// German and English. Texts with details are functions of them. The console's buttons keep
// the names the console prints; their spoken names are in `buttons`, by button number.
var TEXTS = [
  {
    lang: 'de',
    help: 'Tasten: Pfeile oder Ziffernblock = Stick, Pos1/Bild\u2191/Ende/Bild\u2193 = Diagonalen, ' +
          'Ziffernblock 5 oder C = Stick-Klick, Eingabe = Start, Leertaste = Select, L, R, A, B, X, Y, ' +
          '+ und \u2212 = Lautst\u00e4rke, Esc = L und R zusammen. Mit der Maus: ein Klick auf den Stick ' +
          'h\u00e4lt ihn gedr\u00fcckt bis zum n\u00e4chsten anderen Knopf (Stick, dann B tippt die ' +
          'Taste des Tastenfelds); L+R dr\u00fcckt beide zusammen.',
    download: 'Bank herunterladen (zuvik.dat)',
    upload: 'Bank aus Datei laden',
    makelink: 'Bank-Link erzeugen',
    link: 'Bank-Link',
    copy: 'Link kopieren',
    copied: 'Der Link ist kopiert.',
    agree: 'Meine Bank ersetzen',
    decline: 'Meine Bank behalten',
    restart: 'Zuvik neu starten',
    screen: 'Bildschirm von Zuvik',
    loading: 'Zuvik wird geladen \u2026',
    failed: 'Zuvik konnte nicht geladen werden. Pr\u00fcfe die Verbindung und lade die Seite neu.',
    reloadFirst: 'Zuvik ist beendet: starte es zuerst neu.',
    notKept: function (err) { return 'Der Browser hat die Bank nicht gespeichert: ' + err; },
    notGiven: function (err) { return 'Der Browser hat die Bank nicht zur\u00fcckgegeben: ' + err; },
    ended: 'Zuvik ist beendet; seine Bank ist gespeichert.',
    noBank: 'Noch keine Bank.',
    fileTooLarge: function (name) {
      return 'Abgelehnt: ' + name + ' ist zu gro\u00df f\u00fcr eine Bank. Deine Bank ist unver\u00e4ndert.';
    },
    fileDamaged: function (name) {
      return 'Abgelehnt: ' + name + ' ist keine vollst\u00e4ndige Zuvik-Bank. Deine Bank ist unver\u00e4ndert.';
    },
    bankLoading: function (name) { return 'Die Bank aus ' + name + ' wird geladen...'; },
    linkMade: function (n) { return 'Der Link enth\u00e4lt die Bank (' + formulas(n) + ').'; },
    linkTooLarge: 'Abgelehnt: die Bank des Links ist zu gro\u00df. Nichts wurde ge\u00e4ndert.',
    linkDamaged: 'Abgelehnt: die Bank des Links ist besch\u00e4digt. Nichts wurde ge\u00e4ndert.',
    offer: function (n) { return 'Dieser Link bringt eine Bank mit ' + formulas(n) + '. Deine Bank durch sie ersetzen?'; },
    unchanged: 'Deine Bank ist unver\u00e4ndert.',
    formula: 'Formel',
    formulas: 'Formeln',
    otherTab: 'Zuvik ist in einem anderen Tab offen: dieser Tab speichert die Bank nicht.',
    takeOver: 'Bank hier verwenden',
    tookOver: 'Ein anderer Tab verwendet jetzt die Bank: dieser Tab speichert sie nicht mehr.',
    buttons: ['Stick hoch', 'Stick hoch-links', 'Stick links', 'Stick runter-links', 'Stick runter',
              'Stick runter-rechts', 'Stick rechts', 'Stick hoch-rechts', 'Start', 'Select', 'L', 'R', 'A', 'B',
              'X', 'Y', 'Lauter', 'Leiser', 'Stick-Klick'],
    both: 'L und R zusammen',
  },
  {
    lang: 'en',
    help: 'Keys: arrows or keypad = stick, Home/PgUp/End/PgDn = diagonals, keypad 5 or C = stick click, ' +
          'Enter = Start, Space = Select, L, R, A, B, X, Y, + and \u2212 = volume, Esc = L and R together. ' +
          'With the mouse: a click on the stick keeps it pushed until the next other button (stick, then B ' +
          'types the keypad\'s key); L+R presses both together.',
    download: 'Download bank (zuvik.dat)',
    upload: 'Load bank from file',
    makelink: 'Make bank link',
    link: 'bank link',
    copy: 'Copy link',
    copied: 'The link is copied.',
    agree: 'Replace my bank',
    decline: 'Keep my bank',
    restart: 'Start Zuvik again',
    screen: 'Zuvik\'s screen',
    loading: 'Loading Zuvik \u2026',
    failed: 'Zuvik could not be loaded. Check the connection and reload the page.',
    reloadFirst: 'Zuvik has ended: start it again first.',
    notKept: function (err) { return 'The browser did not keep the bank: ' + err; },
    notGiven: function (err) { return 'The browser did not give back the bank: ' + err; },
    ended: 'Zuvik has ended; its bank is kept.',
    noBank: 'No bank yet.',
    fileTooLarge: function (name) { return 'Refused: ' + name + ' is too large for a bank. Your bank is unchanged.'; },
    fileDamaged: function (name) { return 'Refused: ' + name + ' is not a whole Zuvik bank. Your bank is unchanged.'; },
    bankLoading: function (name) { return 'Loading the bank from ' + name + '...'; },
    linkMade: function (n) { return 'The link holds the bank (' + formulas(n) + ').'; },
    linkTooLarge: 'Refused: the link\'s bank is too large. Nothing changed.',
    linkDamaged: 'Refused: the link\'s bank is damaged. Nothing changed.',
    offer: function (n) { return 'This link brings a bank of ' + formulas(n) + '. Replace your bank with it?'; },
    unchanged: 'Your bank is unchanged.',
    formula: 'formula',
    formulas: 'formulas',
    otherTab: 'Zuvik is open in another tab: this tab does not save the bank.',
    takeOver: 'Use the bank here',
    tookOver: 'Another tab uses the bank now: this tab no longer saves it.',
    buttons: ['stick up', 'stick up-left', 'stick left', 'stick down-left', 'stick down', 'stick down-right',
              'stick right', 'stick up-right', 'Start', 'Select', 'L', 'R', 'A', 'B', 'X', 'Y', 'volume up',
              'volume down', 'stick click'],
    both: 'L and R together',
  },
];

// Until the program has read its bank: the language of a stored bank, or on a first visit
// English unless the browser prefers German.
function preferredLanguage() {
  var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
  for (var i = 0; i < langs.length; i++) {
    var l = String(langs[i]).toLowerCase();
    if (l.slice(0, 2) === 'de') return 0;
    if (l.slice(0, 2) === 'en') return 1;
  }
  return 1;
}
var language = preferredLanguage();

function text(key, details) {
  var t = TEXTS[language][key];
  return typeof t === 'function' ? t.apply(null, details) : t;
}

function formulas(n) { return n + ' ' + text(n === 1 ? 'formula' : 'formulas'); }

// The status line's message and the link's offer are kept as their text's key and details, so
// that what was said before the program read its language follows it.
var message = null;
var offered = null;
function say(key) {
  message = {key: key, details: Array.prototype.slice.call(arguments, 1)};
  statusline.textContent = text(key, message.details);
}

function showTexts() {
  document.documentElement.lang = TEXTS[language].lang;
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (el) {
    el.textContent = text(el.dataset.text);
  });
  Array.prototype.forEach.call(document.querySelectorAll('[data-placeholder]'), function (el) {
    el.placeholder = text(el.dataset.placeholder);
    el.setAttribute('aria-label', text(el.dataset.placeholder));
  });
  Array.prototype.forEach.call(document.querySelectorAll('[data-button]'), function (el) {
    var numbers = el.dataset.button.split(' ');
    el.setAttribute('aria-label', numbers.length > 1 ? text('both') : text('buttons')[Number(numbers[0])]);
  });
  canvas.setAttribute('aria-label', text('screen'));
  if (loading.textContent) loading.textContent = text(loadFailed ? 'failed' : 'loading');
  if (message) statusline.textContent = text(message.key, message.details);
  if (offered !== null) document.getElementById('offertext').textContent = text('offer', [offered]);
}
var loadFailed = false;
loading.textContent = ' ';
showTexts();

// The program's language as it stands: it reads it from the bank before its first frame, and
// changes it only on the options screen, which saves the bank when it is left.
var programRuns = false;
function followLanguage() {
  if (!programRuns) return;
  var now = Module._zuviklanguage();
  if (now === language) return;
  language = now;
  showTexts();
}

// The canvas holds the frame enlarged by a whole number k of device pixels for each of the
// program's pixels, as large as #screenbox allows, and shown at exactly its own size in
// device pixels: no smoothing and no uneven strokes at any device pixel ratio.
var frame = document.createElement('canvas');
frame.width = 320;
frame.height = 240;
var framecontext = frame.getContext('2d');
var enlargement = 1;
function fit() {
  var box = document.getElementById('screenbox');
  var ratio = window.devicePixelRatio || 1;
  var k = Math.floor(Math.min(box.clientWidth * ratio / 320, box.clientHeight * ratio / 240));
  k = Math.max(1, k);
  if (k !== enlargement || canvas.width !== 320 * k) {
    enlargement = k;
    canvas.width = 320 * k;
    canvas.height = 240 * k;
  }
  canvas.style.width = 320 * k / ratio + 'px';
  canvas.style.height = 240 * k / ratio + 'px';
  // A canvas that starts between two device pixels would be resampled: move it onto one.
  canvas.style.transform = '';
  var r = canvas.getBoundingClientRect();
  var dx = Math.round(r.left * ratio) / ratio - r.left, dy = Math.round(r.top * ratio) / ratio - r.top;
  if (dx || dy) canvas.style.transform = 'translate(' + dx + 'px,' + dy + 'px)';
  paint();
}
function paint() {
  context.imageSmoothingEnabled = false;
  context.drawImage(frame, 0, 0, 320 * enlargement, 240 * enlargement);
}
window.addEventListener('resize', fit);
// A zoom or a move to another screen changes the ratio without always resizing the window.
function watchRatio() {
  if (!window.matchMedia) return;
  window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', function () {
    fit();
    watchRatio();
  }, {once: true});
}
watchRatio();
fit();

// Checks a file with the program's own check; `done` gets true or false. The program checks
// one path at a time; the others wait here with their own callbacks.
var checking = [];
function check(path, done) {
  if (Module.zuvikEndedNow) { say('reloadFirst'); return; }
  checking.push({path: path, done: done});
  if (checking.length === 1) Module.zuvikCheckPath = path;
}

// --- The bank in the browser's storage --------------------------------------------------

// One tab saves the bank: the one holding the lock. Another tab on the same page says so and
// saves nothing until the person takes the bank over, which makes the first tab save and let
// go. Without the Web Locks API (an old browser) every tab saves, as before.
var ownsBank = null;  // null: not known yet
var waitingStore = false;
var afterStore = [];
var channel = window.BroadcastChannel ? new BroadcastChannel('zuvik-bank') : null;
var releaseLock = null;
function holdLock(lock) {
  if (!lock) return false;
  ownsBank = true;
  document.getElementById('tabs').hidden = true;
  if (waitingStore) storeBank(null);
  return new Promise(function (resolve) { releaseLock = resolve; });
}
function claimBank(attempt) {
  if (!navigator.locks) { ownsBank = true; return; }
  navigator.locks.request('zuvik-bank', {ifAvailable: true}, function (lock) {
    if (lock) return holdLock(lock);
    // A reload's old page may let go of the lock a moment after the new page asks.
    if (attempt < 5) { setTimeout(function () { claimBank(attempt + 1); }, 200); return null; }
    ownsBank = false;
    document.getElementById('tabs').hidden = false;
    return null;
  });
}
claimBank(0);
document.getElementById('takeover').addEventListener('click', function () {
  if (channel) channel.postMessage('take');
  document.getElementById('takeover').disabled = true;
  // Granted once the other tab has saved and let go; this tab then starts with that bank.
  navigator.locks.request('zuvik-bank', function () {
    location.reload();
    return new Promise(function () {});
  });
});
if (channel) channel.onmessage = function (e) {
  if (e.data !== 'take' || !ownsBank) return;
  withBank(function () {
    ownsBank = false;
    say('tookOver');
    if (releaseLock) releaseLock();
  });
};

function latin1(bytes) {
  var s = '';
  for (var i = 0; i < bytes.length; i += 4096) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
  return s;
}
function bytesOf(s) {
  var bytes = new Uint8Array(s.length);
  for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
}

function storeBank(then) {
  if (ownsBank === null) {
    waitingStore = true;
    if (then) afterStore.push(then);
    return;
  }
  if (!ownsBank) return;
  waitingStore = false;
  var thens = afterStore.concat(then ? [then] : []);
  afterStore = [];
  then = function () { thens.forEach(function (t) { t(); }); };
  var bytes = savedBank();
  Module.zuvikStores++;
  if (bytes) {
    try {
      localStorage.setItem(STORED_BANK, latin1(bytes));
    } catch (e) {
      // The copy in IndexedDB below is then the only one: an older one here must not win.
      try { localStorage.removeItem(STORED_BANK); } catch (e2) { /* storage refused altogether */ }
      say('notKept', e);
    }
  }
  Module.FS.syncfs(false, function (err) {
    if (err) say('notKept', err);
    if (then) then();
  });
}

function savedBank() {
  try { return Module.FS.readFile(BANK_FILE); } catch (e) { return null; }
}

// The page goes out of sight: the program saves the bank as it stands at its next pass (an
// edit still open is not part of it). A page may be closed at any moment after, so the
// program saves every change of the list's bank at the next pass anyway (platform_web.cpp),
// and the copy in localStorage is written before the save returns.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState !== 'hidden') return;
  releaseEverything();
  if (ownsBank) withBank(function () {});
});

// --- The program ------------------------------------------------------------------------

var Module = {
  zuvikEvents: [],
  // What waits for the program's next save (handing the bank out, going out of sight).
  zuvikSaveAsked: [],
  zuvikFrames: 0,
  // Saves handed to the browser's storage so far.
  zuvikStores: 0,
  zuvikFirstFrameMs: null,
  zuvikFirstLanguage: 1,
  preRun: [function () {
    var FS = Module.FS;
    FS.mkdir(BANK_FOLDER);
    FS.mount(Module.IDBFS, {}, BANK_FOLDER);
    FS.mkdir(UPLOAD_FOLDER);
    Module.addRunDependency('bank');
    FS.syncfs(true, function (err) {
      if (err) say('notGiven', err);
      var kept = null;
      try { kept = localStorage.getItem(STORED_BANK); } catch (e) { /* no localStorage: IndexedDB only */ }
      if (kept !== null) FS.writeFile(BANK_FILE, bytesOf(kept));
      // A first visit: the program starts in the browser's language (the stored bank's wins).
      Module.zuvikFirstLanguage = preferredLanguage();
      Module.removeRunDependency('bank');
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  }],
  onRuntimeInitialized: function () { programRuns = true; offerLinkBank(); },
  zuvikFrame: function (rgba) {
    framecontext.putImageData(new ImageData(new Uint8ClampedArray(rgba), 320, 240), 0, 0);
    paint();
    // Counted from the start of the navigation, as a person waits for it.
    if (Module.zuvikFrames++ === 0) {
      Module.zuvikFirstFrameMs = performance.now();
      loading.textContent = '';
      followLanguage();
    }
  },
  // The program wrote its save file, perhaps with another language.
  zuvikStore: function () {
    followLanguage();
    storeBank(null);
  },
  zuvikEnded: function () {
    Module.zuvikEndedNow = true;
    checking.forEach(function (c) { c.done(false); });
    checking = [];
    releaseEverything();
    canvas.classList.add('over');
    document.getElementById('ended').hidden = false;
    say('ended');
  },
  zuvikChecked: function (ok) {
    var c = checking.shift();
    Module.zuvikCheckPath = checking.length ? checking[0].path : null;
    if (c) c.done(ok !== 0);
  },
  // A result the program shows as text, read out politely. The same text twice in a row is
  // one announcement: the drawing steps hand it over on every frame.
  zuvikAnnounce: function (said) {
    if (announcer.textContent !== said) announcer.textContent = said;
  },
  onAbort: function () { failed(); },
  print: function (t) { console.log(t); },
  printErr: function (t) { console.warn(t); },
};

function failed() {
  loadFailed = true;
  loading.textContent = text('failed');
  say('failed');
}

// A file that did not arrive (the program's code or its data) ends in an error that nothing
// catches; before the first frame that means the program cannot start.
window.addEventListener('error', function () { if (!Module.zuvikFrames) failed(); });
window.addEventListener('unhandledrejection', function () { if (!Module.zuvikFrames) failed(); });

var program = document.createElement('script');
program.src = 'zuvik.js';
program.async = true;
program.onerror = failed;
document.body.appendChild(program);

document.getElementById('restart').addEventListener('click', function () { location.reload(); });

// --- The console's buttons --------------------------------------------------------------

function send(event) { Module.zuvikEvents.push(event); }
function press(button, down) { send((down ? 1 : 2) * 65536 + button); }

// A mouse has one pointer, so a click on the stick keeps it pushed until the next other button
// is let go (or the stick is clicked again): stick then B types a keypad key with the mouse alone.
var pushedStick = null;
function letStickGo() {
  if (!pushedStick) return;
  var s = pushedStick;
  pushedStick = null;
  s.el.classList.remove('latched');
  s.release();
}

var releases = [];
Array.prototype.forEach.call(document.querySelectorAll('[data-button]'), function (el) {
  var buttons = el.dataset.button.split(' ').map(Number);
  var isStick = buttons.length === 1 && STICK.indexOf(buttons[0]) >= 0;
  var held = false;
  function release() {
    if (!held) return;
    held = false;
    el.classList.remove('held');
    buttons.forEach(function (b) { press(b, false); });
  }
  releases.push(release);
  function down(e) {
    e.preventDefault();
    if (e.pointerId !== undefined && el.setPointerCapture) el.setPointerCapture(e.pointerId);
    if (e.pointerType === 'mouse' && isStick) {
      var again = pushedStick && pushedStick.el === el;
      letStickGo();
      if (again) return;
      pushedStick = {el: el, release: release};
      el.classList.add('latched');
    }
    if (held) return;
    held = true;
    el.classList.add('held');
    buttons.forEach(function (b) { press(b, true); });
  }
  function up(e) {
    e.preventDefault();
    if (pushedStick && pushedStick.el === el) return;
    var wasHeld = held;
    release();
    // The pushed stick lets go after the program has seen this button with it.
    if (wasHeld && pushedStick && e.type === 'pointerup') {
      send(TURN);
      letStickGo();
    }
  }
  el.addEventListener('pointerdown', down);
  el.addEventListener('pointerup', up);
  el.addEventListener('pointercancel', up);
  el.addEventListener('lostpointercapture', up);
  el.addEventListener('contextmenu', function (e) { e.preventDefault(); });
});

// --- The keyboard -----------------------------------------------------------------------

// The program maps the keys as on the desktop. Keypad keys count from 1000.
var mappedKeys = [38, 40, 37, 39, 36, 33, 35, 34, 13, 32, 76, 82, 65, 66, 88, 89, 187, 61, 171, 189,
                  173, 67, 27];
var heldKeys = {};
function keycode(e) { return e.keyCode + (e.location === 3 ? 1000 : 0); }
// The page's own controls keep their keys while they have the focus (Tab reaches them, Enter
// and Space press them); everywhere else the keys go to the program.
function forPage(target) {
  return target && target !== document.body && /^(INPUT|TEXTAREA|BUTTON|SELECT|A)$/.test(target.tagName);
}
function onkey(e) {
  var code = keycode(e);
  if (e.type === 'keyup') {
    // A key the program holds is let go wherever the focus went meanwhile.
    if (!heldKeys[code]) return;
    delete heldKeys[code];
    e.preventDefault();
    send(4 * 65536 + code);
    return;
  }
  if (forPage(e.target)) return;
  if (e.ctrlKey || e.altKey || e.metaKey) return;
  if (mappedKeys.indexOf(code) < 0 && code < 1000) return;
  e.preventDefault();
  if (e.repeat || heldKeys[code]) return;
  heldKeys[code] = true;
  send(3 * 65536 + code);
}
window.addEventListener('keydown', onkey);
window.addEventListener('keyup', onkey);

// The page lost the keyboard or went out of sight: its key-ups go elsewhere, so every key and
// button it holds is let go now.
function releaseEverything() {
  Object.keys(heldKeys).forEach(function (code) { send(4 * 65536 + Number(code)); });
  heldKeys = {};
  letStickGo();
  releases.forEach(function (r) { r(); });
}
window.addEventListener('blur', releaseEverything);

// A click with the mouse or a finger leaves the focus where it was, so Enter and Space go on
// reaching the program; a button pressed from the keyboard keeps it.
Array.prototype.forEach.call(document.querySelectorAll('#tools button'), function (el) {
  el.addEventListener('click', function (e) { if (e.detail > 0) el.blur(); });
});

// --- Bringing a bank in and handing it out ----------------------------------------------

// The program saves its bank between two of its frames, then `then` reads it.
function withBank(then) {
  if (!Module.calledRun || Module.zuvikEndedNow) { then(savedBank()); return; }
  Module.zuvikSaveAsked.push(function () { then(savedBank()); });
}

document.getElementById('download').addEventListener('click', function () { withBank(download); });
function download(bytes) {
  if (!bytes) { say('noBank'); return; }
  var a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  a.download = 'zuvik.dat';
  document.body.appendChild(a);
  a.click();
  a.remove();
}

// Takes a checked bank: it becomes the stored one, and the program starts again with it.
function takeBank(bytes) {
  if (ownsBank === false) { say('otherTab'); return; }
  Module.FS.writeFile(BANK_FILE, bytes);
  storeBank(function () {
    history.replaceState(null, '', location.pathname + location.search);
    location.reload();
  });
}

document.getElementById('uploadbutton').addEventListener('click', function () {
  document.getElementById('upload').click();
});
document.getElementById('upload').addEventListener('change', function (e) {
  var file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  if (file.size > SAVE_MAX) { say('fileTooLarge', file.name); return; }
  file.arrayBuffer().then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    var path = UPLOAD_FOLDER + '/zuvik.dat';
    Module.FS.writeFile(path, bytes);
    check(path, function (ok) {
      if (!ok) { say('fileDamaged', file.name); return; }
      say('bankLoading', file.name);
      takeBank(bytes);
    });
  });
});

// A bank in a link: the save file's bytes in base64url after "#bank=".
function encode(bytes) {
  return btoa(latin1(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
function decode(t) {
  if (!/^[A-Za-z0-9_-]*$/.test(t)) return null;
  try {
    return bytesOf(atob(t.replace(/-/g, '+').replace(/_/g, '/')));
  } catch (e) { return null; }
}

document.getElementById('makelink').addEventListener('click', function () { withBank(makeLink); });
function makeLink(bytes) {
  if (!bytes) { say('noBank'); return; }
  // The field shows the link; the keyboard stays with the program.
  document.getElementById('link').value = location.href.split('#')[0] + '#bank=' + encode(bytes);
  say('linkMade', bytes[0]);
}

document.getElementById('copylink').addEventListener('click', function () {
  var field = document.getElementById('link');
  if (!field.value) { withBank(function (bytes) { makeLink(bytes); copyLink(); }); return; }
  copyLink();
});
function copyLink() {
  var field = document.getElementById('link');
  if (!field.value) return;
  var fallback = function () {
    field.select();
    try { document.execCommand('copy'); } catch (e) { /* the field stays selected to copy by hand */ }
    field.blur();
    say('copied');
  };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(field.value).then(function () { say('copied'); }, fallback);
  } else {
    fallback();
  }
}

// A link opened in a page that already runs only changes the fragment.
window.addEventListener('hashchange', function () { if (Module.calledRun) offerLinkBank(); });

function offerLinkBank() {
  var m = /^#bank=(.*)$/.exec(location.hash);
  if (!m) return;
  var forget = function () { history.replaceState(null, '', location.pathname + location.search); };
  if (m[1].length > LINK_MAX) { forget(); say('linkTooLarge'); return; }
  var bytes = decode(m[1]);
  if (!bytes) { forget(); say('linkDamaged'); return; }
  var path = UPLOAD_FOLDER + '/link.dat';
  Module.FS.writeFile(path, bytes);
  check(path, function (ok) {
    if (!ok) { forget(); say('linkDamaged'); return; }
    offered = bytes[0];
    document.getElementById('offertext').textContent = text('offer', [offered]);
    document.getElementById('offer').hidden = false;
    document.getElementById('agree').onclick = function () {
      document.getElementById('offer').hidden = true;
      offered = null;
      takeBank(bytes);
    };
    document.getElementById('decline').onclick = function () {
      document.getElementById('offer').hidden = true;
      offered = null;
      forget();
      say('unchanged');
    };
  });
}

// --- Offline and installed ---------------------------------------------------------------

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(function () { /* the page works without it */ });
}
