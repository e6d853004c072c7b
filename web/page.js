// The page around the game: loading bar, letterboxing, touch rules, sound,
// the data folder on IndexedDB, the web host, offline files.
//
// Address options (for tests and tools; a player's page has none):
//   script=URL   run that input script (fetched from the same server)
//   seed=N       the program's --seed
//   trace=1      write the trace (FS /run/trace.txt) even without a script
//   window=WxH   a fixed frame size in CSS pixels instead of the letterbox
//   host=off     no web host: the game runs as on a desktop without one
//   sw=off       no service worker
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const percent = document.getElementById('percent');
  const loading = document.getElementById('loading');
  const DATA = '/data';

  // ---- Letterbox: the largest 2:3 portrait box the viewport holds.
  function box() {
    const fixed = /^(\d+)x(\d+)$/.exec(params.get('window') || '');
    if (fixed) return { width: +fixed[1], height: +fixed[2] };
    const vw = window.innerWidth, vh = window.innerHeight;
    let width = vw, height = Math.round(vw * 1.5);
    if (height > vh) { height = vh; width = Math.round(vh / 1.5); }
    return { width, height };
  }
  function fit() {
    const b = box();
    const style = document.documentElement.style;
    style.setProperty('--width', b.width + 'px');
    style.setProperty('--height', b.height + 'px');
    style.setProperty('--left', Math.max(0, Math.floor((window.innerWidth - b.width) / 2)) + 'px');
    style.setProperty('--top', Math.max(0, Math.floor((window.innerHeight - b.height) / 2)) + 'px');
  }
  fit();
  // SDL listens to the same event (registered after this one): it reads the
  // new CSS size and draws at the device's pixel ratio from the next frame.
  window.addEventListener('resize', fit);
  // Some phones report the turned size only after their orientation event,
  // with the resize before it still measuring the old shape: measure again
  // a frame later and hand the game the size through the same event.
  const turned = () => requestAnimationFrame(() => window.dispatchEvent(new Event('resize')));
  if (screen.orientation && screen.orientation.addEventListener) screen.orientation.addEventListener('change', turned);
  else window.addEventListener('orientationchange', turned);

  // ---- The page is the game: no menus, selection, scrolling or zoom.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---- Sound may only start after a touch: resume whatever SDL opened.
  function unlockSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    document.addEventListener(type, unlockSound, { capture: true });

  function problem(text) {
    loading.style.display = 'flex';
    document.getElementById('bar').style.display = 'none';
    percent.style.display = 'none';
    document.getElementById('problem').style.display = 'block';
    document.getElementById('problem-text').textContent = text;
  }
  window.addEventListener('error', (e) => {
    if (/SharedArrayBuffer/.test(String(e.message)))
      problem('This copy of the game needs its web server to send two headers: ' +
              'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp ' +
              '(without them: SharedArrayBuffer is not defined). The ordinary build needs neither.');
  });

  // ---- The data folder on IndexedDB. Loaded before main; written back
  // after every change the game reports, and when the page is hidden.
  let syncing = false, again = false;
  function syncData() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('mendora: saving to IndexedDB failed:', err);
      if (again) { again = false; syncData(); }
      // Once the game has ended, its last changes are saved.
      else if (Module.mendoraExitCode !== undefined) Module.mendoraSaved = !err;
    });
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') syncData(); });
  window.addEventListener('pagehide', syncData);
  function askPersistence() {
    if (!navigator.storage || !navigator.storage.persist) return;
    try {
      if (localStorage.getItem('mendora.persistAsked')) return;
      localStorage.setItem('mendora.persistAsked', '1');
    } catch (e) { /* no localStorage: ask anyway, once per page */ }
    navigator.storage.persist().catch(() => {});
  }

  // ---- The web host: what a phone's host does, done by the browser.
  let config = {};
  const https = (url) => typeof url === 'string' && /^https:\/\/[^\s]+$/i.test(url);
  function openHttps(url) { if (https(url)) window.open(url, '_blank', 'noopener'); }
  const photoFile = (name) => (name.startsWith('/') ? name : DATA + '/' + name);
  // The photo, saved in the data folder, goes to the family: the system's
  // share sheet where the browser has one for files, else a download.
  function offerPhoto(photo) {
    let bytes;
    try { bytes = FS.readFile(photoFile(photo)); } catch (e) { console.error('mendora: no photo', photo); return; }
    const name = photo.split('/').pop() || 'mendora.png';
    const blob = new Blob([bytes], { type: 'image/png' });
    const file = typeof File === 'function' ? new File([blob], name, { type: 'image/png' }) : null;
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file] }).catch(() => {});
      return;
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  // A draft to the parents' address of the configuration; nothing without one.
  function mailDraft() {
    const to = String(config.parentsMail || '');
    if (/^[^\s@:?&/]+@[^\s@:?&/]+$/.test(to)) window.location.href = 'mailto:' + to;
  }
  const host = {
    share: () => openHttps(config.shareUrl),
    comment: () => openHttps(config.rateUrl),
    More: () => openHttps(config.moreUrl),
    showParentsMail: () => mailDraft(),
    // Reached only through the grown-ups' gate (the photo screen's mail, the
    // parents' album): the share sheet, where a grown-up picks the mail, or
    // else a download to attach.
    sendEmail: (name) => offerPhoto(name),
    // The photo screen saves every photo to the gallery without a gate: here
    // the gallery is the data folder, which the parents' album shows, so the
    // photo is only written back to IndexedDB. The share sheet or a download
    // would take the child out of the game.
    flushCameraEnviroment: () => syncData(),
    getCaptureImgPath: () => {
      const d = new Date(), two = (n) => String(n).padStart(2, '0');
      const stamp = 'photo-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
        two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
      let name = stamp + '.png';
      for (let n = 2; FS.analyzePath(photoFile(name)).exists; ++n) name = stamp + '-' + n + '.png';
      return name;
    },
    canPlayVideo: () => false,
    isrequestEmail: () => true,
    // No ads on the web: every ad call answers "none" and shows nothing.
    showBannerAD: () => {}, hideBannerAD: () => {}, showPAUSEAdBegin: () => {}, isNativeWithPop: () => false,
    ExitAD: () => {}, hideOptAD: () => {}, canShowOptAD: () => false, showOptAD: () => {},
    playRewardVideo: () => {}, isNativeLoaded: () => false, showNativeAd: () => {},
    showNativeAdForLoading: () => {}, hideNativeAd: () => {}, isDevAdSwitch: () => false, devAdClick: () => {},
    showOnLoadAds: () => {},
  };

  // ---- The program.
  const args = ['--assets', '/assets', '--data', DATA];
  const b = box();
  args.push('--window', b.width + 'x' + b.height);
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  const script = params.get('script');
  if (script) args.push('--script', '/run/script.mendora');
  if (script || params.get('trace')) args.push('--trace', '/run/trace.txt');

  window.Module = {
    canvas,
    arguments: args,
    mendoraHost: params.get('host') === 'off' ? null : host,
    mendoraDataChanged: syncData,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && +m[2] > 0) {
        const p = Math.min(100, Math.floor((100 * +m[1]) / +m[2]));
        fill.style.width = p + '%';
        percent.textContent = p + '%';
      }
    },
    preRun: [() => {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      FS.mkdir('/run');
      Module.addRunDependency('mendora-data');
      FS.syncfs(true, (err) => {
        if (err) console.error('mendora: reading the saved game failed (starting fresh):', err);
        // Tools may lay out a data folder before the game starts.
        if (typeof window.mendoraBeforeStart === 'function') window.mendoraBeforeStart(FS, DATA);
        Module.removeRunDependency('mendora-data');
      });
      Module.addRunDependency('mendora-config');
      fetch('config.json').then((r) => (r.ok ? r.json() : {})).catch(() => ({}))
        .then((c) => { config = c || {}; Module.removeRunDependency('mendora-config'); });
      if (script) {
        Module.addRunDependency('mendora-script');
        fetch(script).then((r) => {
          if (!r.ok) throw new Error(script + ': HTTP ' + r.status);
          return r.text();
        }).then((text) => {
          FS.writeFile('/run/script.mendora', text);
          Module.removeRunDependency('mendora-script');
        }).catch((e) => problem('cannot load the script ' + e.message));
      }
    }],
    onRuntimeInitialized: () => {
      loading.style.display = 'none';
      askPersistence();
    },
    onMendoraExit: (code) => {
      Module.mendoraExitCode = code;
      syncData();
    },
  };

  if ('serviceWorker' in navigator && params.get('sw') !== 'off' && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('mendora: no offline copy:', e));
})();
