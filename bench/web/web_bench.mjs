// The browser build's figures: sizes of what a player downloads (raw and
// brotli), the time from navigation to the first home frame in headless
// Chromium on 127.0.0.1 beside the native start_bench in the same run,
// frames per second on the home and treatment screens, and the page's peak
// memory (the renderer process's resident peak, and the wasm heap).
//
//   node bench/web/web_bench.mjs [--runs N] [--threads]
// --threads: the threaded build (scripts/build.sh web-threads), served with
// the cross-origin isolation headers.
// Needs scripts/build.sh web and scripts/build.sh release (bench/start) and
// the checks' npm packages (cd tests/web && npm ci). The last line:
//   web wasm_br_kib=W data_br_kib=D home_ms=H native_home_ms=N fps_home=F fps_treatment=T peak_mib=P
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { isolating, launch, root, serve, site, traced, until } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[process.argv.indexOf('--runs') + 1]) || 5;
const threads = process.argv.includes('--threads');
const served = threads ? path.join(root, 'build/web-threads') : site;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (n) => (n / 1024).toFixed(0);

// ---- Sizes.
const sizes = {};
for (const file of ['mendora.wasm', 'mendora.data', 'mendora.js']) {
  const bytes = readFileSync(path.join(served, file));
  const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } });
  sizes[file] = { raw: bytes.length, br: br.length };
  console.log(`${file}: ${kib(bytes.length)} KiB raw, ${kib(br.length)} KiB brotli`);
}

// ---- Native start in the same run (bench/start prints "start home_ms=...").
const startBench = path.join(root, 'build/release/bench/start/start_bench');
const nativeLine = execFileSync(startBench, [path.join(root, 'build/release/assets'), '--runs', String(runs)],
  { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } }).trim().split('\n').pop();
const nativeHome = Number(/home_ms=([\d.]+)/.exec(nativeLine)[1]);
console.log(`native: ${nativeLine}`);

// Every frame the page notes the time, the wasm heap, and when the trace
// first shows the home scene: navigation start is time 0.
const watch = () => {
  window.mendoraBench = { frames: [], heapPeak: 0, home: null };
  const tick = () => {
    const b = window.mendoraBench;
    b.frames.push(performance.now());
    if (typeof Module !== 'undefined' && Module.HEAP8) b.heapPeak = Math.max(b.heapPeak, Module.HEAP8.length);
    if (b.home === null && typeof Module !== 'undefined' && Module.FS && Module.FS.analyzePath('/run/trace.txt').exists &&
        Module.FS.readFile('/run/trace.txt', { encoding: 'utf8' }).includes('scene HomeScene'))
      b.home = performance.now();
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

// The renderer processes' resident peak (VmHWM), in MiB.
function rendererPeakMiB(browserPid) {
  let peak = 0;
  const children = (pid) => {
    try {
      return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean);
    } catch { return []; }
  };
  const walk = (pid) => {
    for (const child of children(pid)) {
      try {
        const cmd = readFileSync(`/proc/${child}/cmdline`, 'utf8');
        if (cmd.includes('--type=renderer')) {
          const hwm = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${child}/status`, 'utf8'));
          if (hwm) peak = Math.max(peak, Number(hwm[1]) / 1024);
        }
      } catch { /* gone */ }
      walk(child);
    }
  };
  walk(browserPid);
  return peak;
}

const fpsOver = async (page, ms) => {
  const from = await page.evaluate(() => window.mendoraBench.frames.length);
  await new Promise((r) => setTimeout(r, ms));
  const to = await page.evaluate(() => window.mendoraBench.frames.length);
  return ((to - from) * 1000) / ms;
};
const server = await serve(threads ? isolating : {}, served);
const homes = [];
let fpsHome = 0, fpsTreatment = 0, peakMiB = 0, heapMiB = 0;
try {
  // First home frame: each run a fresh browser (an empty cache, as a
  // first visit), the page served from 127.0.0.1.
  for (let i = 0; i < runs; i++) {
    const chromium = await launch();
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(watch);
    await page.setViewport({ width: 640, height: 960 });
    await page.goto(`${server.url}?trace=1&sw=off`);
    await until(page, () => window.mendoraBench && window.mendoraBench.home !== null, null, 60000, 'home');
    homes.push(await page.evaluate(() => window.mendoraBench.home));
    await chromium.close();
  }

  // Frame rates: the home screen idling, then the treatment screen (the
  // script taps through to it and waits there).
  const chromium = await launch();
  const page = await chromium.browser.newPage();
  await page.evaluateOnNewDocument(watch);
  await page.setViewport({ width: 640, height: 960 });
  await page.goto(`${server.url}?script=checks/treatment-idle.mendora&sw=off`);
  await until(page, traced, 'scene HomeScene', 60000, 'home');
  await new Promise((r) => setTimeout(r, 300));
  fpsHome = await fpsOver(page, 1500);
  await until(page, traced, 'form-close 11 CaseForm', 60000, 'the treatment screen');
  await new Promise((r) => setTimeout(r, 500));
  fpsTreatment = await fpsOver(page, 5000);
  heapMiB = (await page.evaluate(() => window.mendoraBench.heapPeak)) / 1048576;
  peakMiB = rendererPeakMiB(chromium.browser.process().pid);
  await chromium.close();
} finally {
  await server.close();
}

const home = median(homes);
console.log(`first home frame: median ${home.toFixed(0)} ms over ${runs} (${homes.map((h) => h.toFixed(0)).join(' ')}); ` +
  `native ${nativeHome} ms`);
console.log(`frames per second: home ${fpsHome.toFixed(1)}, treatment ${fpsTreatment.toFixed(1)}`);
console.log(`peak memory: renderer ${peakMiB.toFixed(0)} MiB resident, wasm heap ${heapMiB.toFixed(0)} MiB`);
console.log(`web wasm_br_kib=${kib(sizes['mendora.wasm'].br)} data_br_kib=${kib(sizes['mendora.data'].br)} ` +
  `home_ms=${home.toFixed(0)} native_home_ms=${nativeHome} fps_home=${fpsHome.toFixed(1)} ` +
  `fps_treatment=${fpsTreatment.toFixed(1)} peak_mib=${peakMiB.toFixed(0)}`);

