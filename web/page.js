// The page around the program: shows its frames, turns the page's buttons and the keyboard
// into the console's buttons, and keeps the bank in the browser's storage.
'use strict';

var BANK_FOLDER = '/bank';
var BANK_FILE = BANK_FOLDER + '/zuvik.dat';
var UPLOAD_FOLDER = '/upload';
// The largest save file (255 formulas of 1024 numbers each) and so the largest bank a link carries.
var SAVE_MAX = 1 + 255 * (2 + 1024 * 11) + 2 * 255 + 12;
// The longest link fragment taken: far more than a class's worth of formulas, and within what
// browsers keep of a link.
var LINK_MAX = 1 << 20;

var canvas = document.getElementById('screen');
var context = canvas.getContext('2d');
var statusline = document.getElementById('status');

function say(text) { statusline.textContent = text; }

// The screen grows by whole factors only, so every pixel of the program stays square and sharp.
function scale() {
  var k = Math.floor(Math.min((window.innerWidth - 320) / 320, (window.innerHeight - 200) / 240));
  k = Math.max(1, Math.min(k, 4));
  canvas.style.width = 320 * k + 'px';
  canvas.style.height = 240 * k + 'px';
}
window.addEventListener('resize', scale);
scale();

// Checks a file with the program's own check; `done` gets true or false.
var checking = [];
function check(path, done) {
  if (Module.zuvikEndedNow) { say('Zuvik has ended: reload the page first.'); return; }
  checking.push(done);
  Module.zuvikCheckPath = path;
}

function storeBank(then) {
  Module.FS.syncfs(false, function (err) {
    if (err) say('The browser did not keep the bank: ' + err);
    if (then) then();
  });
}

var Module = {
  zuvikEvents: [],
  zuvikFrames: 0,
  zuvikFirstFrameMs: null,
  preRun: [function () {
    var FS = Module.FS;
    FS.mkdir(BANK_FOLDER);
    FS.mount(Module.IDBFS, {}, BANK_FOLDER);
    FS.mkdir(UPLOAD_FOLDER);
    Module.addRunDependency('bank');
    FS.syncfs(true, function (err) {
      if (err) say('The browser did not give back the bank: ' + err);
      Module.removeRunDependency('bank');
    });
  }],
  onRuntimeInitialized: function () { offerLinkBank(); },
  zuvikFrame: function (rgba) {
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), 320, 240), 0, 0);
    // Counted from the start of the navigation, as a person waits for it.
    if (Module.zuvikFrames++ === 0) Module.zuvikFirstFrameMs = performance.now();
  },
  // The program wrote its save file.
  zuvikStore: function () { storeBank(null); },
  zuvikEnded: function () {
    Module.zuvikEndedNow = true;
    checking.forEach(function (done) { done(false); });
    checking = [];
    say('Zuvik has ended; its bank is kept. Reload the page to start it again.');
  },
  zuvikChecked: function (ok) {
    var done = checking.shift();
    if (done) done(ok !== 0);
  },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
};

// The page's buttons: held while pressed, each finger or mouse on its own button.
function press(button, down) { Module.zuvikEvents.push((down ? 1 : 2) * 65536 + button); }
Array.prototype.forEach.call(document.querySelectorAll('[data-button]'), function (el) {
  var button = Number(el.dataset.button);
  var held = false;
  function down(e) {
    e.preventDefault();
    if (e.pointerId !== undefined && el.setPointerCapture) el.setPointerCapture(e.pointerId);
    if (held) return;
    held = true;
    el.classList.add('held');
    press(button, true);
  }
  function up(e) {
    e.preventDefault();
    if (!held) return;
    held = false;
    el.classList.remove('held');
    press(button, false);
  }
  el.addEventListener('pointerdown', down);
  el.addEventListener('pointerup', up);
  el.addEventListener('pointercancel', up);
  el.addEventListener('lostpointercapture', up);
  el.addEventListener('contextmenu', function (e) { e.preventDefault(); });
});

// The keyboard: the program maps the keys as on the desktop. Keypad keys count from 1000.
var mappedKeys = [38, 40, 37, 39, 36, 33, 35, 34, 13, 32, 76, 82, 65, 66, 88, 89, 187, 61, 171, 189,
                  173, 67, 27];
function keycode(e) { return e.keyCode + (e.location === 3 ? 1000 : 0); }
function onkey(e) {
  if (e.target && (e.target.tagName === 'INPUT' || e.target.tagName === 'TEXTAREA')) return;
  if (e.ctrlKey || e.altKey || e.metaKey) return;
  var code = keycode(e);
  if (mappedKeys.indexOf(code) < 0 && code < 1000) return;
  e.preventDefault();
  if (e.repeat) return;
  Module.zuvikEvents.push((e.type === 'keydown' ? 3 : 4) * 65536 + code);
}
window.addEventListener('keydown', onkey);
window.addEventListener('keyup', onkey);

function savedBank() {
  try { return Module.FS.readFile(BANK_FILE); } catch (e) { return null; }
}

// The program saves its bank between two of its frames, then `then` reads it.
function withBank(then) {
  if (!Module.calledRun || Module.zuvikEndedNow) { then(savedBank()); return; }
  Module.zuvikSaveAsked = function () { then(savedBank()); };
}

document.getElementById('download').addEventListener('click', function () { withBank(download); });
function download(bytes) {
  if (!bytes) { say('No bank yet.'); return; }
  var a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  a.download = 'zuvik.dat';
  document.body.appendChild(a);
  a.click();
  a.remove();
}

// Takes a checked bank: it becomes the stored one, and the program starts again with it.
function takeBank(bytes) {
  Module.FS.writeFile(BANK_FILE, bytes);
  storeBank(function () {
    history.replaceState(null, '', location.pathname + location.search);
    location.reload();
  });
}

document.getElementById('upload').addEventListener('change', function (e) {
  var file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  if (file.size > SAVE_MAX) { say('Refused: ' + file.name + ' is too large for a bank. Your bank is unchanged.'); return; }
  file.arrayBuffer().then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    var path = UPLOAD_FOLDER + '/zuvik.dat';
    Module.FS.writeFile(path, bytes);
    check(path, function (ok) {
      if (!ok) { say('Refused: ' + file.name + ' is not a whole Zuvik bank. Your bank is unchanged.'); return; }
      say('Loading the bank from ' + file.name + '...');
      takeBank(bytes);
    });
  });
});

// A bank in a link: the save file's bytes in base64url after "#bank=".
function encode(bytes) {
  var s = '';
  for (var i = 0; i < bytes.length; i += 4096) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
function decode(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) return null;
  try {
    var s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  } catch (e) { return null; }
}

document.getElementById('makelink').addEventListener('click', function () { withBank(makeLink); });
function makeLink(bytes) {
  if (!bytes) { say('No bank yet.'); return; }
  var link = location.href.split('#')[0] + '#bank=' + encode(bytes);
  var field = document.getElementById('link');
  field.value = link;
  field.select();
  say('The link holds the bank (' + bytes[0] + ' formulas); copy it from the field.');
}

// A link opened in a page that already runs only changes the fragment.
window.addEventListener('hashchange', function () { if (Module.calledRun) offerLinkBank(); });

function offerLinkBank() {
  var m = /^#bank=(.*)$/.exec(location.hash);
  if (!m) return;
  var forget = function () { history.replaceState(null, '', location.pathname + location.search); };
  if (m[1].length > LINK_MAX) { forget(); say('Refused: the link\'s bank is too large. Nothing changed.'); return; }
  var bytes = decode(m[1]);
  if (!bytes) { forget(); say('Refused: the link\'s bank is damaged. Nothing changed.'); return; }
  var path = UPLOAD_FOLDER + '/link.dat';
  Module.FS.writeFile(path, bytes);
  check(path, function (ok) {
    if (!ok) { forget(); say('Refused: the link\'s bank is damaged. Nothing changed.'); return; }
    document.getElementById('offertext').textContent =
      'This link brings a bank of ' + bytes[0] + ' formulas. Replace your bank with it?';
    document.getElementById('offer').hidden = false;
    document.getElementById('agree').onclick = function () {
      document.getElementById('offer').hidden = true;
      takeBank(bytes);
    };
    document.getElementById('decline').onclick = function () {
      document.getElementById('offer').hidden = true;
      forget();
      say('Your bank is unchanged.');
    };
  });
}
