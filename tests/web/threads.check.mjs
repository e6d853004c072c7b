// The threaded browser build (scripts/build.sh web-threads): sprite sheets
// decoded on worker threads, which needs a host that isolates the page.
// Run by scripts/test.sh web-threads; not part of `node --test tests/web/`.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { assertPlaysAsNative, isolating, launch, open, root, serve, until } from './harness.mjs';

const site = process.env.MENDORA_WEB_THREADS_SITE || path.join(root, 'build/web-threads');

describe('the threaded browser build', () => {
  let isolated, plain;
  before(async () => {
    isolated = await serve(isolating, site);
    plain = await serve({}, site);
  });
  after(async () => {
    await isolated.close();
    await plain.close();
  });

  test('plays the decoration stage as the native program does, on a host that isolates it', { timeout: 300000 },
    async () => {
      const chromium = await launch();
      try {
        const page = await open(chromium.browser,
          `${isolated.url}?script=scripts/decorate-0.mendora&seed=1&host=off&sw=off&window=640x960`);
        assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
        await assertPlaysAsNative(page, 'decorate-0.mendora', 1, 240000);
      } finally {
        await chromium.close();
      }
    });

  test('tells the grown-up why it cannot start without the isolation headers', { timeout: 120000 }, async () => {
    const chromium = await launch();
    try {
      const page = await open(chromium.browser, `${plain.url}?sw=off`);
      await until(page, () => getComputedStyle(document.getElementById('problem')).display !== 'none', null, 60000,
        'the problem shown');
      const text = await page.evaluate(() => document.getElementById('problem').textContent);
      assert.match(text, /SharedArrayBuffer is not defined/);
      assert.match(text, /Cross-Origin-Opener-Policy: same-origin/);
      assert.match(text, /Cross-Origin-Embedder-Policy: require-corp/);
    } finally {
      await chromium.close();
    }
  });
});
