// Page screenshots of the browser build as a phone and a tablet show it:
// home, treatment, a side view (the zoom), the decoration stage and the
// photo screen, at 390 x 844 (pixel ratio 3) and 820 x 1180 (ratio 2).
// Usage: node tests/web/screens.mjs [OUT_DIR [phone|tablet]]   (default
// build/web-screens, both; needs scripts/build.sh web)
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, root, serve, tempDir, traced, until } from './harness.mjs';

const out = path.resolve(process.argv[2] || path.join(root, 'build/web-screens'));
mkdirSync(out, { recursive: true });
const devices = [
  { name: 'phone', width: 390, height: 844, dpr: 3 },
  { name: 'tablet', width: 820, height: 1180, dpr: 2 },
].filter((d) => !process.argv[3] || d.name === process.argv[3]);

// A store in which patient 2 (the zoom view) is unlocked, as play-2.mendora
// describes; python3's sqlite3 writes it.
function unlockedStore() {
  const file = path.join(tempDir('store'), 'UserDefault.sqlite');
  execFileSync('python3', ['-c', `import sqlite3,sys
db = sqlite3.connect(sys.argv[1])
db.executescript("CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); INSERT INTO data VALUES('waiterIsOpen','true');")
db.commit()`, file]);
  return readFileSync(file);
}

async function shoot(page, marker, delayMs, file) {
  await until(page, traced, marker, 900000, marker);
  await new Promise((r) => setTimeout(r, delayMs));
  await page.screenshot({ path: file });
  console.log(file);
}

// Each screen is reached by the shortest script that gets there: at a
// tablet's 1640 x 2360 pixels SwiftShader draws a few frames a second, and
// the scripts count frames, not seconds.
async function visit(browser, d, url, shots, beforeStart) {
  const page = await browser.newPage();
  if (beforeStart) {
    await page.evaluateOnNewDocument((bytes) => {
      window.mendoraBeforeStart = (FS, data) => FS.writeFile(data + '/UserDefault.sqlite', new Uint8Array(bytes));
    }, Array.from(beforeStart));
  }
  await page.setViewport({ width: d.width, height: d.height, deviceScaleFactor: d.dpr });
  await page.goto(`${server.url}?${url}&sw=off`);
  for (const [marker, delayMs, screen] of shots) await shoot(page, marker, delayMs, path.join(out, `${d.name}-${screen}.png`));
  await page.close();
}

const server = await serve();
try {
  for (const d of devices) {
    const chromium = await launch();
    try {
      await visit(chromium.browser, d, 'script=scripts/decorate-0.mendora&seed=1', [
        ['form-open 1 HomeForm', 900, 'home'],
        ['form-close 11 CaseForm', 500, 'treatment'],
        ['form-open 4 DrawForm', 800, 'decoration'],
      ]);
      // The treatment's camera button opens the photo screen.
      await visit(chromium.browser, d, 'script=checks/photo.mendora&seed=1', [['form-open 5 PhotoForm', 900, 'photo']]);
      // The zoom view needs patient 2 unlocked: the store is laid into the
      // data folder before the game starts.
      await visit(chromium.browser, d, 'script=scripts/play-2.mendora&seed=1', [['ZoomForm', 1200, 'side-view']],
        unlockedStore());
    } finally {
      await chromium.close();
    }
  }
} finally {
  await server.close();
}
