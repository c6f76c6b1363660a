// The web build played in a real browser, as a player on a phone would: headless Chromium
// (the distribution's), a 390×844 phone held in landscape with touch, every menu step a tap
// where the game draws the widget. Consent, the main menu, level 1 of the first environment
// started by taps, two thumbs at once on the stick and the look area, the level won by the
// autopilot (switched on through the page's console), the result screen, a screenshot of the
// level with drawn pixels, the save after a reload, a damaged save recovered, and a level
// whose objectives lie round walls won by the autopilot.
//
//   node tests/web/browser-test.mjs BUILD_DIR [--figures FILE]
// BUILD_DIR holds outpost.html; NODE_PATH must reach playwright-core. Prints one line a step
// and "N passed, N failed" at the end; exit status 1 when a step failed. --figures writes the
// load times and the frame rate of the level as JSON, and keeps the level's screenshot
// beside it (level.png).
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import zlib, { brotliCompressSync, gzipSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = process.argv[2];
const figuresAt = process.argv.indexOf('--figures');
const figuresFile = figuresAt > 0 ? process.argv[figuresAt + 1] : '';
if (!buildDir) {
  console.error('usage: node tests/web/browser-test.mjs BUILD_DIR [--figures FILE]');
  process.exit(2);
}

let passed = 0, failed = 0;
const figures = {};
function check(ok, what, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's own server, as ./outpost --web runs it.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [join(here, '../../tools/web-serve.mjs'), buildDir, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.once('data', (d) => resolve({ server, url: String(d).trim() }));
    server.once('error', reject);
  });
}

// A console line through the page; what it printed.
const command = (page, line) => page.evaluate((l) => window.outpostCommand(l), line);
async function reading(page, form) {
  const out = await command(page, 'get ' + form);
  const at = out.indexOf(' = ');
  if (at < 0) return undefined;
  try { return JSON.parse(out.slice(at + 3).trim()); } catch { return out.slice(at + 3).trim(); }
}
// Waits until fn() is true, checking every 100 ms; false after `seconds`.
async function until(fn, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await fn()) return true;
    await sleep(100);
  }
  return false;
}
// A finger on the widget: a tap at the centre of where it is drawn, once it is shown.
async function tap(page, path, seconds = 10) {
  let rect;
  const shown = await until(async () => {
    if ((await reading(page, `active ${path}`)) !== true) return false;
    if ((await reading(page, `interactable ${path}`)) === false) return false;
    rect = await reading(page, `window rect ${path}`);
    return Array.isArray(rect) && rect[2] > 0 && rect[3] > 0;
  }, seconds);
  if (!shown) throw new Error(`${path} is not shown`);
  await page.touchscreen.tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
  await sleep(250);  // a few frames: the press lands in the game's next input step
}
const scene = (page) => reading(page, 'scene');

// Counts the distinct colours and the share of pixels that differ from the top-left one in a
// PNG the page decodes itself.
async function pixelStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let differ = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 30) differ++;
    }
    return { colours: colours.size, differ: differ / (d.length / 4) };
  }, png.toString('base64'));
}

const { server, url } = await serve();
// A run stopped from outside (./test's timeout) takes its server with it.
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, () => { server.kill(); process.exit(1); });
const browser = await chromium.launch({
  executablePath: process.env.OUTPOST_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({
  viewport: { width: 844, height: 390 }, screen: { width: 844, height: 390 },
  deviceScaleFactor: 1, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const log = [];
page.on('console', (m) => log.push(m.text()));
page.on('pageerror', (e) => log.push('page error: ' + e.message));

// Opens the page (or reloads it) and waits for the game's first frame; the page's own clock
// says when that came.
async function open(reload = false) {
  if (reload) await page.reload(); else await page.goto(url);
  const drawn = await until(() => page.evaluate(() => window.outpostTimes.firstFrame !== undefined), 60);
  return drawn ? Math.round(await page.evaluate(() => window.outpostTimes.firstFrame)) : null;
}

// Plays on until the result screen shows: the autopilot walks and fights, and panels that
// wait for a tap get one, as a player's.
// The panels a player answers on the way (as the headless autoplay does), the low-health
// offer among them: it stops the game's time until it is answered.
const panels = ['rewardPanel/collect', 'reward2Panel/collect', 'gunPanel/take', 'performancePanel/ok',
                'rateUsPanel/rate4', 'rateUsPanel/rate', 'rateUsPanel/feedback/ok', 'lowHealthOffer/buttons/watch'];
async function playToWin(seconds) {
  let nextNote = Date.now() + 10000;
  return until(async () => {
    if (process.env.OUTPOST_WEB_TEST_VERBOSE && Date.now() > nextNote) {
      nextNote = Date.now() + 10000;
      console.log('     ' + [await command(page, 'get time'), await command(page, 'get autopilot'),
                             await command(page, 'get player')].join(' | ').replace(/\n/g, ' '));
    }
    if ((await reading(page, 'active Canvas/MissionComplete')) === true) return true;
    for (const p of panels) {
      if ((await reading(page, `active ${p}`)) === true && (await reading(page, `interactable ${p}`)) !== false) {
        try { await tap(page, p, 1); } catch {}
      }
    }
    return false;
  }, seconds);
}

try {
  // Opening: the loading bar, then the game.
  figures.first_frame_ms = await open();
  if (!check(figures.first_frame_ms !== null, 'the page loads and draws its first frame', `${figures.first_frame_ms} ms`)) {
    throw new Error('no game');
  }
  const size = await page.evaluate(() => [document.getElementById('canvas').clientWidth, document.getElementById('canvas').clientHeight]);
  check(size[0] === 844 && size[1] === 390, 'the canvas fills the landscape screen', size.join('×'));

  // Consent: the first launch asks; a tap on Yes goes on to the main menu.
  await tap(page, 'Yes', 30);
  check(await until(async () => (await scene(page)) === 'MainMenu', 30), 'consent accepted by a tap, the main menu opens');

  // The first level of the first environment, chosen by taps.
  const cashBefore = (await reading(page, 'pref currentCash'));
  for (const path of ['OnPlayGame', 'ModeSelect(0)', 'OnEnvSelection(1)', 'GetClickLevelID(1)', 'BtnPlay']) await tap(page, path, 15);
  const inLevel = await until(async () => /^Env_\d$/.test(await scene(page)) &&
                                          (await reading(page, 'player')) !== 'missing', 60);
  check(inLevel, 'a level starts from the menu by taps', String(await scene(page)));

  // Two thumbs at once, as the touch controls take them: the left one pushes the stick
  // forward while the right one drags to look right.
  // (The level's arrival holds the player for its first seconds: try again until it walks.)
  const cdp = await context.newCDPSession(page);
  let moved = 0, turned = 0;
  const gesture = async () => {
    const stick = await reading(page, 'window rect Canvas/HUD/moveStick');
    const before = await reading(page, 'player');
    const sx = stick[0] + stick[2] / 2, sy = stick[1] + stick[3] / 2, lx = 640, ly = 150;
    const fingers = (dy, dx) => [{ x: sx, y: sy - dy, id: 1 }, { x: lx + dx, y: ly, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(0, 0) });
    for (let i = 1; i <= 20; i++) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(Math.min(60, 6 * i), 4 * i) });
      await sleep(75);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const after = await reading(page, 'player');
    moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
    turned = Math.abs(after.yaw - before.yaw);
    return moved > 0.3 && turned > 2;
  };
  const walked = await until(async () => (await reading(page, 'active Canvas/HUD/moveStick')) === true &&
                                         await gesture(), 40);
  check(walked, 'two fingers at once walk with the stick and look', `moved ${moved.toFixed(2)} m, turned ${turned.toFixed(1)}°`);

  // The autopilot plays it.
  check((await command(page, 'autopilot on')).indexOf('error') < 0, "the console's autopilot on reached from the page");
  // The frame rate while the fight is on, with nothing else asking the page for anything.
  await sleep(3000);
  const frames0 = await reading(page, 'frame'), fpsStart = Date.now();
  await sleep(8000);
  figures.level_fps = Math.round(10 * ((await reading(page, 'frame')) - frames0) / ((Date.now() - fpsStart) / 1000)) / 10;
  const shot = await page.screenshot();
  if (figuresFile) writeFileSync(join(dirname(figuresFile), 'level.png'), shot);  // kept for a look
  const won = await playToWin(240);
  check(won, 'the autopilot wins the level and the result screen shows', `fps ${figures.level_fps}`);
  const straightPaths = log.filter((l) => /walk straight paths/.test(l));
  check(straightPaths.length === 0, "the level walks on its baked surface", straightPaths[0] || '');
  const stats = await pixelStats(page, shot);
  check(stats.colours > 200 && stats.differ > 0.2, 'the level is drawn',
        `${stats.colours} colours, ${(100 * stats.differ).toFixed(0)}% of pixels unlike the corner`);

  // The save: what the win paid survives a reload, and consent is not asked again.
  await until(async () => (await reading(page, 'pref currentCash')) !== cashBefore, 20);
  const cashAfter = await reading(page, 'pref currentCash');
  const progress = await reading(page, 'pref Env_1');
  // A value only the last frames wrote: the store commits it with the frame, the page copies
  // the changed file to storage straight after (a copy takes a few hundred milliseconds).
  await command(page, 'set pref webReloadMark int 42');
  const settled = await until(() => page.evaluate(() => Module._outpost_save_settled() === 1), 10);
  check(settled, 'the committed frame reaches the browser\'s storage');
  const again = await open(true);
  const backInMenu = again !== null && await until(async () => (await scene(page)) === 'MainMenu', 30);
  // A returning player's opening: no consent, so the menu is the first scene that shows.
  if (backInMenu) {
    figures.reload_first_frame_ms = again;
    figures.main_menu_ms = Math.round(await page.evaluate(() => performance.now()));
  }
  check(backInMenu, 'after a reload the game opens straight on the main menu');
  const cash = (r) => Number(String(r).replace(/^int /, ''));
  const cashReloaded = await reading(page, 'pref currentCash');
  const progressReloaded = await reading(page, 'pref Env_1');
  const mark = await reading(page, 'pref webReloadMark');
  // Each launch of the menu may add its own bonus on top; the win's pay must still be there.
  check(cash(cashAfter) > cash(cashBefore) && cash(cashReloaded) >= cash(cashAfter) &&
        progressReloaded === progress && progress !== undefined && mark === 'int 42',
        'the save survives the reload',
        `cash ${cashBefore} -> ${cashAfter} -> ${cashReloaded}, Env_1 ${progress} -> ${progressReloaded}, mark ${mark}`);

  // The device's back gesture (the browser's back) closes the mode choice, as its back button.
  await tap(page, 'OnPlayGame', 15);
  const inModes = await until(async () => (await reading(page, 'active ModeSelect(0)')) === true, 10);
  await page.goBack();
  const backOut = await until(async () => (await reading(page, 'active ModeSelect(0)')) === false, 10);
  check(inModes && backOut && (await scene(page)) === 'MainMenu', "the back gesture is the menu's back button");

  // A damaged save in the browser's storage: set aside on the next open, the last good copy
  // (made at the clean open just now) restored.
  await page.evaluate(async () => {
    const fs = Module.FS;
    fs.writeFile('/save/save.db', 'not a database '.repeat(512));
    for (const f of ['/save/save.db-wal', '/save/save.db-shm']) { try { fs.unlink(f); } catch (e) {} }
    await new Promise((done) => fs.syncfs(false, done));
  });
  const recovered = (await open(true)) !== null && await until(async () => (await scene(page)) === 'MainMenu', 30);
  const files = recovered ? await page.evaluate(() => Module.FS.readdir('/save')) : [];
  const progressRecovered = await reading(page, 'pref Env_1');
  check(recovered && files.some((f) => /^save\.db\.damaged-\d+$/.test(f)) && progressRecovered === progress,
        'a damaged save is set aside and the good copy restored', `${files.join(' ')}; Env_1 ${progressRecovered}`);

  // A level whose objectives lie round buildings (the third of the third environment: a
  // straight line from the yard ends against a wall), won by the autopilot walking the
  // levels' walkable surfaces the native build baked; no level fell back to straight paths.
  await command(page, 'set pref Env_3 int 3');
  for (const path of ['OnPlayGame', 'ModeSelect(0)', 'OnEnvSelection(3)', 'GetClickLevelID(3)', 'BtnPlay']) await tap(page, path, 15);
  const inWalled = await until(async () => (await scene(page)) === 'Env_3' && (await reading(page, 'player')) !== 'missing', 60);
  const walledStart = Date.now();
  // The autopilot hunts on its own; the planner of a headless --autoplay run gives it the
  // bomb sites and the detonation button, which the walk to reaches round the buildings.
  const wonWalled = inWalled && (await command(page, 'autopilot on')).indexOf('error') < 0 &&
                    (await command(page, 'objectives on')).indexOf('on') >= 0 && await playToWin(300);
  figures.walled_level_s = Math.round((Date.now() - walledStart) / 1000);
  const straight = log.filter((l) => /walk straight paths/.test(l));
  check(wonWalled && straight.length === 0, 'a level with its objectives round walls is won by the autopilot',
        `${figures.walled_level_s} s${straight.length ? '; ' + straight[0] : ''}`);
} catch (e) {
  check(false, 'the browser run', e.message);
} finally {
  if (failed) console.log('--- page log (last 40 lines)\n' + log.slice(-40).join('\n'));
  if (figuresFile) {
    // What a phone downloads: each file raw, and as a server would send it compressed.
    for (const f of ['outpost.html', 'outpost.js', 'outpost.wasm', 'outpost.data']) {
      const body = readFileSync(join(buildDir, f));
      const sizes = figures.download ??= { raw: 0, gzip: 0, brotli: 0 };
      sizes.raw += body.length;
      sizes.gzip += gzipSync(body, { level: 9 }).length;
      sizes.brotli += brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } }).length;
    }
    writeFileSync(figuresFile, JSON.stringify(figures) + '\n');
    console.log('figures: ' + JSON.stringify(figures));
  }
  await browser.close();
  server.kill();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
