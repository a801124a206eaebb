// Keeps the page, the program and its data for use offline. Each build has its own cache,
// named by a hash of every file the page loads (written in at build time), and this worker
// answers only from it: a page is always one build's zuvik.js with the same build's
// zuvik.wasm and zuvik.data. A new build changes this file, so the browser installs the new
// worker beside the old one, which keeps serving its own build until every page of it is
// closed; the next visit then gets the new build whole.
'use strict';

var VERSION = '@ZUVIK_WEB_VERSION@';
var CACHE = 'zuvik-' + VERSION;
var FILES = ['./', 'index.html', 'page.js', 'page.css', 'zuvik.js', 'zuvik.wasm', 'zuvik.data',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  // Past the browser's HTTP cache, which may still hold files of the build before.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, {cache: 'reload'}); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('zuvik-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
