// The game's page in headless Chromium, as a player gets it from build/web/:
// it loads, draws its first frame, is played through a level by taps, keeps
// its progress across a reload, draws what the native game draws, and says so
// in words when it cannot run. Any page error or WebGL complaint fails.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { paths } from './paths.mjs';
import { serve } from '../../web/serve.mjs';

const { chromium } = createRequire(join(paths.root, 'web/package.json'))('playwright-core');
const out = join(paths.root, 'build/web-test');  // pictures left for a person to look at

let server;
let browser;
let base;

before(async () => {
  assert.ok(existsSync(join(paths.site, 'index.html')), `no page in ${paths.site}: run scripts/web.sh --no-serve`);
  assert.ok(paths.chromium, 'no chromium on PATH (scripts/setup-web.sh installs it; FD_CHROMIUM names another)');
  mkdirSync(out, { recursive: true });
  server = await serve(paths.site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: paths.chromium,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh browser profile on the page; `problems` gathers page errors and
// WebGL complaints as they come.
async function open(query = '', { touch = false, init, context } = {}) {
  context ??= await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: touch });
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error' || /webgl|GL_INVALID|GL ERROR/i.test(text)) problems.push(`console ${m.type()}: ${text}`);
    else if (m.type() === 'warning') warnings.push(text);
  });
  if (init) await page.addInitScript(init);
  await page.goto(base + 'index.html' + query);
  return { context, page, problems, warnings };
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.fdFirstFrame || window.fdFailed, null, { timeout: 60_000 });
  const failed = await page.evaluate(() => window.fdFailed);
  assert.equal(failed, undefined, `the page gave up: ${failed}`);
  return page.evaluate(() => window.fdFirstFrame);
}

const ui = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._fd_ui_json())));

// Taps the on-screen button whose click calls `call`, where a finger would.
async function tap(page, call, how) {
  let button;
  for (let i = 0; i < 300 && !button; ++i) {
    button = (await ui(page)).buttons.find((b) => b.interactable && b.calls.some((c) => c.includes(call)));
    if (!button) await page.waitForTimeout(100);
  }
  assert.ok(button, `no button calling ${call} came on screen: ${JSON.stringify(await ui(page))}`);
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + button.x * box.width;
  const y = box.y + button.y * box.height;
  if (how === 'touch') await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  return button;
}

async function waitForState(page, wanted, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let state;
  while (Date.now() < end) {
    state = (await ui(page)).state;
    if (wanted.test(state)) return state;
    await page.waitForTimeout(200);
  }
  assert.fail(`the game stayed in ${state}, never reached ${wanted}`);
}

const saveFiles = (page) =>
  page.evaluate(() => Object.fromEntries(Module.FS.readdir('/data').filter((n) => !n.startsWith('.'))
    .map((n) => [n, Module.FS.readFile('/data/' + n, { encoding: 'utf8' })])));

test('a level is played through the screens by taps, and the progress survives a reload', { timeout: 300_000 }, async () => {
  const game = await open('?seed=7', { touch: true });
  const { page, problems } = game;
  const shown = await firstFrame(page);
  console.log(`first frame: ${(shown.pageMs / 1000).toFixed(2)} s after the page opened`);

  // Frames per second over a few seconds of the menu, for the notes.
  const f0 = await page.evaluate(() => [Module.fdFrames, performance.now()]);
  await page.waitForTimeout(3000);
  const f1 = await page.evaluate(() => [Module.fdFrames, performance.now()]);
  console.log(`menu: ${((f1[0] - f0[0]) * 1000 / (f1[1] - f0[1])).toFixed(1)} fps`);

  await tap(page, 'StartGame', 'touch');
  await waitForState(page, /^GS_STARTED$/, 20_000);
  // The character runs by itself; a finger steers it a little on the way.
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.7);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.35, box.y + box.height * 0.7, { steps: 10 });
  await page.mouse.up();
  // A level ends in a win or a loss; the end screen's button (a click this
  // time) leads back to the menu.
  const r0 = await page.evaluate(() => [Module.fdFrames, performance.now()]);
  const end = await waitForState(page, /^(GS_WON|GS_GAME_OVER)$/, 180_000);
  const r1 = await page.evaluate(() => [Module.fdFrames, performance.now()]);
  console.log(`run: ${((r1[0] - r0[0]) * 1000 / (r1[1] - r0[1])).toFixed(1)} fps`);
  await tap(page, end === 'GS_WON' ? 'CollectAndContinue' : 'NoThanks', 'mouse');
  // Popups on the way (the level's rewards) close with their button, until
  // the menu's start button is back.
  for (let i = 0; ; ++i) {
    const { buttons } = await ui(page);
    if (buttons.some((b) => b.interactable && b.calls.some((c) => c.includes('StartGame')))) break;
    assert.ok(i < 200, `the menu never came back: ${JSON.stringify(buttons)}`);
    if (buttons.some((b) => b.interactable && b.calls.some((c) => c.endsWith('.Continue')))) await tap(page, '.Continue', 'mouse');
    await page.waitForTimeout(250);
  }
  const before = await saveFiles(page);
  assert.ok(before['save.json'], `no save in the data folder: ${Object.keys(before)}`);
  assert.match(before['analytics.jsonl'] ?? '', /"level_end"/, 'the level played is not in the event log');
  await page.evaluate(() => new Promise((done) => { Module.fdSaveNow(); setTimeout(done, 1500); }));
  assert.deepEqual(problems, []);

  await page.reload();
  await firstFrame(page);
  // Files come back as they were; the event log only grows (a new start adds to it).
  const back = await saveFiles(page);
  for (const [name, text] of Object.entries(before)) {
    if (name.endsWith('.jsonl')) assert.ok(back[name]?.startsWith(text), `${name} lost lines across a reload`);
    else assert.equal(back[name], text, `${name} came back different after a reload`);
  }
  assert.deepEqual(problems, []);
  await game.context.close();
});

function nativeScreenshot(file, args) {
  const data = mkdtempSync(join(tmpdir(), 'fd-shot-'));
  try {
    const command = [paths.nativeGame, ...args, '--screenshot', file, '--data-dir', data];
    const xvfb = spawnSync('sh', ['-c', 'command -v xvfb-run'], { encoding: 'utf8' }).stdout.trim();
    const [cmd, ...rest] = xvfb ? [xvfb, '-a', '-s', '-screen 0 1280x1024x24', ...command] : command;
    const r = spawnSync(cmd, rest, { encoding: 'utf8', timeout: 120_000 });
    assert.equal(r.status, 0, `the native screenshot failed:\n${r.stderr}`);
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

test('a fixed-seed picture matches the native one', { timeout: 180_000 }, async () => {
  paths.requireNative();
  const args = ['--seed', '7', '--autoplay', '--after', '6'];
  const nativeFile = join(out, 'native.png');
  nativeScreenshot(nativeFile, args);

  const { page, problems, context } = await open('?seed=7&autoplay=1&after=6&screenshot=/shot.png');
  await firstFrame(page);
  await page.waitForFunction(() => window.fdScreenshot, null, { timeout: 120_000 });
  const shot = await page.evaluate(() => window.fdScreenshot);
  assert.ok(shot.ok, `the page's screenshot failed: ${shot.error}`);
  const webPng = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/shot.png'))));
  writeFileSync(join(out, 'web.png'), webPng);

  const diff = await page.evaluate(async ({ a, b }) => {
    async function pixels(base64) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                             { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, d: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    }
    const [A, B] = [await pixels(a), await pixels(b)];
    if (A.w !== B.w || A.h !== B.h) return { size: `${A.w}x${A.h} vs ${B.w}x${B.h}` };
    let sum = 0;
    let far = 0;
    for (let i = 0; i < A.d.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(A.d[i + k] - B.d[i + k]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 48) ++far;
    }
    const n = A.w * A.h;
    return { mean: sum / (3 * n), far: far / n };
  }, { a: readFileSync(nativeFile).toString('base64'), b: webPng.toString('base64') });
  console.log(`native vs web picture: ${JSON.stringify(diff)}`);
  assert.equal(diff.size, undefined, `the pictures differ in size: ${diff.size}`);
  // Two software renderers round differently; a wrong frame, a missing shadow
  // or a shifted interface differ by far more.
  assert.ok(diff.mean < 4, `mean difference ${diff.mean.toFixed(2)} of 255`);
  assert.ok(diff.far < 0.02, `${(100 * diff.far).toFixed(2)}% of the pixels differ by more than 48`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('without WebGL 2 the page says so in words', async () => {
  const { page, problems, context } = await open('', {
    init: () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    },
  });
  await page.waitForFunction(() => window.fdFailed);
  assert.match(await page.locator('#message').innerText(), /WebGL 2/);
  assert.equal(await page.locator('#canvas').isVisible(), false);
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game was loaded anyway');
  assert.deepEqual(problems, []);
  await context.close();
});

test("a broken save in the browser's storage is kept aside and the game starts fresh", { timeout: 120_000 }, async () => {
  const { page, problems, context } = await open('?seed=5');
  await firstFrame(page);
  const broken = '{"inventory": [{"id": "coins", "count": 12';
  await page.evaluate((text) => new Promise((done) => {
    Module.FS.writeFile('/data/save.json', text);
    Module.fdSaveNow();
    setTimeout(done, 1500);
  }), broken);
  await page.reload();
  await firstFrame(page);
  await page.waitForTimeout(1500);
  const files = await saveFiles(page);
  const kept = Object.keys(files).filter((n) => /^save\.json\.corrupt-/.test(n));
  assert.equal(kept.length, 1, `no damaged copy kept: ${Object.keys(files)}`);
  assert.equal(files[kept[0]], broken);
  if (files['save.json'] !== undefined) JSON.parse(files['save.json']);  // a fresh save, whole
  assert.ok((await page.evaluate(() => Module.fdFrames)) > 10, 'the game stopped drawing');
  // The game's own warning about the damaged file is expected; nothing else.
  assert.deepEqual(problems.filter((p) => !/damaged|corrupt/i.test(p)), []);
  await context.close();
});

test('refused storage: the game plays and warns once that progress will not be kept', { timeout: 120_000 }, async () => {
  const { page, problems, warnings, context } = await open('?seed=3', {
    init: () => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
    },
  });
  await firstFrame(page);
  await page.waitForTimeout(2500);
  assert.equal(warnings.filter((w) => /progress will not be kept/.test(w)).length, 1, warnings.join('\n'));
  assert.match(await page.locator('#notice').innerText(), /progress will not be kept/);
  assert.ok((await page.evaluate(() => Module.fdFrames)) > 10, 'the game stopped drawing');
  assert.deepEqual(problems, []);
  await context.close();
});
