// Page screenshots of the browser build as a phone and a tablet show it:
// home, treatment, a side view (the zoom), the decoration stage and the
// photo screen, at 390 x 844 (pixel ratio 3) and 820 x 1180 (ratio 2).
// Usage: node tests/web/screens.mjs [OUT_DIR [phone|tablet]]   (default
// build/web-screens, both; needs scripts/build.sh web)
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, open, root, serve, tempDir, until } from './harness.mjs';

const out = path.resolve(process.argv[2] || path.join(root, 'build/web-screens'));
mkdirSync(out, { recursive: true });
const devices = [
  { name: 'phone', width: 390, height: 844, dpr: 3 },
  { name: 'tablet', width: 820, height: 1180, dpr: 2 },
].filter((d) => !process.argv[3] || d.name === process.argv[3]);
const traced = (text) => Module.FS.analyzePath('/run/trace.txt').exists &&
  Module.FS.readFile('/run/trace.txt', { encoding: 'utf8' }).includes(text);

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

const server = await serve();
try {
  for (const d of devices) {
    const chromium = await launch();
    try {
      let page = await open(chromium.browser, `${server.url}?script=scripts/play-0.mendora&seed=7&sw=off`, d);
      const at = (screen) => path.join(out, `${d.name}-${screen}.png`);
      await shoot(page, 'form-open 1 HomeForm', 900, at('home'));
      await shoot(page, 'form-close 11 CaseForm', 500, at('treatment'));
      await shoot(page, 'form-open 4 DrawForm', 800, at('decoration'));
      await shoot(page, 'form-open 5 PhotoForm', 900, at('photo'));
      await until(page, () => Module.mendoraExitCode !== undefined, null, 900000, 'play-0 to end');
      await page.close();

      // The zoom view needs patient 2 unlocked: the store is laid into the
      // data folder before the game starts.
      page = await chromium.browser.newPage();
      await page.evaluateOnNewDocument((bytes) => {
        window.mendoraBeforeStart = (FS, data) => FS.writeFile(data + '/UserDefault.sqlite', new Uint8Array(bytes));
      }, Array.from(unlockedStore()));
      await page.setViewport({ width: d.width, height: d.height, deviceScaleFactor: d.dpr });
      await page.goto(`${server.url}?script=scripts/play-2.mendora&seed=1&sw=off`);
      await shoot(page, 'ZoomForm', 1200, at('side-view'));
    } finally {
      await chromium.close();
    }
  }
} finally {
  await server.close();
}
