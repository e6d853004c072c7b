// The browser build in headless Chromium: the same game as the native
// program, real touches, saving across launches, and play without a server.
// Run by scripts/test.sh web (node --test tests/web/).
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { assertPlaysAsNative, exited, launch, open, serve, tempDir, traceOf, traced, until } from './harness.mjs';


let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

describe('the browser build', () => {
  test('plays patient 0 with the same trace and pictures as the native program', { timeout: 900000 }, async () => {
    const chromium = await launch();
    try {
      const page = await open(chromium.browser,
        `${server.url}?script=scripts/play-0.mendora&seed=7&host=off&sw=off&window=640x960`);
      await assertPlaysAsNative(page, 'play-0.mendora', 7, 800000);
    } finally {
      await chromium.close();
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

  test('draws at the new size and takes taps right after the device turns', { timeout: 300000 }, async () => {
    const chromium = await launch();
    try {
      const phone = { width: 390, height: 844, dpr: 3, touch: true };
      const page = await open(chromium.browser, `${server.url}?trace=1&seed=3&host=off&sw=off`, phone);
      await until(page, traced, 'scene HomeScene', 120000, 'the home screen');
      const canvas = () => page.evaluate(() => {
        const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return { width: c.width, height: c.height, left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height };
      });
      // Each turn: the largest 2:3 box of the viewport, centred, drawn at
      // the device's pixel ratio. The last one leaves bars left and right.
      const turns = [
        { width: 844, height: 390, dpr: 3, box: [260, 390] },
        { width: 820, height: 1180, dpr: 2, box: [787, 1180] },
        { width: 1180, height: 820, dpr: 2, box: [547, 820] },
      ];
      for (const t of turns) {
        await page.setViewport({
          width: t.width, height: t.height, deviceScaleFactor: t.dpr, hasTouch: true, isMobile: true,
          isLandscape: t.width > t.height,
        });
        const [w, h] = t.box;
        const want = { width: w * t.dpr, height: h * t.dpr };
        await until(page, (s) => document.getElementById('canvas').width === s.width &&
          document.getElementById('canvas').height === s.height, want, 30000, `a ${want.width} x ${want.height} drawable`);
        const c = await canvas();
        assert.deepEqual([c.cssWidth, c.cssHeight], [w, h], `${t.width} x ${t.height}`);
        assert.equal(c.left, Math.floor((t.width - w) / 2));
        assert.equal(c.top, Math.floor((t.height - h) / 2));
      }
      // Design units (640 x 960, y upwards) to the page's CSS pixels.
      const c = await canvas();
      const at = await page.evaluate(() => Module.ccall('mendora_web_where', 'string', ['string'], ['@Button_start']));
      assert.ok(at, 'no start button on the screen');
      const [x, y] = at.split(',').map(Number);
      await page.touchscreen.tap(c.left + (x / 640) * c.cssWidth, c.top + ((960 - y) / 960) * c.cssHeight);
      await until(page, traced, 'scene SelectScene', 30000, 'the selection after a touch on start');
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

