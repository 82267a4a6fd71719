// SPDX-License-Identifier: MIT
// The page's service worker: keeps every file of the page in a cache named after the build, so
// that the page loads and computes without its server. The build writes the version and the list
// of files into offline.js.
/* global offline */
importScripts("offline.js");

const PREFIX = "regler317-";
const CACHE = PREFIX + offline.version;

// A new version fills its own cache, then takes over at once.
self.addEventListener("install", (event) => {
  const requests = offline.files.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(requests))
      .then(() => self.skipWaiting()),
  );
});

// The caches of older versions go.
self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => names.filter((name) => name.startsWith(PREFIX) && name !== CACHE))
      .then((old) => Promise.all(old.map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// Cache first, from this version's cache alone (an older one may still be there until this
// worker is activated); only what it lacks goes to the server, and nothing new is stored.
self.addEventListener("fetch", (event) => {
  event.respondWith(
    caches
      .match(event.request, { cacheName: CACHE })
      .then((cached) => cached ?? fetch(event.request)),
  );
});
