'use strict';
// Runs the injected page audio scripts in headless Chromium against fixture pages served on
// loopback, and checks the page state and console output each script leaves.
// Every evaluation goes through the DevTools protocol's Runtime.evaluate with userGesture
// false, so no step of the suite grants the page a user activation that would hide an
// autoplay fault.

const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');

const SCRIPT_DIR = path.join(__dirname, '..', '..', 'src', 'webgames', 'scripts');
const SCRIPT_NAMES = [
  'suspend_vm_audio',
  'resume_vm_audio',
  'pause_page_audio',
  'pause_and_mute_page_audio',
  'resume_page_media',
  'mute_audio_context_gain',
  'unmute_audio_context_gain',
  'mute_media_elements',
];

// The scripts are embedded byte for byte, so they must be BOM-less, valid UTF-8.
function loadScript(name) {
  const bytes = fs.readFileSync(path.join(SCRIPT_DIR, `${name}.js`));
  assert.ok(!(bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf), `${name}.js starts with a BOM`);
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}
const SCRIPTS = Object.fromEntries(SCRIPT_NAMES.map((name) => [name, loadScript(name)]));

const PLAY_COMMAND = '{"event":"command","func":"playVideo","args":""}';
const STYLE_RULE = /^\s*audio, video\s*\{\s*volume: 0 !important;\s*mute: true !important;\s*\}\s*$/;

// ---------------------------------------------------------------------------------------------
// Fixtures

// Two seconds of a 440 Hz tone, 8 kHz mono 16-bit PCM; the media elements loop it.
function makeToneWav() {
  const rate = 8000;
  const samples = rate * 2;
  const wav = Buffer.alloc(44 + samples * 2);
  wav.write('RIFF', 0, 'ascii');
  wav.writeUInt32LE(36 + samples * 2, 4);
  wav.write('WAVEfmt ', 8, 'ascii');
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20); // PCM
  wav.writeUInt16LE(1, 22); // mono
  wav.writeUInt32LE(rate, 24);
  wav.writeUInt32LE(rate * 2, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36, 'ascii');
  wav.writeUInt32LE(samples * 2, 40);
  for (let i = 0; i < samples; i++) {
    wav.writeInt16LE(Math.round(8000 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + i * 2);
  }
  return wav;
}

const MEDIA = `
<audio id="music" src="/tone.wav" loop></audio>
<video id="clip" src="/tone.wav" loop></video>
<audio id="sfx" src="/tone.wav" loop></audio>`;

function htmlPage(head, body) {
  return `<!doctype html><html><head><meta charset="utf-8">${head}</head><body>${body}</body></html>`;
}

// Pages of the main origin; frameOrigin is the second loopback origin.
function mainPages(frameOrigin) {
  return {
    // Media, two iframes on the other origin, three contexts on window properties (one of them
    // suspended by the page), and one context reachable only through a closure.
    '/media.html': htmlPage('<title>media</title>', `${MEDIA}
<iframe id="frameA" src="${frameOrigin}/frame.html?name=A"></iframe>
<iframe id="frameB" src="${frameOrigin}/frame.html?name=B"></iframe>
<script>
  window.musicContext = new AudioContext();
  window.effectsContext = new AudioContext();
  window.idleContext = new AudioContext();
  idleContext.suspend();
  const closureContext = new AudioContext();
  window.readClosureContext = function () { return closureContext; };
  window.frameReports = [];
  addEventListener("message", function (event) {
    if (event.data && event.data.frameReport) frameReports.push(event.data.frameReport);
  });
</script>`),
    // Media and no audio context at all.
    '/plain.html': htmlPage('<title>plain</title>', MEDIA),
    // Media in a page that offers neither audio-context constructor.
    '/no-audio-api.html': htmlPage(
      '<title>no audio api</title><script>delete window.AudioContext; delete window.webkitAudioContext;</script>',
      MEDIA,
    ),
    // A stub of the page's virtual machine; its context is on no window property.
    '/vm.html': htmlPage('<title>vm</title>', `<script>
  const engineContext = new AudioContext();
  window.vm = { runtime: { audioEngine: { audioContext: engineContext } } };
  window.engineState = function () { return engineContext.state; };
</script>`),
  };
}

// The embedded frame reports every message it receives back to its parent.
const FRAME_PAGE = htmlPage('<title>frame</title>', `<script>
  const name = new URLSearchParams(location.search).get("name");
  addEventListener("message", function (event) {
    parent.postMessage({ frameReport: { frame: name, data: event.data, dataType: typeof event.data, origin: event.origin } }, "*");
  });
</script>`);

function startServer(routes) {
  const server = http.createServer((request, response) => {
    const route = routes[new URL(request.url, 'http://127.0.0.1').pathname];
    if (!route) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, { 'content-type': route.type, 'cache-control': 'no-store' });
    response.end(route.body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

function originOf(server) {
  return `http://127.0.0.1:${server.address().port}`;
}

function findChromium() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this directory
    }
  }
  throw new Error('chromium not found: apt-get install -y chromium, or set CHROMIUM_PATH');
}

let browser;
let frameServer;
let mainServer;
let mainOrigin;

before(async () => {
  frameServer = await startServer({ '/frame.html': { type: 'text/html; charset=utf-8', body: FRAME_PAGE } });
  const routes = { '/tone.wav': { type: 'audio/wav', body: makeToneWav() } };
  for (const [route, body] of Object.entries(mainPages(originOf(frameServer)))) {
    routes[route] = { type: 'text/html; charset=utf-8', body };
  }
  mainServer = await startServer(routes);
  mainOrigin = originOf(mainServer);
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--autoplay-policy=no-user-gesture-required',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
});

after(async () => {
  if (browser) await browser.close();
  for (const server of [mainServer, frameServer]) {
    if (server) await new Promise((resolve) => server.close(resolve));
  }
});

// ---------------------------------------------------------------------------------------------
// Page sessions

// Console calls as {method, args}: strings by value, errors by class name.
function describeConsoleCall(event) {
  return {
    method: event.type,
    args: event.args.map((arg) => {
      if (arg.type === 'string') return arg.value;
      if (arg.subtype === 'error') return arg.className;
      return arg.type;
    }),
  };
}

const MEDIA_PLAYING = `[...document.querySelectorAll("audio, video")].every((m) => !m.paused && m.currentTime > 0)`;
const MEDIA_STATE = `[...document.querySelectorAll("audio, video")].map((m) => ({ id: m.id, paused: m.paused, muted: m.muted, volume: m.volume }))`;
const START_MEDIA = `Promise.all([...document.querySelectorAll("audio, video")].map((m) => m.play())).then(() => true)`;

// What each fixture must reach before a case starts, all without a user gesture.
const READY = {
  '/media.html': [
    START_MEDIA,
    MEDIA_PLAYING,
    `musicContext.state === "running" && effectsContext.state === "running" && readClosureContext().state === "running" && idleContext.state === "suspended"`,
  ],
  '/plain.html': [START_MEDIA, MEDIA_PLAYING],
  '/no-audio-api.html': [
    `typeof AudioContext === "undefined" && typeof webkitAudioContext === "undefined"`,
    START_MEDIA,
    MEDIA_PLAYING,
  ],
  '/vm.html': [`engineState() === "running"`],
};

async function openPage(fixture) {
  const page = await browser.newPage();
  const devtools = await page.context().newCDPSession(page);
  const consoleCalls = [];
  devtools.on('Runtime.consoleAPICalled', (event) => consoleCalls.push(describeConsoleCall(event)));
  await devtools.send('Runtime.enable');
  await page.goto(mainOrigin + fixture);

  const rawEvaluate = (expression) =>
    devtools.send('Runtime.evaluate', { expression, userGesture: false, awaitPromise: true, returnByValue: true });

  const session = {
    close: () => page.context().close(),

    // Evaluates a test expression and returns its value; a page exception fails the test.
    async evaluate(expression) {
      const reply = await rawEvaluate(expression);
      if (reply.exceptionDetails) {
        const description = reply.exceptionDetails.exception?.description ?? reply.exceptionDetails.text;
        throw new Error(`page exception in ${expression}: ${description}`);
      }
      return reply.result.value;
    },

    // Runs a script from its resource file; returns the page exception, if any, and the console
    // calls the run made.
    async run(name) {
      const first = consoleCalls.length;
      const reply = await rawEvaluate(SCRIPTS[name]);
      return {
        exception: reply.exceptionDetails ? reply.exceptionDetails.exception?.className ?? 'exception' : null,
        console: consoleCalls.slice(first),
      };
    },

    // Runs a script that must not throw, and returns its console calls.
    async runClean(name) {
      const outcome = await session.run(name);
      assert.equal(outcome.exception, null, `${name} threw`);
      return outcome.console;
    },

    async waitFor(expression, timeoutMs = 5000) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        if (await session.evaluate(expression)) return;
        if (Date.now() > deadline) throw new Error(`timed out waiting for: ${expression}`);
        await new Promise((resolve) => setTimeout(resolve, 25));
      }
    },

    // Lets the page run its pending audio and message tasks.
    settle: (ms = 300) => session.evaluate(`new Promise((resolve) => setTimeout(() => resolve(true), ${ms}))`),
  };

  for (const condition of READY[fixture]) await session.waitFor(condition);
  return session;
}

async function withPage(fixture, body) {
  const session = await openPage(fixture);
  try {
    await body(session);
  } finally {
    await session.close();
  }
}

const SUCCESS_LOG = { method: 'log', args: ['✅ WebView audio paused and muted'] };

// ---------------------------------------------------------------------------------------------

describe('all scripts', () => {
  test('run twice in one page without throwing, leave only their own window properties and no user activation', async () => {
    await withPage('/media.html', async (p) => {
      const before = await p.evaluate('Object.keys(window)');
      for (const name of SCRIPT_NAMES) {
        for (let round = 1; round <= 2; round++) {
          const outcome = await p.run(name);
          assert.equal(outcome.exception, null, `${name} threw on run ${round}`);
        }
      }
      const added = await p.evaluate(`Object.keys(window).filter((key) => !${JSON.stringify(before)}.includes(key)).sort()`);
      assert.deepEqual(added, ['__audioContextPatched', '__audioContextsPaused', '_gainNode_', 'webkitAudioContext']);
      assert.equal(await p.evaluate('navigator.userActivation.hasBeenActive'), false);
    });
  });
});

describe('VM audio pair', () => {
  const cases = [
    { name: 'no window.vm', setup: 'window.vm = undefined', acts: false },
    { name: 'vm without runtime', setup: 'window.vm = {}', acts: false },
    { name: 'runtime without audioEngine', setup: 'window.vm = { runtime: {} }', acts: false },
    { name: 'full vm', setup: 'true', acts: true },
  ];
  for (const c of cases) {
    test(`suspend then resume ${c.acts ? 'act on the engine context' : 'do nothing'} with ${c.name}`, async () => {
      await withPage('/vm.html', async (p) => {
        await p.evaluate(c.setup);
        assert.deepEqual(await p.runClean('suspend_vm_audio'), []);
        assert.equal(await p.evaluate('engineState()'), c.acts ? 'suspended' : 'running');
        assert.deepEqual(await p.runClean('resume_vm_audio'), []);
        assert.equal(await p.evaluate('engineState()'), 'running');
      });
    });
  }

  test('both scripts throw when the audio engine has no audioContext', async () => {
    await withPage('/vm.html', async (p) => {
      await p.evaluate('window.vm.runtime.audioEngine = {}');
      for (const name of ['suspend_vm_audio', 'resume_vm_audio']) {
        const outcome = await p.run(name);
        assert.equal(outcome.exception, 'TypeError', name);
        assert.deepEqual(outcome.console, [], name);
      }
    });
  });
});

describe('pause script', () => {
  test('pauses media and suspends each running context held by a window property, logging each', async () => {
    await withPage('/media.html', async (p) => {
      const logs = await p.runClean('pause_page_audio');
      assert.deepEqual(logs, [
        { method: 'log', args: ['AudioContext suspended'] },
        { method: 'log', args: ['AudioContext suspended'] },
      ]);
      assert.deepEqual(
        await p.evaluate(MEDIA_STATE),
        ['music', 'clip', 'sfx'].map((id) => ({ id, paused: true, muted: false, volume: 1 })),
      );
      assert.equal(
        await p.evaluate('__audioContextsPaused.length === 2 && __audioContextsPaused[0] === musicContext && __audioContextsPaused[1] === effectsContext'),
        true,
      );
      await p.waitFor('musicContext.state === "suspended" && effectsContext.state === "suspended"');
      assert.equal(await p.evaluate('readClosureContext().state'), 'running');
    });
  });

  test('a second run keeps the list and adds only contexts the page resumed meanwhile', async () => {
    await withPage('/media.html', async (p) => {
      await p.runClean('pause_page_audio');
      await p.waitFor('musicContext.state === "suspended" && effectsContext.state === "suspended"');
      await p.evaluate('__audioContextsPaused.marker = "first list"');

      assert.deepEqual(await p.runClean('pause_page_audio'), []);
      assert.equal(await p.evaluate('__audioContextsPaused.length'), 2);

      await p.evaluate('musicContext.resume()');
      assert.deepEqual(await p.runClean('pause_page_audio'), [{ method: 'log', args: ['AudioContext suspended'] }]);
      assert.equal(
        await p.evaluate('__audioContextsPaused.marker === "first list" && __audioContextsPaused.length === 3 && __audioContextsPaused[2] === musicContext'),
        true,
      );
    });
  });
});

describe('pause-and-mute script', () => {
  test('silences media, suspends running window contexts, adds the style rule and patches the constructor', async () => {
    await withPage('/media.html', async (p) => {
      await p.evaluate('window.nativePlay = HTMLMediaElement.prototype.play; true');
      assert.deepEqual(await p.runClean('pause_and_mute_page_audio'), [SUCCESS_LOG]);

      assert.deepEqual(
        await p.evaluate(MEDIA_STATE),
        ['music', 'clip', 'sfx'].map((id) => ({ id, paused: true, muted: true, volume: 0 })),
      );
      assert.equal(
        await p.evaluate('__audioContextsPaused.length === 2 && __audioContextsPaused[0] === musicContext && __audioContextsPaused[1] === effectsContext'),
        true,
      );
      await p.waitFor('musicContext.state === "suspended" && effectsContext.state === "suspended"');
      assert.equal(await p.evaluate('readClosureContext().state'), 'running');

      const styles = await p.evaluate('[...document.head.querySelectorAll("style")].map((s) => s.textContent)');
      assert.equal(styles.length, 1);
      assert.match(styles[0], STYLE_RULE);

      assert.equal(await p.evaluate('HTMLMediaElement.prototype.play !== nativePlay'), true);
      assert.equal(await p.evaluate('window.__audioContextPatched'), true);
      assert.equal(
        await p.evaluate('window.AudioContext === window.webkitAudioContext && window.AudioContext !== Object.getPrototypeOf(musicContext).constructor'),
        true,
      );
    });
  });

  for (const constructorName of ['AudioContext', 'webkitAudioContext']) {
    test(`a context the page builds afterwards with ${constructorName} is suspended at birth and listed`, async () => {
      await withPage('/media.html', async (p) => {
        await p.runClean('pause_and_mute_page_audio');
        // A context built natively at the same moment shows what the page would have had.
        await p.evaluate(`window.bornPatched = new ${constructorName}({ latencyHint: "playback" });
          window.bornNative = new (Object.getPrototypeOf(musicContext).constructor)(); true`);
        await p.waitFor('bornNative.state === "running"');
        await p.settle();
        assert.equal(await p.evaluate('bornPatched.state'), 'suspended');
        assert.equal(await p.evaluate('bornPatched.constructor === Object.getPrototypeOf(musicContext).constructor'), true);
        assert.equal(await p.evaluate('__audioContextsPaused.length === 3 && __audioContextsPaused[2] === bornPatched'), true);
      });
    });
  }

  test('a second run keeps the constructor, adds one more style element and replaces play() again', async () => {
    await withPage('/media.html', async (p) => {
      await p.runClean('pause_and_mute_page_audio');
      await p.evaluate('window.firstPatch = window.AudioContext; window.firstPlay = HTMLMediaElement.prototype.play; true');
      assert.deepEqual(await p.runClean('pause_and_mute_page_audio'), [SUCCESS_LOG]);

      assert.equal(await p.evaluate('window.AudioContext === firstPatch && window.webkitAudioContext === firstPatch'), true);
      assert.equal(await p.evaluate('HTMLMediaElement.prototype.play !== firstPlay'), true);
      const styles = await p.evaluate('[...document.head.querySelectorAll("style")].map((s) => s.textContent)');
      assert.equal(styles.length, 2);
      for (const text of styles) assert.match(text, STYLE_RULE);

      // Patched once, so a new context is listed once.
      await p.evaluate('window.bornLater = new AudioContext(); true');
      assert.equal(await p.evaluate('__audioContextsPaused.filter((c) => c === bornLater).length'), 1);
    });
  });

  test('the replaced play() mutes and resolves without playing, so the resume script brings no sound back', async () => {
    await withPage('/media.html', async (p) => {
      await p.runClean('pause_and_mute_page_audio');
      await p.evaluate('document.getElementById("music").muted = false; document.getElementById("music").volume = 1; true');
      assert.equal(await p.evaluate('document.getElementById("music").play().then((value) => value === undefined)'), true);
      await p.runClean('resume_page_media');
      await p.settle();
      assert.deepEqual(
        await p.evaluate(MEDIA_STATE),
        ['music', 'clip', 'sfx'].map((id) => ({ id, paused: true, muted: true, volume: 0 })),
      );
    });
  });
});

describe('resume script', () => {
  test('plays every media element again and leaves the suspended contexts suspended', async () => {
    await withPage('/media.html', async (p) => {
      await p.runClean('pause_page_audio');
      await p.waitFor('musicContext.state === "suspended" && effectsContext.state === "suspended"');
      assert.deepEqual(await p.runClean('resume_page_media'), []);
      await p.waitFor(MEDIA_PLAYING);
      await p.settle();
      assert.deepEqual(
        await p.evaluate('[musicContext.state, effectsContext.state, idleContext.state]'),
        ['suspended', 'suspended', 'suspended'],
      );
    });
  });

  test('posts the play command as exact JSON text, with target origin "*", to every frame in order', async () => {
    await withPage('/media.html', async (p) => {
      await p.runClean('resume_page_media');
      await p.waitFor('frameReports.length >= 2');
      await p.settle();
      const report = { data: PLAY_COMMAND, dataType: 'string', origin: mainOrigin };
      assert.deepEqual(await p.evaluate('frameReports'), [
        { frame: 'A', ...report },
        { frame: 'B', ...report },
      ]);
    });
  });

  test('a frame that cannot be posted to is logged and the next frame still gets the command', async () => {
    await withPage('/media.html', async (p) => {
      await p.evaluate('Object.defineProperty(document.getElementById("frameA"), "contentWindow", { value: null }); true');
      assert.deepEqual(await p.runClean('resume_page_media'), [{ method: 'log', args: ['iframe resume failed:', 'TypeError'] }]);
      await p.waitFor('frameReports.length >= 1');
      await p.settle();
      assert.deepEqual(await p.evaluate('frameReports.map((r) => r.frame + " " + r.data)'), [`B ${PLAY_COMMAND}`]);
    });
  });
});

describe('gain scripts', () => {
  const GAINS = '_gainNode_.map((r) => r.gain.gain.value)';

  test('the first mute gives each window context a silent gain node and records its destination', async () => {
    await withPage('/media.html', async (p) => {
      assert.deepEqual(await p.runClean('mute_audio_context_gain'), []);
      assert.equal(
        await p.evaluate(`_gainNode_.length === 3
          && _gainNode_[0].ctx === musicContext && _gainNode_[1].ctx === effectsContext && _gainNode_[2].ctx === idleContext
          && _gainNode_.every((r) => r.gain instanceof GainNode && r.gain.context === r.ctx
            && r.ctx._originalDestination_ instanceof AudioDestinationNode && r.ctx._originalDestination_ === r.ctx.destination)`),
        true,
      );
      assert.deepEqual(await p.evaluate(GAINS), [0, 0, 0]);
      assert.equal(await p.evaluate('"_originalDestination_" in readClosureContext()'), false);
    });
  });

  test('unmute sets the gains to 1 and a later mute sets them to 0 again, covering no new context', async () => {
    await withPage('/media.html', async (p) => {
      await p.runClean('mute_audio_context_gain');
      await p.evaluate('window.lateContext = new AudioContext(); true');
      assert.deepEqual(await p.runClean('unmute_audio_context_gain'), []);
      assert.deepEqual(await p.evaluate(GAINS), [1, 1, 1]);
      assert.equal(await p.evaluate('_gainNode_.every((r) => r.ctx._originalDestination_ === r.ctx.destination)'), true);
      assert.deepEqual(await p.runClean('mute_audio_context_gain'), []);
      assert.deepEqual(await p.evaluate(GAINS), [0, 0, 0]);
      assert.equal(await p.evaluate('"_originalDestination_" in lateContext'), false);
    });
  });

  test('unmute before any mute changes nothing and writes nothing', async () => {
    await withPage('/media.html', async (p) => {
      assert.deepEqual(await p.runClean('unmute_audio_context_gain'), []);
      assert.equal(await p.evaluate('"_gainNode_" in window || "_originalDestination_" in musicContext'), false);
    });
  });

  test('a mute in a page without contexts leaves an empty list that later runs never fill', async () => {
    await withPage('/plain.html', async (p) => {
      assert.deepEqual(await p.runClean('mute_audio_context_gain'), []);
      await p.evaluate('window.lateContext = new AudioContext(); true');
      assert.deepEqual(await p.runClean('mute_audio_context_gain'), []);
      assert.deepEqual(await p.evaluate('_gainNode_'), []);
      assert.equal(await p.evaluate('"_originalDestination_" in lateContext'), false);
    });
  });
});

describe('media-mute script', () => {
  test('pauses and mutes every video, then every audio element, leaving their volume', async () => {
    await withPage('/media.html', async (p) => {
      await p.evaluate(`window.pauseOrder = [];
        const nativePause = HTMLMediaElement.prototype.pause;
        HTMLMediaElement.prototype.pause = function () { pauseOrder.push(this.id); return nativePause.call(this); };
        true`);
      assert.deepEqual(await p.runClean('mute_media_elements'), []);
      assert.deepEqual(await p.evaluate('pauseOrder'), ['clip', 'music', 'sfx']);
      assert.deepEqual(
        await p.evaluate(MEDIA_STATE),
        ['music', 'clip', 'sfx'].map((id) => ({ id, paused: true, muted: true, volume: 1 })),
      );
    });
  });
});

describe('page without audio-context constructors', () => {
  const cases = [
    {
      script: 'pause_page_audio',
      behaviour: 'pauses the media, then ends in its error handler',
      console: [{ method: 'log', args: ['Pause error:', 'TypeError'] }],
      media: { paused: true, muted: false, volume: 1 },
      state: { paused: [], gains: null, patched: null },
    },
    {
      script: 'mute_audio_context_gain',
      behaviour: 'leaves an empty gain list and ends in its error handler',
      console: [{ method: 'log', args: ['Mute error', 'TypeError'] }],
      media: { paused: false, muted: false, volume: 1 },
      state: { paused: null, gains: [], patched: null },
    },
    {
      script: 'pause_and_mute_page_audio',
      behaviour: 'silences the media, patches nothing and runs to its success log',
      console: [SUCCESS_LOG],
      media: { paused: true, muted: true, volume: 0 },
      state: { paused: [], gains: null, patched: null },
    },
  ];
  for (const c of cases) {
    test(`${c.script} ${c.behaviour}`, async () => {
      await withPage('/no-audio-api.html', async (p) => {
        assert.deepEqual(await p.runClean(c.script), c.console);
        assert.deepEqual(await p.evaluate(MEDIA_STATE), ['music', 'clip', 'sfx'].map((id) => ({ id, ...c.media })));
        assert.deepEqual(
          await p.evaluate('({ paused: window.__audioContextsPaused ?? null, gains: window._gainNode_ ?? null, patched: window.__audioContextPatched ?? null })'),
          c.state,
        );
        assert.deepEqual(await p.evaluate('[typeof window.AudioContext, typeof window.webkitAudioContext]'), ['undefined', 'undefined']);
      });
    });
  }
});

describe('error handlers', () => {
  const TRAP = `Object.defineProperty(window, "trap", { enumerable: true, get() { throw new Error("trap"); } }); true`;
  const cases = [
    {
      name: 'the pause script stops at a window property that throws, before suspending anything',
      setup: TRAP,
      script: 'pause_page_audio',
      console: [{ method: 'log', args: ['Pause error:', 'Error'] }],
      after: '[musicContext.state, __audioContextsPaused.length]',
      expect: ['running', 0],
    },
    {
      name: 'the pause-and-mute walk ignores a window property that throws and goes on',
      setup: TRAP,
      script: 'pause_and_mute_page_audio',
      console: [SUCCESS_LOG],
      after: '[__audioContextsPaused.length, window.__audioContextPatched]',
      expect: [2, true],
    },
    {
      name: 'the pause-and-mute script warns when the page has no head',
      setup: 'document.head.remove(); true',
      script: 'pause_and_mute_page_audio',
      console: [{ method: 'warning', args: ['❌ WebView audio pause/mute error:', 'TypeError'] }],
      after: `[document.getElementById("music").muted, typeof window.__audioContextPatched]`,
      expect: [true, 'undefined'],
    },
    {
      name: 'a later gain mute logs its error for a broken record',
      setup: 'window._gainNode_ = [{ ctx: musicContext }]; true',
      script: 'mute_audio_context_gain',
      console: [{ method: 'log', args: ['Mute error', 'TypeError'] }],
      after: '_gainNode_.length',
      expect: 1,
    },
    {
      name: 'the gain unmute logs its error for a broken record',
      setup: 'window._gainNode_ = [{ ctx: musicContext }]; true',
      script: 'unmute_audio_context_gain',
      console: [{ method: 'log', args: ['Unmute error', 'TypeError'] }],
      after: '_gainNode_.length',
      expect: 1,
    },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      await withPage('/media.html', async (p) => {
        await p.evaluate(c.setup);
        assert.deepEqual(await p.runClean(c.script), c.console);
        await p.settle();
        assert.deepEqual(await p.evaluate(c.after), c.expect);
      });
    });
  }
});
