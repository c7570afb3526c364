// The browser page in headless Chromium, as a phone player meets it: the page loads in a 540 x 960
// touch screen, shows its first frame, plays level 1 with touch events to the win screen, and after
// a reload the progress is still there. Pictures of each moment go to the artefact folder.
//
//   node page_test.mjs URL SCRIPT ARTEFACT_FOLDER
//
// URL is the page (web/serve.py prints it); SCRIPT a recording of the game's bot winning level 1
// at 540 x 960 (lotbreak --record-script). Chromium is the one named by LOTBREAK_CHROMIUM, else the
// first chromium on the PATH. Prints one line of figures, or why it failed (exit 1).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const WIDTH = 540;
const HEIGHT = 960;
const FRAME_SECONDS = 1 / 60;  // the recording's frames
const RATE_SECONDS = 5;        // how long the frame rate is measured
const SETTLE_FRAMES = 75;      // a screen that takes touches has its panels up after this many frames
const SAVE_CHECK_FRAMES = 30;  // the page looks for saves every this many frames
const LOAD_TIMEOUT = 180_000;  // milliseconds: the download, the content and the first frame
const STEP_TIMEOUT = 180_000;  // milliseconds: any one wait after that (a loaded machine is slow)
const AD_CLOSE_BUTTONS = ['CloseButton', 'AdCloseButton'];

class PageTestError extends Error {}
const fail = (message) => { throw new PageTestError(message); };

function findChromium() {
  if (process.env.LOTBREAK_CHROMIUM) return process.env.LOTBREAK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  fail('no chromium on the PATH (scripts/install-deps --web installs it; LOTBREAK_CHROMIUM names another)');
}

// The recording: `frames N`, `tap X Y`, `drag X1 Y1 X2 Y2 SECONDS`, and the screen it was made on
// (`# screen WxH`). Points are the game's pixels, origin bottom-left.
function readScript(file) {
  const text = fs.readFileSync(file, 'utf8');
  const screen = /^# screen (\d+)x(\d+)$/m.exec(text);
  const commands = [];
  text.split('\n').forEach((raw, index) => {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0) return;
    const numbers = words.slice(1).map(Number);
    const shape = { frames: 1, tap: 2, drag: 5 }[words[0]];
    if (shape === undefined || numbers.length !== shape || numbers.some((n) => !Number.isFinite(n)))
      fail(`${file}:${index + 1}: the page test plays frames, tap and drag lines only, not "${raw.trim()}"`);
    commands.push({ verb: words[0], numbers, line: index + 1 });
  });
  return { screen: screen ? [Number(screen[1]), Number(screen[2])] : [WIDTH, HEIGHT], commands };
}

async function main() {
  const [url, scriptFile, artefacts] = process.argv.slice(2);
  if (!url || !scriptFile || !artefacts) fail('usage: node page_test.mjs URL SCRIPT ARTEFACT_FOLDER');
  const script = readScript(scriptFile);
  fs.mkdirSync(artefacts, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lotbreak-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                // WebGL 2 on the software rasteriser: there is no GPU.
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--window-size=${WIDTH},${HEIGHT}`];
  // Chromium does not start as root with its sandbox; a player's browser keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           userDataDir: profile, protocolTimeout: STEP_TIMEOUT * 2 });
  try {
    await play(browser, url, script, artefacts);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function play(browser, url, script, artefacts) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  // Anything that goes wrong in the page fails the test, naming it.
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      const where = message.location()?.url;
      problems.push(`console error: ${message.text()}${where ? ` (${where})` : ''}`);
    }
  });
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
  const check = () => { if (problems.length) fail(problems.join('\n')); };
  const picture = async (name) => page.screenshot({ path: path.join(artefacts, name) });
  const dump = async () => page.evaluate(() => Module.stateDump());
  const frames = async () => page.evaluate(() => Module.frames);
  // Until `predicate` (run in the page) holds, or fail saying what was awaited.
  const waitFor = async (what, predicate, arg, timeout = STEP_TIMEOUT) => {
    try {
      await page.waitForFunction(predicate, { polling: 'raf', timeout }, arg);
    } catch (error) {
      check();
      const now = await page.evaluate(() => {
        const state = typeof Module !== 'undefined' && Module.stateDump ? Module.stateDump() : null;
        return JSON.stringify(state && { frames: Module.frames, game: state.game, touch: state.touch });
      }).catch(() => 'unknown');
      await picture('failed.png').catch(() => {});
      fail(`the page did not get to ${what} in ${timeout / 1000} s (${error.message.split('\n')[0]}); it stands at ${now}`);
    }
    check();
  };
  const waitFrames = (count) => frames().then((now) =>
    waitFor(`${count} more frames`, (until) => Module.frames >= until, now + count));
  const client = await page.createCDPSession();

  // Loading: the bar, then the first frame.
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: LOAD_TIMEOUT });
  await picture('loading.png');
  await waitFor('its first frame', () => typeof Module !== 'undefined' && Module.frames > 0, undefined, LOAD_TIMEOUT);
  const firstFrameMs = Math.round(await page.evaluate(() => Module.firstFrameAt));
  const fps = await page.evaluate((seconds) => new Promise((done) => {
    const [frames0, time0] = [Module.frames, performance.now()];
    setTimeout(() => done((Module.frames - frames0) * 1000 / (performance.now() - time0)), seconds * 1000);
  }), RATE_SECONDS);
  check();
  // Every write of the data folder the game asks for, and when the page has finished them.
  await page.evaluate(() => {
    const save = Module.saveData;
    Module.saves = { asked: 0, askedAtFrame: -1, done: 0 };
    Module.saveData = () => {
      Module.saves.asked++;
      Module.saves.askedAtFrame = Module.frames;
      save();
    };
    Module.onDataSaved = () => { Module.saves.done = Module.saves.asked; };
  });
  const fresh = await dump();
  if (!fresh || fresh.game.ActualLevelId !== 0)
    fail(`a fresh browser profile should start at level 1, the game says ${JSON.stringify(fresh?.game)}`);
  await waitFor('the start screen taking touches', () => Module.stateDump().touch.Enabled);
  await waitFrames(SETTLE_FRAMES);
  await picture('start.png');

  // Level 1 with the finger, from the recording: its points on the canvas, its frames at least as
  // many frames and as much time as the recording took, and each press made once the game takes
  // touches (as a player waits for the screen).
  const canvas = await page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  });
  // A point of a game screen of [width, height] pixels on the page.
  const onPage = (x, y, [width, height]) => ({ x: canvas.left + x * canvas.width / width,
                                               y: canvas.top + (height - y) * canvas.height / height });
  const at = (x, y) => onPage(x, y, script.screen);
  const touch = (type, point) =>
    client.send('Input.dispatchTouchEvent', { type, touchPoints: point ? [{ ...point, id: 0 }] : [] });
  // Before each press, as a player does: an ad that covers the screen is closed (the dummy
  // network's or the AdMob one's; a slow page meets more of them than the recording did, as
  // they come after a time), and the game takes touches again.
  const ready = async () => {
    for (const deadline = Date.now() + STEP_TIMEOUT; Date.now() < deadline;) {
      const [close, enabled] = await page.evaluate((names) => [
        names.map((name) => Module.objectScreenPoint(name)).find(Boolean), Module.stateDump().touch.Enabled],
        AD_CLOSE_BUTTONS);
      if (close) {
        lastTouchFrame = await frames();
        await touch('touchStart', onPage(close.x, close.y, close.screen));
        await touch('touchEnd');
        ++adsClosed;
        await waitFrames(2);
      } else if (enabled) {
        return;
      } else {
        await waitFrames(1);
      }
    }
    await waitFor('touches being taken', () => Module.stateDump().touch.Enabled);
  };
  let next = 0;  // the recording's next command
  let lastTouchFrame = 0;
  let adsClosed = 0;
  // Plays the recording on until `reached(game)` holds for the game's values, then waits for it
  // (the game may still be on its way there when the recording's last line is played).
  const playUntil = async (what, reached) => {
    for (; next < script.commands.length && !reached((await dump()).game); ++next) {
      const { verb, numbers } = script.commands[next];
      if (verb === 'frames') {
        const [count] = numbers;
        const started = Date.now();
        await waitFrames(count);
        const left = count * FRAME_SECONDS * 1000 - (Date.now() - started);
        if (left > 0) await new Promise((done) => setTimeout(done, left));
        continue;
      }
      await ready();
      if (reached((await dump()).game)) break;  // an ad closed just now may have been in the way
      lastTouchFrame = await frames();
      if (verb === 'tap') {
        await touch('touchStart', at(numbers[0], numbers[1]));
        await touch('touchEnd');
        await waitFrames(1);
      } else {
        const [x1, y1, x2, y2, seconds] = numbers;
        const steps = Math.max(1, Math.ceil(seconds / FRAME_SECONDS - 1e-9));
        await touch('touchStart', at(x1, y1));
        await waitFrames(1);
        for (let step = 1; step <= steps; ++step) {
          const t = step / steps;
          await touch('touchMove', at(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t));
          await waitFrames(1);
        }
        await touch('touchEnd');
        await waitFrames(1);
      }
      check();
    }
    const line = next < script.commands.length ? `line ${script.commands[next].line}` : 'its end';
    await waitFor(`${what} (the recording played up to ${line})`, `(${reached})(Module.stateDump().game)`);
  };
  await playUntil('the win screen', (game) => game.WinStage);
  await waitFor('the win screen taking touches', () => Module.stateDump().touch.Enabled);
  await waitFrames(SETTLE_FRAMES);
  await picture('win.png');
  // The win screen's tap, as the bot made it, takes the player on to level 2 with the level's coins.
  await playUntil('level 2', (game) => game.ActualLevelId >= 1 && !game.WinStage);

  // The progress reaches the browser's storage: the game has asked the page to write its data
  // folder to IndexedDB since the last tap, every write asked for is done, and two more of the
  // page's save checks found nothing new to write.
  await waitFor('the progress saved in the browser', ({ since, quiet }) =>
    Module.saves.askedAtFrame >= since && Module.saves.done === Module.saves.asked &&
    Module.frames >= Module.saves.askedAtFrame + quiet, { since: lastTouchFrame, quiet: 2 * SAVE_CHECK_FRAMES + 1 });
  const kept = (await dump()).game;

  await page.reload({ waitUntil: 'domcontentloaded', timeout: LOAD_TIMEOUT });
  await waitFor('its first frame after the reload', () => typeof Module !== 'undefined' && Module.frames > 0,
                undefined, LOAD_TIMEOUT);
  await waitFor('the start screen after the reload', () => Module.stateDump().touch.Enabled);
  await waitFrames(SETTLE_FRAMES);
  await picture('reloaded.png');
  const after = (await dump()).game;
  if (after.ActualLevelId !== kept.ActualLevelId || after.CoinsCount !== kept.CoinsCount)
    fail(`after the reload the game is at level ${after.ActualLevelId + 1} with ${after.CoinsCount} coins; ` +
         `it had saved level ${kept.ActualLevelId + 1} with ${kept.CoinsCount} coins`);
  check();
  console.log(`page: first frame after ${firstFrameMs} ms, ${fps.toFixed(1)} frames per second, level 1 won, ` +
              'progress kept');
  if (adsClosed) console.log(`page: ${adsClosed} ad${adsClosed > 1 ? 's' : ''} closed on the way`);
}

main().catch((error) => {
  console.error(`page test failed: ${error instanceof PageTestError ? error.message : error.stack}`);
  process.exit(1);
});
