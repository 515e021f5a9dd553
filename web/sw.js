// The page's service worker: the game's files in a cache of this version, so that after a first
// visit the game starts (and plays) without a connection, and a home-screen install opens at once.
// make_site.sh writes the version (a hash of the files) in place of the placeholder, so a new build
// is a new cache: installed beside the old one, which goes once the new one takes over.
'use strict';
const VERSION = '@VERSION@';
const CACHE = `busgame-${VERSION}`;
const FILES = ['./', 'index.html', 'busgame.js', 'busgame.wasm', 'busgame.data', 'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png', 'icons/apple-touch-icon.png', 'icons/favicon-32.png'];

self.addEventListener('install', (event) => {
    // The page has just downloaded these: the browser's own cache answers most of them.
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'force-cache'}))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith('busgame-') && name !== CACHE)
                                         .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The cache first (the address's parameters, ?autopilot or ?seed=N, do not make another file); what
// it lacks from the network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(request, {ignoreSearch: true}))
        .then((hit) => hit || fetch(request)));
});
