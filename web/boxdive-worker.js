// The page's offline copy. Every file of one build is kept in a cache named after that build
// (the build writes its id and its file list in below), and served from there, so the game
// starts with no network at all. A new build comes with a new worker: it fetches the new files
// into a cache of its own, takes over, and deletes the caches of older builds. The page
// registers the worker only once the game has drawn its first frame, when everything it loads
// is in, so one start never mixes the files of two builds.
"use strict";

const build = "@BOXDIVE_BUILD_ID@";
const files = ["@BOXDIVE_FILES@"];
const prefix = "boxdive-";
const cacheName = prefix + build;
// The page itself, whatever the query: ?level=3 and the bare folder are index.html.
const scope = new URL("./", self.location).pathname;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      // From the server, not from the browser's own cache, which may hold the older build's.
      .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: "no-cache" }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(prefix) && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim())
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const page = request.mode === "navigate" && (url.pathname === scope || url.pathname === scope + "index.html");
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(page ? "index.html" : request, { ignoreSearch: true }))
      .then((kept) => kept || fetch(request))
  );
});
