// The browser build in headless Chromium (Debian's, software WebGL), played as a phone would
// be: the start screen is drawn, a finger's press, slide and release make the character leave
// its rest and land (and start the sound), a level played with one finger reaches its end panel, and what it saved is
// still there after a reload; autoplayed levels write, frame by frame, the trace the desktop
// writes; and the runner scene, played with a jump and a jump in the air, writes the desktop's
// trace for the same taps. The page installs (Chromium finds nothing missing), and once its
// worker has kept it, plays with the server gone; a new build served replaces the kept one.
// BOXDIVE_WEB_DIR names the built page's site folder (in the web build's folder),
// BOXDIVE_DESKTOP_GAME the desktop game of the same tree.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { chromium } from "playwright-core";

const webDir = process.env.BOXDIVE_WEB_DIR;
const desktopGame = process.env.BOXDIVE_DESKTOP_GAME;
const chromiumArgs = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  // The network is closed: nothing may call out.
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];
// How long any wait on the page may take before the test gives up. Every wait is for something
// the page says (a frame number, a state, an event), never for time to pass, so a slow machine
// only makes the run slower; this bound is only reached when the game is broken.
const patience = 300000;
// A phone held upright: 360 x 640 CSS pixels at twice the density.
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

function chromiumOnPath() {
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  throw new Error("no chromium on PATH (Debian: apt-get install chromium)");
}

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
function serve(folder, port = 0) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": body.length,
    });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

// The desktop game's headless run with these options, from a fresh save (and a script's text,
// when given): its trace.
async function desktopTrace(options, script) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "boxdive-web-trace-"));
  try {
    const trace = path.join(folder, "trace.jsonl");
    const args = ["--headless", ...options, "--save", path.join(folder, "progress.db"), "--trace", trace];
    if (script !== undefined) {
      fs.writeFileSync(path.join(folder, "script.txt"), script);
      args.push("--script", path.join(folder, "script.txt"));
    }
    await promisify(execFile)(desktopGame, args);
    return fs.readFileSync(trace, "utf8");
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Hides the page from the game, or shows it again, as another tab or a locked phone would.
const setPageHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

// The first line that differs, and the fields in it that do.
function firstDifference(pageText, desktopText) {
  const ours = pageText.split("\n"), theirs = desktopText.split("\n");
  const at = ours.findIndex((line, i) => line !== theirs[i]);
  if (at < 0 && ours.length === theirs.length) return null;
  if (at < 0) return `the page wrote ${ours.length - 1} lines, the desktop ${theirs.length - 1}`;
  const fields = [];
  const walk = (a, b, where) => {
    if (a && b && typeof a === "object" && typeof b === "object") {
      for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) walk(a[key], b[key], `${where}.${key}`);
    } else if (JSON.stringify(a) !== JSON.stringify(b)) {
      fields.push(`${where}: page ${JSON.stringify(a)}, desktop ${JSON.stringify(b)}`);
    }
  };
  try {
    walk(JSON.parse(ours[at]), JSON.parse(theirs[at] ?? "null"), "");
  } catch (e) {
    fields.push("(not JSON)");
  }
  return `line ${at + 1} differs:\n  ${fields.slice(0, 8).join("\n  ")}\n  page:    ${ours[at].slice(0, 300)}\n  desktop: ${(theirs[at] ?? "(none)").slice(0, 300)}`;
}

describe("the browser build on a phone-sized page", () => {
  let server, browser, context, page, cdp, base;

  const state = () => page.evaluate(() => window.boxdive.state());
  const events = () => page.evaluate(() => window.boxdive.events());
  // Polls the page's accessor every animation frame until the test on the state holds.
  const waitForState = (predicate, timeout, arg) =>
    page.waitForFunction(predicate, arg, { timeout, polling: "raf" }).then((h) => h.jsonValue());
  // Until the game has run n more frames.
  const afterFrames = async (n) => {
    const from = (await state()).frame;
    await waitForState((f) => window.boxdive.state().frame >= f, patience, from + n);
  };
  // n of the page's own animation frames, whether or not the game runs in them.
  const pageFrames = (n) =>
    page.evaluate(
      (count) =>
        new Promise((resolve) => {
          const tick = () => (--count <= 0 ? resolve() : requestAnimationFrame(tick));
          requestAnimationFrame(tick);
        }),
      n
    );
  const touch = (type, x, y) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
  async function open(query) {
    await page.goto(base + query);
    return waitForState(() => {
      const s = window.boxdive && window.boxdive.state();
      return s && s.frame >= 30 ? s : null;
    }, patience);
  }

  // How many colours the canvas shows, and the share of the commonest one.
  async function colourSpread() {
    const png = (await page.locator("#canvas").screenshot()).toString("base64");
    return page.evaluate(async (data) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const c = document.createElement("canvas");
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext("2d");
      g.drawImage(image, 0, 0);
      const pixels = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < pixels.length; i += 4) {
        const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      return { distinct: counts.size, commonest: Math.max(...counts.values()) / (pixels.length / 4) };
    }, png);
  }

  before(async () => {
    assert.ok(webDir && fs.existsSync(path.join(webDir, "boxdive.wasm")), "BOXDIVE_WEB_DIR holds no web build");
    server = await serve(path.resolve(webDir));
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true, args: chromiumArgs });
    context = await browser.newContext(phone);
    page = await context.newPage();
    page.on("pageerror", (e) => console.error("page error:", e.message));
    cdp = await context.newCDPSession(page);
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  test("the start screen fills the canvas at the screen's pixels, behind no cover", async () => {
    const first = await open("");
    assert.equal(first.scene, "gameScene");
    assert.equal(first.level, 1);
    assert.equal(first.player.state, "idle");
    assert.equal(first.hud.level, "LV 1");
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [720, 1280]);
    assert.ok(await page.evaluate(() => document.getElementById("cover").classList.contains("gone")));

    // Many colours, none of them nearly everywhere: the sky, the tower, the ball, the labels.
    const colours = await colourSpread();
    assert.ok(colours.distinct >= 16, `only ${colours.distinct} colours on the start screen`);
    assert.ok(colours.commonest < 0.9, `one colour covers ${(colours.commonest * 100).toFixed(0)}% of it`);
  });

  test("a finger's press, slide and release: the character leaves its rest, falls, steers and lands", async () => {
    const rest = await state();
    const [x0, y0] = rest.player.pos;
    assert.equal((await page.evaluate(() => window.boxdive.audio())).state, "none", "no sound before a touch");
    await touch("touchStart", 180, 400);
    await waitForState(() => {
      const s = window.boxdive.state();
      return s.player.state === "jumping" && s.player.finger;
    }, patience);
    // Held: it drops below the platform it stood on.
    await waitForState((y) => window.boxdive.state().player.pos[1] < y - 4, patience, y0);
    for (let x = 190; x <= 270; x += 10) {
      await touch("touchMove", x, 400);
      await afterFrames(1);
    }
    await touch("touchEnd");
    const landed = await waitForState((since) => {
      const s = window.boxdive.state();
      const land = window.boxdive.events().find((e) => e.type === "landed" && e.frame > since);
      return land && s.player.state === "idle" && !s.player.finger ? { s, land } : null;
    }, patience, rest.frame);
    assert.ok(landed.s.player.pos[1] < y0 - 4, "it came to rest lower down");
    assert.notEqual(landed.s.player.pos[0], x0, "the slide steered it");
    assert.ok(landed.s.score > 0, "the fall broke boxes");
    // The touch started the sound, and the smashes and the landing played through it.
    const audio = await page.evaluate(() => window.boxdive.audio());
    assert.equal(audio.state, "running");
    assert.ok(audio.played > 0, JSON.stringify(audio));
  });

  test("only the first finger plays: a second one neither steers nor lifts it", async () => {
    const rest = await state();
    const x0 = rest.player.pos[0];
    const first = { x: 180, y: 400, id: 0 };
    const send = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
    await send("touchStart", [first]);
    await waitForState(() => window.boxdive.state().player.finger, patience);
    await send("touchStart", [first, { x: 300, y: 200, id: 1 }]);
    for (let x = 300; x >= 60; x -= 40) {
      await send("touchMove", [first, { x, y: 200, id: 1 }]);
      await afterFrames(1);
    }
    await send("touchEnd", [{ x: 60, y: 200, id: 1 }]);
    await afterFrames(5);
    const held = await state();
    assert.ok(held.player.finger, "the second finger's lift let go of the first");
    assert.equal(held.player.pos[0], x0, "the second finger steered");
    await send("touchEnd", [first]);
    await waitForState((since) => window.boxdive.events().some((e) => e.type === "landed" && e.frame > since), patience, rest.frame);
    assert.equal((await state()).player.pos[0], x0);
  });

  test("the game stops while the page is hidden and goes on where it was", async () => {
    const setHidden = (hidden) => setPageHidden(page, hidden);
    // The page tells the game at once: from here on no frame may run, however many the page has.
    await setHidden(true);
    const hidden = await state();
    await pageFrames(30);
    assert.equal((await state()).frame, hidden.frame, "no frames ran while hidden");
    await setHidden(false);
    const back = await waitForState((f) => {
      const s = window.boxdive.state();
      return s.frame > f + 2 ? s : null;
    }, patience, hidden.frame);
    assert.ok(back.t - hidden.t < 0.5, `the game clock leapt ${back.t - hidden.t} s over the pause`);
  });

  test("the game draws again when the browser takes the GPU away and gives it back", async () => {
    const before = await state();
    // The context can only come back once the page has been told it was lost (the event comes
    // later, as a task): wait for the event, after the game's own handler, then give it back.
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const canvas = document.getElementById("canvas");
          canvas.addEventListener("webglcontextlost", resolve, { once: true });
          window.gpuLoss = canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
          window.gpuLoss.loseContext();
        })
    );
    await page.evaluate(() => window.gpuLoss.restoreContext());
    await waitForState((f) => window.boxdive.state().frame > f + 30, patience, before.frame);
    const colours = await colourSpread();
    assert.ok(colours.distinct >= 16 && colours.commonest < 0.9, `after the loss: ${JSON.stringify(colours)}`);
  });

  test("a level played with one finger held down reaches its end panel; a reload keeps what it saved", async () => {
    await open("?level=0");
    await touch("touchStart", 180, 400);
    const end = await waitForState(() => {
      const s = window.boxdive.state();
      return s.hud.panel ? s : null;
    }, patience);
    await touch("touchEnd");
    const saved = (await events()).filter((e) => e.type === "saved");
    const coins = saved.findLast((e) => e.key === "coinsNumber");
    const best = saved.findLast((e) => e.key === "highScore_0");
    assert.ok(coins && best, "the finish saved the coins and the best score");
    assert.equal(best.value, end.score);
    const storedItem = (key) => page.evaluate((k) => localStorage.getItem("boxdive/progress/settings/" + k), key);
    assert.equal(await storedItem("highScore_0"), String(best.value));

    const reloaded = await open("");
    assert.equal(reloaded.coins, coins.value, "the coins came back from the page's storage");
    assert.equal(reloaded.level, 1);
    const reports = await page.evaluate(() =>
      Object.keys(localStorage)
        .filter((k) => k.startsWith("boxdive/progress/analytics_queue/"))
        .map((k) => JSON.parse(localStorage.getItem(k)))
    );
    assert.ok(
      reports.some((r) => r.kind === "finished" && r.level === "LV_0" && r.completed === true && r.score === end.score),
      "the level's finished report is queued in the page's storage"
    );
  });

  test("options a page cannot have are told on the page", async () => {
    for (const [query, words] of [
      ["?headless", "--headless: not available in the browser"],
      ["?level=99", "--level 99"],
      ["?bogus=1", "bogus"],
      ["?until=nosuchevent", "--until nosuchevent: no such event"],
    ]) {
      await page.goto(base + query);
      const text = await page
        .waitForFunction(() => !document.getElementById("message").hidden && document.getElementById("message").textContent, null, {
          timeout: patience,
        })
        .then((h) => h.jsonValue());
      assert.ok(text.includes(words), `${query}: the page says ${JSON.stringify(text)}`);
    }
  });
});

describe("the page's storage, when it is not what the game wrote or not there at all", () => {
  let server, browser;
  before(async () => {
    server = await serve(path.resolve(webDir));
    browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true, args: chromiumArgs });
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  async function start(prepare) {
    const context = await browser.newContext(phone);
    await context.addInitScript(prepare);
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const first = await page
      .waitForFunction(() => {
        const s = window.boxdive && window.boxdive.state();
        return s && s.frame >= 10 ? s : null;
      }, null, { timeout: patience })
      .then((h) => h.jsonValue());
    const logs = (await page.evaluate(() => window.boxdive.events())).filter((e) => e.type === "log");
    return { context, first, logs };
  }

  test("a stored value that is no whole number is reported by its key, and its default used", async () => {
    const { context, first, logs } = await start(() => {
      localStorage.setItem("boxdive/progress/settings/coinsNumber", "lots");
      localStorage.setItem("boxdive/progress/settings/unlockedLevelNumber", "3");
    });
    assert.equal(first.coins, 0);
    assert.equal(first.level, 3, "the good value next to it was read");
    assert.ok(logs.some((e) => e.error && /coinsNumber.*not hold a whole number/.test(e.text)), JSON.stringify(logs));
    await context.close();
  });

  test("a full storage is told as full, and what it holds is still played", async () => {
    const { context, first, logs } = await start(() => {
      localStorage.setItem("boxdive/progress/settings/unlockedLevelNumber", "3");
      Storage.prototype.setItem = () => {
        throw new DOMException("the quota has been exceeded", "QuotaExceededError");
      };
    });
    assert.equal(first.level, 3, "the stored progress was read");
    const errors = logs.filter((e) => e.error);
    assert.equal(errors.length, 1, JSON.stringify(logs));
    assert.match(errors[0].text, /storage is full.*written as soon as/);
    assert.doesNotMatch(errors[0].text, /keeps no local storage/);
    await context.close();
  });

  test("without storage the game says so once and plays from defaults", async () => {
    const { context, first, logs } = await start(() => {
      Object.defineProperty(window, "localStorage", {
        get() {
          throw new DOMException("storage is off", "SecurityError");
        },
      });
    });
    assert.equal(first.scene, "gameScene");
    assert.equal(first.level, 1);
    const reports = logs.filter((e) => e.error && /cannot be written.*kept in memory only/.test(e.text));
    assert.equal(reports.length, 1, JSON.stringify(logs));
    await context.close();
  });
});

describe("autoplayed levels on the page, frame by frame as the desktop plays them", () => {
  // Short levels, each played on a fresh page; the whole trace must match, every byte of every line.
  const levels = [0, 1, 2];
  const frameTime = 1 / 60;
  // A small phone's screen at one pixel a CSS pixel: cheap to draw in software. The desktop
  // run is given the same screen, as the built-in player steers by it.
  const smallPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
  let server, browser;

  before(async () => {
    assert.ok(desktopGame && fs.existsSync(desktopGame), "BOXDIVE_DESKTOP_GAME names no desktop game");
    server = await serve(path.resolve(webDir));
    browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true, args: chromiumArgs });
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  // The page's run from a fresh save: its trace lines as they come, until the run ends.
  async function pageRun(level) {
    const context = await browser.newContext(smallPhone);
    try {
      const page = await context.newPage();
      page.on("pageerror", (e) => console.error("page error:", e.message));
      const query = `?level=${level}&autoplay&until=end_panel&dt=${frameTime}&trace`;
      await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
      let text = "";
      for (;;) {
        const chunk = await page
          .waitForFunction(
            () => {
              const stats = window.boxdive && window.boxdive.stats();
              if (!stats) return null;
              const lines = window.boxdive.takeTrace();
              return lines || stats.ended ? { lines, stats } : null;
            },
            null,
            { timeout: patience, polling: "raf" }
          )
          .then((h) => h.jsonValue());
        text += chunk.lines;
        if (chunk.stats.ended) {
          assert.equal(chunk.stats.status, 0, `level ${level}: the page's run ended without its end panel`);
          break;
        }
      }
      const screen = await page.evaluate(() => [canvas.width, canvas.height]);
      return { text, screen };
    } finally {
      await context.close();
    }
  }

  const desktopRun = (level, [width, height]) =>
    desktopTrace([
      "--autoplay", "--level", String(level), "--until", "end_panel", "--dt", String(frameTime),
      "--screen", `${width}x${height}`,
    ]);

  for (const level of levels)
    test(`level ${level} autoplayed with a fixed frame time writes the desktop's trace, byte for byte`, async () => {
      const ours = await pageRun(level);
      assert.ok(ours.text.length > 0, `level ${level}: the page kept no trace`);
      const difference = firstDifference(ours.text, await desktopRun(level, ours.screen));
      assert.equal(difference, null, `level ${level}: ${difference}`);
    });
});

describe("the runner scene on the page, as the desktop plays it", () => {
  const frameTime = 1 / 60;
  const frames = 360;
  const smallPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
  let server, browser;

  before(async () => {
    assert.ok(desktopGame && fs.existsSync(desktopGame), "BOXDIVE_DESKTOP_GAME names no desktop game");
    server = await serve(path.resolve(webDir));
    browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true, args: chromiumArgs });
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test("a tap jumps, a tap in the air jumps again, and the trace is the desktop's for the same taps", async () => {
    const context = await browser.newContext(smallPhone);
    // Every trace line the page keeps, taken each animation frame so that the run never waits.
    await context.addInitScript(() => {
      window.runnerTrace = "";
      const take = () => {
        if (window.boxdive) window.runnerTrace += window.boxdive.takeTrace();
        requestAnimationFrame(take);
      };
      requestAnimationFrame(take);
    });
    try {
      const page = await context.newPage();
      page.on("pageerror", (e) => console.error("page error:", e.message));
      const cdp = await context.newCDPSession(page);
      const runner = () => page.evaluate(() => window.boxdive.state()?.runner ?? null);
      // Until the runner's part of the state passes the test; that part.
      const waitForRunner = (predicate, arg) =>
        page
          .waitForFunction(
            ({ test, value }) => {
              const r = window.boxdive && window.boxdive.state()?.runner;
              return r && new Function("r", "value", `return ${test};`)(r, value) ? r : null;
            },
            { test: predicate, value: arg },
            { timeout: patience, polling: "raf" }
          )
          .then((h) => h.jsonValue());
      const touch = (type) =>
        cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x: 180, y: 320 }] });
      // A finger put down while the game stands still, after the runner has been seen as
      // ready; it is taken in the first frame after the page shows again.
      async function tapWhenStill(ready, what) {
        await setPageHidden(page, true);
        const before = await runner();
        assert.ok(ready(before), `${what}: ${JSON.stringify(before)}`);
        await touch("touchStart");
        await setPageHidden(page, false);
        const after = await waitForRunner("r.jumps > value", before.jumps);
        await touch("touchEnd");
        return after;
      }

      await page.goto(`http://127.0.0.1:${server.address().port}/?scene=runner&frames=${frames}&dt=${frameTime}&trace`);
      await waitForRunner("r.grounded && r.state === 'running'");
      const first = await tapWhenStill((r) => r.grounded && r.jumps === 0, "on the ground before the jump");
      assert.equal(first.jumps, 1);
      assert.equal(first.state, "jumping");
      // Near the top of the first jump, well before it comes down.
      await waitForRunner("r.jumps === 1 && r.velocity[1] < value", 6);
      const second = await tapWhenStill((r) => r.jumps === 1 && !r.grounded, "still in the air for the second jump");
      assert.equal(second.jumps, 2);
      assert.ok(second.velocity[1] > 11, `the second jump starts rising again: ${JSON.stringify(second)}`);
      await page.waitForFunction(() => window.boxdive.stats()?.ended, null, { timeout: patience, polling: "raf" });
      const text = await page.evaluate(() => window.runnerTrace + window.boxdive.takeTrace());
      assert.equal((await page.evaluate(() => window.boxdive.stats())).status, 0);

      const lines = text.trimEnd().split("\n").map((line) => JSON.parse(line));
      assert.equal(lines.length, frames);
      // The frames the two taps were taken in: the desktop gets its taps there.
      const tapFrames = [1, 2].map((n) => lines.find((l) => l.runner.jumps === n).frame);
      const last = lines.at(-1).runner;
      assert.deepEqual([last.state, last.jumps, last.grounded], ["running", 0, true], "down again and running on");
      const logs = lines.flatMap((l) => l.events).filter((e) => e.type === "log").map((e) => e.text);
      assert.deepEqual(logs, ["ATTEMP TO DOUBLE JUMP", "Caught On Jumping"]);

      const screen = await page.evaluate(() => [canvas.width, canvas.height]);
      const script = tapFrames.map((f) => `@${f} press 540 960\n@${f + 1} release\n`).join("");
      const desktop = await desktopTrace(
        ["--scene", "runner", "--frames", String(frames), "--dt", String(frameTime), "--screen", `${screen[0]}x${screen[1]}`],
        script
      );
      const difference = firstDifference(text, desktop);
      assert.equal(difference, null, `taps at frames ${tapFrames}: ${difference}`);
    } finally {
      await context.close();
    }
  });
});

describe("a browser without WebGL 2", () => {
  test("the page says so instead of starting", async () => {
    const server = await serve(path.resolve(webDir));
    const browser = await chromium.launch({
      executablePath: chromiumOnPath(),
      headless: true,
      args: [...chromiumArgs, "--disable-webgl", "--disable-webgl2"],
    });
    try {
      const page = await (await browser.newContext(phone)).newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      const text = await page.locator("#message").textContent({ timeout: patience });
      assert.match(text, /needs WebGL 2/);
      assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game was not loaded");
    } finally {
      await browser.close();
      server.close();
    }
  });
});

describe("installed from its site folder, and played with the network gone", () => {
  // A profile on disk, as an installed page has: an off-the-record one can neither install nor
  // keep a worker for long.
  let profile, server, context, page, base, port, coinsSaved;
  const site = () => path.resolve(webDir);
  const state = () => page.evaluate(() => window.boxdive.state());
  const waitFor = (predicate, arg) =>
    page.waitForFunction(predicate, arg, { timeout: patience, polling: "raf" }).then((h) => h.jsonValue());
  async function open(query) {
    await page.goto(base + query);
    return waitFor(() => {
      const s = window.boxdive && window.boxdive.state();
      return s && s.frame >= 10 ? s : null;
    });
  }
  // The server gone for good: no new connection, and the open ones closed.
  async function stopServer() {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
  const keptCaches = () => page.evaluate(() => caches.keys());

  before(async () => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), "boxdive-web-profile-"));
    server = await serve(site());
    port = server.address().port;
    base = `http://127.0.0.1:${port}/`;
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumOnPath(),
      headless: true,
      args: chromiumArgs,
      ...phone,
    });
    page = context.pages()[0] || (await context.newPage());
    page.on("pageerror", (e) => console.error("page error:", e.message));
  });
  after(async () => {
    await context?.close();
    if (server?.listening) await stopServer();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  });

  test("Chromium finds it installable: the manifest, its icons and the worker leave no error", async () => {
    await open("");
    // The worker has kept the files and now serves the page.
    await waitFor(() => navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === "activated");
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
    await cdp.detach();
  });

  test("every icon the manifest lists is a PNG of the size it states, drawn to fit its shape", async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(site(), "manifest.webmanifest"), "utf8"));
    assert.ok(manifest.icons.some((i) => i.sizes === "192x192" && i.purpose === "any"), "no 192 icon");
    assert.ok(manifest.icons.some((i) => i.sizes === "512x512" && i.purpose === "any"), "no 512 icon");
    assert.ok(manifest.icons.some((i) => i.purpose === "maskable"), "no maskable icon");
    for (const icon of manifest.icons) {
      const bytes = Buffer.from(await (await fetch(base + icon.src)).arrayBuffer());
      assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], `${icon.src} is no PNG`);
      assert.equal(bytes.toString("latin1", 12, 16), "IHDR", icon.src);
      const [width, height] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
      assert.equal(`${width}x${height}`, icon.sizes, icon.src);

      // As the browser decodes it: a square's corners are see-through and its middle is not; a
      // maskable one is sky outside the circle a mask may cut it to (40% of the size around the
      // middle: each row there is one colour), and the tower fills much of that circle.
      const look = await page.evaluate(async (src) => {
        const blob = await (await fetch(src)).blob();
        const picture = await createImageBitmap(blob, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
        const size = picture.width;
        const g = new OffscreenCanvas(size, size).getContext("2d");
        g.drawImage(picture, 0, 0);
        const p = g.getImageData(0, 0, size, size).data;
        const at = (x, y) => p.subarray((y * size + x) * 4, (y * size + x) * 4 + 4);
        const safe = size * 0.4;
        let skyOutside = true, inside = 0, towerInside = 0, transparent = 0;
        for (let y = 0; y < size; y++) {
          let sky = null;
          for (let x = 0; x < size; x++) {
            const c = at(x, y);
            if (c[3] === 0) transparent++;
            const outside = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > safe;
            if (outside && !sky) sky = c;
            else if (outside && Math.max(...[0, 1, 2].map((i) => Math.abs(c[i] - sky[i]))) > 3) skyOutside = false;
          }
          for (let x = 0; x < size && sky; x++) {
            if (Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > safe) continue;
            inside++;
            const c = at(x, y);
            if (Math.max(...[0, 1, 2].map((i) => Math.abs(c[i] - sky[i]))) > 24) towerInside++;
          }
        }
        const middle = at(size >> 1, size >> 1);
        return { corner: at(0, 0)[3], middle: middle[3], transparent, skyOutside, towerShare: towerInside / inside };
      }, base + icon.src);
      if (icon.purpose === "maskable") {
        assert.equal(look.transparent, 0, `${icon.src}: a maskable icon is opaque to its edges`);
        assert.ok(look.skyOutside, `${icon.src}: something other than sky lies outside the safe circle`);
        assert.ok(look.towerShare > 0.3, `${icon.src}: the tower covers only ${look.towerShare} of the safe circle`);
      } else {
        assert.equal(look.corner, 0, `${icon.src}: the corner is not see-through`);
        assert.equal(look.middle, 255, `${icon.src}: the middle is see-through`);
      }
    }
  });

  test("with the server gone the page starts from what the worker kept, plays a level to its end panel and keeps the progress", async () => {
    // The worker took over in the first test: the page, the game and its data are kept.
    const [kept] = await keptCaches();
    assert.match(kept, /^boxdive-[0-9a-f]{16}$/);
    await context.setOffline(true);
    await stopServer();

    // The tutorial, played with one finger held down.
    await open("?level=0");
    const cdp = await context.newCDPSession(page);
    const touch = (type) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x: 180, y: 400 }] });
    await touch("touchStart");
    await waitFor(() => window.boxdive.state().hud.panel);
    await touch("touchEnd");
    await cdp.detach();
    const saved = (await page.evaluate(() => window.boxdive.events())).filter((e) => e.type === "saved");
    const coins = saved.findLast((e) => e.key === "coinsNumber");
    const best = saved.findLast((e) => e.key === "highScore_0");
    assert.ok(coins && best, "the finish saved the coins and the best score");

    const again = await open("");
    coinsSaved = coins.value;
    assert.equal(again.coins, coins.value, "the coins came back after a reload");
    assert.equal(again.level, 1, "the tutorial's finish unlocked the first level");
    assert.equal(
      await page.evaluate(() => localStorage.getItem("boxdive/progress/settings/highScore_0")),
      String(best.value)
    );
  });

  test("a new build served replaces the kept one, and the older build's cache is deleted", async () => {
    const [older] = await keptCaches();
    // The same files with another build id and a page that says which build it is.
    const next = fs.mkdtempSync(path.join(os.tmpdir(), "boxdive-web-next-"));
    try {
      fs.cpSync(site(), next, { recursive: true });
      const worker = path.join(next, "boxdive-worker.js");
      const text = fs.readFileSync(worker, "utf8");
      const id = /const build = "([0-9a-f]+)";/.exec(text)[1];
      const nextId = id.slice(0, -1) + (id.endsWith("0") ? "1" : "0");
      fs.writeFileSync(worker, text.replace(`"${id}"`, `"${nextId}"`));
      const index = path.join(next, "index.html");
      fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>boxdive</title>", "<title>boxdive, the next build</title>"));

      server = await serve(next, port);
      await context.setOffline(false);
      // The kept build starts, finds the new one and hands over to it for the next start.
      await open("");
      assert.equal(await page.title(), "boxdive");
      // Looked at once a frame until the new build's cache is the only one and its worker serves.
      const names = await page.evaluate(
        async ({ name, patience }) => {
          const giveUp = performance.now() + patience;
          for (;;) {
            const names = await caches.keys();
            if (names.length === 1 && names[0] === name && navigator.serviceWorker.controller?.state === "activated") return names;
            if (performance.now() > giveUp) return names;
            await new Promise((resolve) => requestAnimationFrame(resolve));
          }
        },
        { name: `boxdive-${nextId}`, patience }
      );
      assert.deepEqual(names, [`boxdive-${nextId}`]);
      assert.notEqual(older, `boxdive-${nextId}`);
      const reloaded = await open("");
      assert.equal(await page.title(), "boxdive, the next build");
      assert.equal(reloaded.coins, coinsSaved, "the progress outlived the update");
    } finally {
      fs.rmSync(next, { recursive: true, force: true });
    }
  });
});

describe("make web-serve's server", () => {
  // The web build's folder, whose own files must stay unserved: the site is in its site/.
  const buildFolder = () => path.dirname(path.resolve(webDir));
  let child, address;

  before(async () => {
    assert.ok(fs.existsSync(path.join(buildFolder(), "CMakeCache.txt")), "the site is not in a build folder");
    const script = path.join(path.dirname(new URL(import.meta.url).pathname), "..", "..", "scripts", "web-serve");
    // Port 0: any free one; the address is left to its default, this machine alone.
    // Its log of requests (on stderr) is kept for the message should it end early.
    let log = "";
    child = spawn(script, [buildFolder(), "0"], { stdio: ["ignore", "pipe", "pipe"] });
    child.stderr.on("data", (chunk) => (log += chunk));
    address = await new Promise((resolve, reject) => {
      let text = "";
      child.stdout.on("data", (chunk) => {
        text += chunk;
        const m = /serving .* at (http:\/\/\S+\/)/.exec(text);
        if (m) resolve(m[1]);
      });
      child.on("exit", (code) => reject(new Error(`scripts/web-serve ended (${code}): ${text}${log}`)));
    });
  });
  after(() => child?.kill());

  test("listens on this machine alone by default", () => {
    assert.match(address, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  });

  // Raw paths, as a client may send them: no normalising on the way.
  const get = (target) =>
    new Promise((resolve, reject) => {
      const url = new URL(address);
      http
        .get({ host: url.hostname, port: url.port, path: target }, (response) => {
          response.resume();
          response.on("end", () => resolve({ status: response.statusCode, type: response.headers["content-type"] }));
        })
        .on("error", reject);
    });

  for (const [target, status, type] of [
    ["/", 200, "text/html"],
    ["/?level=3", 200, "text/html"],
    ["/boxdive.js", 200, "text/javascript"],
    ["/boxdive.wasm", 200, "application/wasm"],
    ["/boxdive.data", 200, "application/octet-stream"],
    ["/manifest.webmanifest", 200, "application/manifest+json"],
    ["/boxdive-worker.js", 200, "text/javascript"],
    ["/icons/icon-192.png", 200, "image/png"],
    ["/CMakeCache.txt", 404],
    ["/compile_commands.json", 404],
    ["/build.ninja", 404],
    ["/site/index.html", 404],
    ["/../CMakeCache.txt", 404],
    ["/%2e%2e/CMakeCache.txt", 404],
    ["/icons/", 404],
  ])
    test(`${target} answers ${status}`, async () => {
      const answer = await get(target);
      assert.equal(answer.status, status, target);
      if (type) assert.equal(answer.type?.split(";")[0], type, target);
    });
});
