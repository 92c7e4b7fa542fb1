// The page's frame pace in headless Chromium with software WebGL, as a phone held upright
// (390 x 844 CSS pixels, device scale 3, touch): a level is started and, once the drawing's
// resolution has settled on the start screen (no change for a second's frames, as while a
// player looks at it), a finger is held down so the ball falls and smashes, and the intervals
// between the game's frames are measured over the fall. Prints the median, p95 and the drawing
// buffer's size as JSON. A benchmark, not a test: the figures swing with the machine's load.
//   node bench/web/frames.mjs [FOLDER]   (default build-web/)
// BOXDIVE_BENCH_FRAMES sets how many frames are measured (240), BOXDIVE_BENCH_DEVICE_SCALE the
// phone's device scale (3).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const require = createRequire(path.join(root, "tests/web/package.json"));
const { chromium } = require("playwright-core");

const folder = path.resolve(process.argv[2] || path.join(root, "build-web"));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: Number(process.env.BOXDIVE_BENCH_DEVICE_SCALE || 3), hasTouch: true, isMobile: true };
// The frames before the finger goes down (the start-up) and those measured during the fall.
const warmFrames = 60;
const settledFrames = 60;
const mostWarmFrames = 1200;
const measuredFrames = Number(process.env.BOXDIVE_BENCH_FRAMES || 240);

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Content-Length": body.length });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function quantile(sorted, q) {
  if (!sorted.length) return 0;
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

if (!fs.existsSync(path.join(folder, "boxdive.wasm"))) {
  console.error(`bench/web/frames.mjs: no web build in ${folder} (make web)`);
  process.exit(1);
}
const server = await serve(folder);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking", "--no-first-run"],
});
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const frameOf = () => page.evaluate(() => window.boxdive.state().frame);
  await page.goto(`http://127.0.0.1:${server.address().port}/?level=3`);
  await page.waitForFunction((n) => window.boxdive && window.boxdive.state() && window.boxdive.state().frame >= n, warmFrames, {
    timeout: 600000,
  });
  // The resolution settled: unchanged over the last settledFrames frames (a build without the
  // governor has nothing to settle).
  await page.waitForFunction(
    ([settled, most]) => {
      const r = window.boxdive.resolution ? window.boxdive.resolution() : null;
      const frame = window.boxdive.state().frame;
      if (!r || frame >= most) return true;
      const key = JSON.stringify(r.buffer) + r.samples;
      if (window.benchSeen !== key) {
        window.benchSeen = key;
        window.benchSince = frame;
      }
      return frame - window.benchSince >= settled;
    },
    [settledFrames, mostWarmFrames],
    { timeout: 600000, polling: "raf" }
  );
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 500 }] });
  const from = await frameOf();
  await page.waitForFunction((n) => window.boxdive.state().frame >= n, from + measuredFrames, { timeout: 600000, polling: 100 });
  const times = await page.evaluate(() => window.boxdive.frameTimes());
  const info = await page.evaluate(() => ({
    buffer: [canvas.width, canvas.height],
    resolution: window.boxdive.resolution ? window.boxdive.resolution() : null,
    state: window.boxdive.state().player.state,
  }));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const last = times.slice(-measuredFrames);
  const intervals = last.map((t) => t[1]).filter((ms) => ms > 0).sort((a, b) => a - b);
  const work = last.map((t) => t[0]).sort((a, b) => a - b);
  console.log(
    JSON.stringify({
      frames: intervals.length,
      touchedAtFrame: from,
      medianIntervalMs: +quantile(intervals, 0.5).toFixed(1),
      p95IntervalMs: +quantile(intervals, 0.95).toFixed(1),
      medianWorkMs: +quantile(work, 0.5).toFixed(1),
      ...info,
    })
  );
} finally {
  await browser.close();
  server.close();
}
