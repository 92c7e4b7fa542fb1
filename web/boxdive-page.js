// The page around the game: checks for WebGL 2, shows the download on a loading bar, turns the
// address's query into the game's command line (?level=3&autoplay=1 is --level 3 --autoplay),
// shows what went wrong when the game cannot start, offers a full-screen button and, the first
// time a phone is held sideways, a hint to turn it, and offers window.boxdive to look inside.
// Two ways of running belong to the page: ?dt=S plays every frame as S seconds (the display's
// pace is not measured), as a headless run does; ?trace keeps every frame's trace line until
// window.boxdive.takeTrace() takes them. So ?autoplay&level=2&until=end_panel&dt=S&trace plays
// as `boxdive --headless --autoplay --level 2 --until end_panel --dt S --screen WxH --trace FILE`
// does, W x H being the canvas's pixels.
"use strict";

(function () {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const bar = document.getElementById("bar");
  const statusLine = document.getElementById("status");
  const message = document.getElementById("message");
  const canvas = document.getElementById("canvas");

  function showMessage(text) {
    message.textContent = text;
    message.hidden = false;
    cover.classList.add("gone");
  }

  // ?name=value is --name value; ?name alone (or a flag =1) is --name. The page's own are not.
  const flags = new Set(["autoplay", "stats", "headless", "fullscreen", "help"]);
  const pageOwn = new Set(["trace"]);
  function argumentsOf(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (pageOwn.has(name)) continue;
      args.push("--" + name);
      if (value !== "" && !(flags.has(name) && value === "1")) args.push(value);
    }
    return args;
  }
  // What the game asks the page (WebPage::asks); --dt itself is the command line's to check.
  function pageAsks(search) {
    const query = new URLSearchParams(search);
    return { fixedFrameTime: query.has("dt"), keepTrace: query.has("trace") };
  }

  function hasWebGL2() {
    try {
      return !!document.createElement("canvas").getContext("webgl2");
    } catch (e) {
      return false;
    }
  }

  // Bytes of the two downloads, the code and the data, as far as they are known.
  const loads = { wasm: { done: 0, total: 0 }, data: { done: 0, total: 0 } };
  function showProgress() {
    const done = loads.wasm.done + loads.data.done;
    const total = loads.wasm.total + loads.data.total;
    const share = total > 0 ? Math.min(1, done / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + "%";
    bar.setAttribute("aria-valuenow", String(Math.round(share * 100)));
    if (total > 0) statusLine.textContent = "Loading… " + (done / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }

  async function fetchWithProgress(url, entry) {
    const response = await fetch(url, { credentials: "same-origin" });
    if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
    entry.total = Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !entry.total) {
      const whole = new Uint8Array(await response.arrayBuffer());
      entry.done = entry.total = whole.length;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const bytes = new Uint8Array(entry.total);
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      bytes.set(value, entry.done);
      entry.done += value.length;
      showProgress();
    }
    return bytes.subarray(0, entry.done);
  }

  // The game's own "could not start" lines all begin so; later lines are its log.
  let started = false;
  const startErrors = [];

  const Module = {
    canvas: canvas,
    arguments: argumentsOf(window.location.search),
    boxdivePage: pageAsks(window.location.search),
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      if (!started && text.startsWith("boxdive: ")) {
        startErrors.push(text.slice("boxdive: ".length));
        showMessage("The game could not start:\n" + startErrors.join("\n"));
      }
    },
    setStatus: (text) => {
      // The data packer reports "Downloading data... (loaded/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        loads.data.done = Number(m[1]);
        loads.data.total = Number(m[2]);
        showProgress();
      } else if (text) {
        statusLine.textContent = text;
      }
    },
    instantiateWasm: (imports, receive) => {
      fetchWithProgress("boxdive.wasm", loads.wasm)
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((e) => showMessage("The game could not be loaded: " + (e && e.message ? e.message : e)));
      return {};
    },
    onAbort: (what) => showMessage("The game stopped: " + what),
  };

  // The game's sound through Web Audio. Browsers let a page make sound only after the player
  // has touched it, so the context starts with the first touch (or click, or key); what the
  // game plays before that is let go. The game hands each clip over the first time it plays it.
  const sound = {
    context: null,
    samples: new Map(), // sound -> { data: Float32Array, rate }
    buffers: new Map(), // sound -> AudioBuffer, made once the context is there
    played: 0,
    dropped: 0,
    start() {
      try {
        if (!sound.context) {
          const Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return;
          sound.context = new Context();
        }
        if (sound.context.state === "suspended") sound.context.resume();
      } catch (e) {
        console.warn("boxdive: no sound: " + e);
      }
    },
    clip(id, data, rate) {
      sound.samples.set(id, { data, rate });
    },
    play(id, gain, rate) {
      const ctx = sound.context;
      const clip = sound.samples.get(id);
      if (!ctx || ctx.state !== "running" || !clip) {
        sound.dropped++;
        return;
      }
      let buffer = sound.buffers.get(id);
      if (!buffer) {
        buffer = ctx.createBuffer(1, clip.data.length, clip.rate);
        buffer.copyToChannel(clip.data, 0);
        sound.buffers.set(id, buffer);
      }
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.playbackRate.value = rate;
      const level = ctx.createGain();
      // The same headroom as the game's own mixer.
      level.gain.value = gain * 0.6;
      source.connect(level).connect(ctx.destination);
      source.start();
      sound.played++;
    },
  };
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, sound.start, { capture: true, passive: true });
  Module.boxdiveSound = sound;

  // Full screen: the whole page, held upright where the browser allows that. The button shows
  // only where the browser offers full screen and the page is not full screen by itself (an
  // installed app's own display).
  const fullscreenButton = document.getElementById("fullscreen");
  const wholePage = document.documentElement;
  const fullscreenOffered =
    !!document.fullscreenEnabled && typeof wholePage.requestFullscreen === "function" && !matchMedia("(display-mode: fullscreen)").matches;
  fullscreenButton.addEventListener("click", async () => {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
      } else {
        await wholePage.requestFullscreen({ navigationUI: "hide" });
        // Most browsers lock only in full screen, many not at all: a refusal changes nothing.
        if (screen.orientation && typeof screen.orientation.lock === "function")
          await screen.orientation.lock("portrait").catch(() => {});
      }
    } catch (e) {
      console.warn("boxdive: no full screen: " + e);
    }
    canvas.focus({ preventScroll: true });
  });

  // The first time a phone is held sideways a short hint says the game is made upright, until
  // the first touch or the phone is turned; the page remembers that it said so.
  const turnHint = document.getElementById("turn-hint");
  const turnHintKey = "boxdive/page/turn-hint-shown";
  const landscape = matchMedia("(orientation: landscape)");
  function remembered(key) {
    try {
      return localStorage.getItem(key) !== null;
    } catch (e) {
      return false;
    }
  }
  function remember(key) {
    try {
      localStorage.setItem(key, "1");
    } catch (e) {
      // Without storage it is said again next time.
    }
  }
  function hideTurnHint() {
    turnHint.hidden = true;
  }
  function followOrientation() {
    if (!landscape.matches) {
      hideTurnHint();
      return;
    }
    if (!started || !(navigator.maxTouchPoints > 0) || remembered(turnHintKey)) return;
    remember(turnHintKey);
    turnHint.hidden = false;
  }
  for (const type of ["pointerdown", "touchstart"])
    window.addEventListener(type, hideTurnHint, { capture: true, passive: true });
  landscape.addEventListener("change", followOrientation);

  window.addEventListener("boxdive:firstframe", () => {
    started = true;
    cover.classList.add("gone");
    fullscreenButton.hidden = !fullscreenOffered;
    followOrientation();
    canvas.focus({ preventScroll: true });
  });
  window.addEventListener("boxdive:failed", (e) => showMessage("The game could not start:\n" + e.detail));

  // What the game's trace shows, from the page: window.boxdive.state().player.state and so on.
  function read(name) {
    if (!Module.calledRun || !Module["_" + name]) return null;
    return JSON.parse(Module.UTF8ToString(Module["_" + name]()));
  }
  window.boxdive = {
    state: () => read("boxdive_state"),
    events: () => read("boxdive_events") || [],
    stats: () => read("boxdive_stats"),
    frameTimes: () => read("boxdive_frame_times") || [],
    // How finely the view is drawn: step (0 the finest), scale of the screen, samples, the
    // driver's name and whether it draws in software, the game's screen and the drawing buffer.
    resolution: () => read("boxdive_resolution"),
    // A test's hook: these frame times (ms) steer the resolution from now on in place of the
    // measured ones; { hardware: true } lets it multisample whatever the driver.
    feedFrameTimes: (times, options) => {
      if (!Module.calledRun || !Module._boxdive_feed_frame_time) return false;
      for (const ms of times) Module._boxdive_feed_frame_time(ms, options && options.hardware ? 1 : 0);
      return true;
    },
    // With ?trace: the trace lines since the last call, as a --trace file holds them (JSON lines).
    takeTrace: () => (Module.calledRun && Module._boxdive_take_trace ? Module.UTF8ToString(Module._boxdive_take_trace()) : ""),
    // The sound: "none" before the first touch, then the context's state; sounds played and let go.
    audio: () => ({
      state: sound.context ? sound.context.state : "none",
      played: sound.played,
      dropped: sound.dropped,
    }),
  };

  // Long presses and pinches belong to the game, not to the browser's menus and zoom.
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick"])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  if (!hasWebGL2()) {
    showMessage(
      "boxdive needs WebGL 2, which this browser does not offer here.\n" +
        "Try a current Chrome, Firefox, Safari (15 or later) or Edge, and check that hardware acceleration is on."
    );
    return;
  }
  if (typeof WebAssembly !== "object") {
    showMessage("boxdive needs WebAssembly, which this browser does not offer.");
    return;
  }

  window.Module = Module;
  const script = document.createElement("script");
  script.src = "boxdive.js";
  script.async = true;
  script.onerror = () => showMessage("The game could not be loaded (boxdive.js is missing).");
  document.body.appendChild(script);
})();
