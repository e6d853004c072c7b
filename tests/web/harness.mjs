// What the browser checks share: a static server for the built page, headless
// Chromium driven by puppeteer-core, the native program for comparison, and
// PNG pixels for comparing pictures.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const site = process.env.MENDORA_WEB_SITE || path.join(root, 'build/web');
export const nativeProgram = process.env.MENDORA_NATIVE || path.join(root, 'build/debug/app/mendora');
export const nativeAssets = path.join(path.dirname(path.dirname(nativeProgram)), 'assets');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream',
  '.mendora': 'text/plain',
};

// What a host sends to give a page SharedArrayBuffer (the threaded build).
export const isolating = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

// Serves a site (default the single-threaded build) at /, the program's
// input scripts at /scripts/ and these checks' own at /checks/, on
// 127.0.0.1 only. `headers` go with every answer.
export function serve(headers = {}, served = site) {
  const folders = [
    ['/scripts/', path.join(root, 'app/scripts')], ['/checks/', path.join(root, 'tests/web')], ['/', served]];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const [prefix, folder] = folders.find(([p]) => url.pathname.startsWith(p));
    let file = path.join(folder, decodeURIComponent(url.pathname.slice(prefix.length)));
    if (path.relative(folder, file).startsWith('..')) { res.writeHead(403).end(); return; }
    if (existsSync(file) && statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!existsSync(file)) { res.writeHead(404).end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...headers });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ url, close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
    });
  });
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// A fresh profile unless one is given (to launch twice on the same one).
export async function launch({ profile, extraArgs = [] } = {}) {
  const userDataDir = profile || mkdtempSync(path.join(os.tmpdir(), 'mendora-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows', ...extraArgs,
  ];
  // Chromium refuses to start as root with its sandbox; a user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir, args, ignoreDefaultArgs: ['--headless'],
  });
  const cleanup = profile ? () => {} : () => rmSync(userDataDir, { recursive: true, force: true });
  return { browser, userDataDir, close: async () => { await browser.close(); cleanup(); } };
}

// Opens the page; resolves once the program ran (Module present) or throws
// with what the page printed. `beforeLoad` runs in the page before its own
// scripts (to stand in for browser features).
export async function open(browser, url, { width = 640, height = 960, dpr = 1, touch = false, beforeLoad } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const console = [];
  page.on('console', (m) => console.push(m.text()));
  page.on('pageerror', (e) => console.push('pageerror: ' + e.message));
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: touch, isMobile: touch });
  await page.goto(url, { waitUntil: 'load' });
  page.mendoraConsole = console;
  return page;
}

// Waits until `predicate` (run in the page) is true, polling.
export async function until(page, predicate, arg, timeoutMs, what) {
  try {
    await page.waitForFunction(predicate, { timeout: timeoutMs, polling: 100 }, arg);
  } catch (e) {
    throw new Error(`${what}: not within ${timeoutMs / 1000} s; the page said:\n` +
      (page.mendoraConsole || []).slice(-30).join('\n'));
  }
}

export async function traceOf(page) {
  return page.evaluate(() => (Module.FS.analyzePath('/run/trace.txt').exists
    ? Module.FS.readFile('/run/trace.txt', { encoding: 'utf8' }) : ''));
}

export async function fileOf(page, file) {
  const bytes = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), file);
  return Buffer.from(bytes);
}

// Runs the native program; its trace and exit code.
export function runNative(args, cwd) {
  const r = spawnSync(nativeProgram, ['--headless', '--assets', nativeAssets, ...args], {
    cwd, encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', LP_NUM_THREADS: '0' },
    timeout: 600000,
  });
  return { code: r.status, stderr: r.stderr };
}

export function runNativeAsync(args, cwd) {
  return new Promise((resolve) => {
    const child = spawn(nativeProgram, ['--headless', '--assets', nativeAssets, ...args], {
      cwd, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'pipe'],
    });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('close', (code) => resolve({ code, stderr }));
  });
}

export function tempDir(name) { return mkdtempSync(path.join(os.tmpdir(), `mendora-${name}-`)); }

// ---- PNG pixels (8-bit RGB or RGBA, not interlaced: what the game writes).
export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const data = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], color = data[9], interlace = data[12];
      if (depth !== 8 || (color !== 2 && color !== 6) || interlace !== 0)
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${color}, interlace ${interlace}`);
      channels = color === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4, 255);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let p;
      if (filter === 0) p = 0;
      else if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < channels; k++) out[(y * width + x) * 4 + k] = line[x * channels + k];
    prev = line;
  }
  return { width, height, rgba: out };
}

// Peak signal-to-noise ratio over RGB, in dB (Infinity for equal pictures).
export function psnr(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let sum = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    for (let k = 0; k < 3; k++) { const d = a.rgba[i + k] - b.rgba[i + k]; sum += d * d; }
  const mse = sum / (a.width * a.height * 3);
  return mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse);
}

export function readPng(file) { return decodePng(readFileSync(file)); }

// Screenshots of the same frame drawn by Mesa natively and by SwiftShader
// through WebGL differ only in rounding at edges and in blending: at least
// this many dB (47 to 64 seen) apart from an identical picture.
export const MIN_PSNR_DB = 40;

// The GL description line names the driver; everything else must be equal.
// A photo is named after the wall clock, the same way in both.
const withoutGlLine = (trace) => trace.split('\n').filter((l) => l && !/^\S+ log mendora: (headless|window) /.test(l))
  .map((l) => l.replace(/photo-\d{8}-\d{6}(-\d+)?\.png/g, 'photo-NAME.png'));

export const exited = () => Module.mendoraExitCode !== undefined;
// Whether the page's trace so far holds `text` (run in the page).
export const traced = (text) => Module.FS.analyzePath('/run/trace.txt').exists &&
  Module.FS.readFile('/run/trace.txt', { encoding: 'utf8' }).includes(text);

// Plays app/scripts/NAME natively (--seed `seed`, 640 x 960) and in `page`
// (opened with the same script and seed, window=640x960): the traces equal
// line for line, every screenshot of the script within MIN_PSNR_DB.
export async function assertPlaysAsNative(page, name, seed, timeoutMs) {
  const dir = tempDir('native');
  try {
    const script = path.join(root, 'app/scripts', name);
    const native = runNative(['--script', script, '--trace', 'trace.txt', '--seed', String(seed), '--data', 'data'], dir);
    assert.equal(native.code, 0, native.stderr);
    const nativeTrace = readFileSync(path.join(dir, 'trace.txt'), 'utf8');
    await until(page, exited, null, timeoutMs, `${name} to end`);
    assert.equal(await page.evaluate(() => Module.mendoraExitCode), 0, page.mendoraConsole.join('\n'));
    const a = withoutGlLine(nativeTrace), b = withoutGlLine(await traceOf(page));
    for (let i = 0; i < Math.max(a.length, b.length); i++)
      assert.equal(b[i], a[i], `trace line ${i + 2} differs (native, then browser)`);
    const shots = (readFileSync(script, 'utf8').match(/^screenshot\s+(\S+)/gm) || []).map((l) => l.split(/\s+/)[1]);
    assert.ok(shots.length > 0, `${name} takes no screenshot`);
    for (const shot of shots) {
      const db = psnr(readPng(path.join(dir, shot)), decodePng(await fileOf(page, '/' + shot)));
      console.log(`${shot}: ${db.toFixed(1)} dB`);
      assert.ok(db >= MIN_PSNR_DB, `${shot}: ${db.toFixed(1)} dB, below ${MIN_PSNR_DB}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
