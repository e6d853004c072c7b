// The browser build in headless Chromium: the same game as the native
// program, real touches, saving across launches, and play without a server.
// Run by scripts/test.sh web (node --test tests/web/).
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  decodePng, fileOf, launch, open, psnr, readPng, root, runNative, serve, tempDir, traceOf, until,
} from './harness.mjs';

// Screenshots of the same frame drawn by Mesa natively and by SwiftShader
// through WebGL differ only in rounding at edges and in blending: at least
// this many dB (47 to 64 seen) apart from an identical picture.
const MIN_PSNR_DB = 40;

// The GL description line names the driver; everything else must be equal.
// A photo is named after the wall clock, the same way in both.
const withoutGlLine = (trace) => trace.split('\n').filter((l) => l && !/^\S+ log mendora: (headless|window) /.test(l))
  .map((l) => l.replace(/photo-\d{8}-\d{6}(-\d+)?\.png/g, 'photo-NAME.png'));

const exited = () => Module.mendoraExitCode !== undefined;
const traced = (text) => Module.FS.analyzePath('/run/trace.txt').exists &&
  Module.FS.readFile('/run/trace.txt', { encoding: 'utf8' }).includes(text);

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

describe('the browser build', () => {
  test('plays patient 0 with the same trace and pictures as the native program', { timeout: 900000 }, async () => {
    const dir = tempDir('native');
    try {
      const script = path.join(root, 'app/scripts/play-0.mendora');
      const native = runNative(['--script', script, '--trace', 'trace.txt', '--seed', '7', '--data', 'data'], dir);
      assert.equal(native.code, 0, native.stderr);
      const nativeTrace = readFileSync(path.join(dir, 'trace.txt'), 'utf8');

      const chromium = await launch();
      try {
        const page = await open(chromium.browser,
          `${server.url}?script=scripts/play-0.mendora&seed=7&host=off&sw=off&window=640x960`);
        await until(page, exited, null, 800000, 'play-0.mendora to end');
        assert.equal(await page.evaluate(() => Module.mendoraExitCode), 0, page.mendoraConsole.join('\n'));
        const webTrace = await traceOf(page);
        const a = withoutGlLine(nativeTrace), b = withoutGlLine(webTrace);
        for (let i = 0; i < Math.max(a.length, b.length); i++)
          assert.equal(b[i], a[i], `trace line ${i + 2} differs (native, then browser)`);

        const shots = nativeTrace.length && readFileSync(script, 'utf8').match(/^screenshot\s+(\S+)/gm)
          .map((l) => l.split(/\s+/)[1]);
        assert.ok(shots.length > 0);
        for (const shot of shots) {
          const web = decodePng(await fileOf(page, '/' + shot));
          const db = psnr(readPng(path.join(dir, shot)), web);
          console.log(`${shot}: ${db.toFixed(1)} dB`);
          assert.ok(db >= MIN_PSNR_DB, `${shot}: ${db.toFixed(1)} dB, below ${MIN_PSNR_DB}`);
        }
      } finally {
        await chromium.close();
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('takes real touches: a tap on start, a tool dragged onto the hand', { timeout: 300000 }, async () => {
    const chromium = await launch();
    try {
      // The script only waits and taps what the touches do not: it opens
      // patient 0's treatment once the start button was touched, and ends
      // when a tool was used.
      const page = await open(chromium.browser, `${server.url}?script=checks/touch.mendora&seed=3&host=off&sw=off&window=640x960`,
        { width: 640, height: 960, touch: true });
      await until(page, traced, 'scene HomeScene', 60000, 'the home screen');
      const where = async (selector) => {
        const at = await page.evaluate((s) => Module.ccall('mendora_web_where', 'string', ['string'], [s]), selector);
        assert.ok(at, `${selector} is not on the screen`);
        const [x, y] = at.split(',').map(Number);
        return { x, y: 960 - y };  // design units are CSS pixels here, y upwards
      };
      const start = await where('@Button_start');
      await page.touchscreen.tap(start.x, start.y);
      await until(page, traced, 'scene SelectScene', 30000, 'the selection after a touch on start');
      await until(page, traced, 'form-close 11 CaseForm', 60000, 'the treatment screen');
      await new Promise((r) => setTimeout(r, 1500));
      const tool = await where('#5');
      const target = await where('@monster-5-1');
      // The drag as the touch screen sends it; halfway a second finger lands
      // and lifts again, which must not drop the held tool.
      const cdp = await page.createCDPSession();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const finger = (x, y) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
      const second = { x: 100, y: 850, id: 2, radiusX: 4, radiusY: 4, force: 1 };
      await touch('touchStart', [finger(tool.x, tool.y)]);
      const steps = 30;
      for (let i = 1; i <= steps; i++) {
        const at = finger(tool.x + ((target.x - tool.x) * i) / steps, tool.y + ((target.y - 10 - tool.y) * i) / steps);
        // A point missing from the next event is a finger lifted.
        if (i === steps / 2) await touch('touchStart', [at, second]);
        else await touch('touchMove', i > steps / 2 && i < steps / 2 + 3 ? [at, second] : [at]);
        await new Promise((r) => setTimeout(r, 20));
      }
      for (let i = 0; i < 60 && !(await page.evaluate(exited)); i++) {
        await touch('touchMove', [finger(target.x + (i % 2 ? 4 : -4), target.y - 10)]);
        await new Promise((r) => setTimeout(r, 100));
      }
      await touch('touchEnd', []);
      await until(page, exited, null, 60000, 'a tool used by touch');
      if (process.env.MENDORA_WEB_DEBUG) console.log(await traceOf(page), tool, target);
      assert.equal(await page.evaluate(() => Module.mendoraExitCode), 0, page.mendoraConsole.join('\n'));
      assert.match(await traceOf(page), /notify ItemTouchBeganHuaSa/);
    } finally {
      await chromium.close();
    }
  });

  test('keeps a changed setting for the next launch on the same profile', { timeout: 300000 }, async () => {
    const profile = tempDir('profile');
    try {
      let chromium = await launch({ profile });
      let page = await open(chromium.browser, `${server.url}?script=checks/sound-off.mendora&sw=off`);
      await until(page, () => Module.mendoraSaved === true, null, 120000, 'the first launch to end and save');
      assert.match(await traceOf(page), /setting IS_SOUND_ON false/);
      await chromium.close();

      chromium = await launch({ profile });
      page = await open(chromium.browser, `${server.url}?script=checks/sound-state.mendora&sw=off`);
      await until(page, exited, null, 120000, 'the second launch');
      const trace = await traceOf(page);
      assert.match(trace, /Button name=Button_music_off .* visible=1/, 'the sound came back on');
      await chromium.close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  });

  test('offers a saved photo outside the page only after the grown-ups\' gate', { timeout: 300000 }, async () => {
    // Stand-ins for the share sheet and for a download: each offer records
    // the trace as it was at that moment.
    const beforeLoad = () => {
      window.mendoraOffers = [];
      const traceNow = () => (window.Module?.FS?.analyzePath('/run/trace.txt').exists
        ? window.Module.FS.readFile('/run/trace.txt', { encoding: 'utf8' }) : '');
      navigator.canShare = () => true;
      navigator.share = (data) => {
        window.mendoraOffers.push({ kind: 'share', name: data.files?.[0]?.name, trace: traceNow() });
        return Promise.resolve();
      };
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        if (this.download) window.mendoraOffers.push({ kind: 'download', name: this.download, trace: traceNow() });
        else click.call(this);
      };
    };
    const chromium = await launch();
    try {
      const page = await open(chromium.browser, `${server.url}?script=checks/photo.mendora&sw=off`, { beforeLoad });
      await until(page, exited, null, 240000, 'photo.mendora to end');
      assert.equal(await page.evaluate(() => Module.mendoraExitCode), 0, page.mendoraConsole.join('\n'));
      const trace = await traceOf(page);
      const saved = /host flushCameraEnviroment .*found/.exec(trace);
      assert.ok(saved, 'the photo screen saved a photo through the host');
      assert.match(trace, /gate passed mail-photo/);
      const offers = await page.evaluate(() => window.mendoraOffers);
      assert.equal(offers.length, 1, JSON.stringify(offers.map(({ kind, name }) => ({ kind, name }))));
      assert.equal(offers[0].kind, 'share');
      assert.match(offers[0].name, /^photo-\d{8}-\d{6}(-\d+)?\.png$/);
      assert.match(offers[0].trace, /gate passed mail-photo/, 'offered before the gate was passed');
      // The photo stays in the data folder for the parents' album.
      assert.ok(await page.evaluate((n) => Module.FS.analyzePath('/data/' + n).exists, offers[0].name));
    } finally {
      await chromium.close();
    }
  });

  test('starts offline once visited', { timeout: 300000 }, async () => {
    const chromium = await launch();
    const local = await serve();
    try {
      let page = await open(chromium.browser, `${local.url}?trace=1`);
      await until(page, traced, 'scene HomeScene', 60000, 'the first visit');
      // Ready means installed: every file of the build is in its cache.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await local.close();
      page = await chromium.browser.newPage();
      page.mendoraConsole = [];
      page.on('console', (m) => page.mendoraConsole.push(m.text()));
      await page.goto(`${local.url}?trace=1`, { waitUntil: 'load' });
      await until(page, traced, 'scene HomeScene', 60000, 'the home screen with the server stopped');
    } finally {
      await chromium.close();
    }
  });
});

