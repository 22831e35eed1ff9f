// The browser's pictures against the Linux build's, screen by screen: shapes exact, writing by place and colour.
//
// play_screens.py plays the Linux game ($ORMEL_LINUX_GAME) in its own Xvfb and writes a PNG of each screen;
// the same steps are played here in Chromium and each screen read from the canvas's device pixels. A missing
// Linux game fails the test. $ORMEL_PICTURE_SCALES picks the device pixel ratios (default "1 2"); with
// $ORMEL_PICTURES_KEEP set, both sets of pictures are kept (and named) even when they agree.
import { test } from 'node:test';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { Session, Failure, ANSWERS, codeOf } from './harness.mjs';
import { compare, readPng, writePng } from '../pictures/compare.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const LINUX_GAME = process.env.ORMEL_LINUX_GAME || path.resolve(here, '../../build/dark-ormel');
const PYTHON = process.env.ORMEL_PYTHON || 'python3';
const SCALES = (process.env.ORMEL_PICTURE_SCALES || '1 2').split(/\s+/).filter(Boolean).map(Number);
// As play_screens.py's SCREENS, in the order both play them.
const SCREENS = ['welcome', 'briefing', 'tip', 'map', 'riddle', 'solved', 'cleared', 'finale'];
const STILL = 400;   // milliseconds a screen's pixels stay the same before its picture is taken

// Writing is two renderers' work (Qt's FreeType glyphs, Skia's), so it is compared by the box of its
// half-inked pixels. Hinting and sub-pixel placement move an edge of that box by up to one device pixel at
// scale 1 and two at scales 1.5 and 2 (measured over every line of every screen here); one more is allowed, so
// writing moved by three pixels at scale 1, or by two layout pixels (four device pixels) at 2, is caught. The ink's darkest
// pixel differed by at most 2 in any channel; 16 keeps apart any two of the game's colours and greys.
const tolerance = (scale) => scale + 1;
const INK_TOLERANCE = 16;
const reach = (scale) => Math.ceil(3 * scale);  // whole pixels

async function linuxPictures(scale, folder) {
  try {
    await promisify(execFile)(PYTHON, [path.join(here, '..', 'pictures', 'play_screens.py'), folder, '--scale', String(scale)],
                              { env: { ...process.env, ORMEL_LINUX_GAME: LINUX_GAME }, timeout: 240000 });
  } catch (error) {
    throw new Failure(`the Linux build's pictures could not be taken (${LINUX_GAME}): ${error.stderr || error.message}`);
  }
  const pictures = {};
  for (const screen of SCREENS) pictures[screen] = readPng(await readFile(path.join(folder, `${screen}.png`)));
  return pictures;
}

// The canvas's device pixels once they have stayed the same for STILL milliseconds.
async function stillPicture(game, what) {
  const digest = () => game.page.evaluate(() => {
    const canvas = document.getElementById('ormel-canvas');
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum = (Math.imul(sum, 31) + ((d[i] << 16) | (d[i + 1] << 8) | d[i + 2])) | 0;
    return `${canvas.width}x${canvas.height}:${sum}`;
  });
  let last = null, since = 0;
  await game.poll(async () => {
    const now = await digest();
    if (now !== last) [last, since] = [now, Date.now()];
    return Date.now() - since >= STILL;
  }, `${what} to stay still for ${STILL} ms`);
  const { width, height, data } = await game.page.evaluate(() => {
    const canvas = document.getElementById('ormel-canvas');
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(d.length / 4 * 3);
    for (let p = 0, q = 0; p < d.length; p += 4, q += 3) rgb.set([d[p], d[p + 1], d[p + 2]], q);
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width, height, rgb: Buffer.from(data, 'base64') };
}

// The steps play_screens.py plays, with the same keys.
async function browserPictures(game) {
  const pictures = {};
  await game.waitReady();
  await game.waitScreen('welcome');
  pictures.welcome = await stillPicture(game, 'the welcome screen');
  await game.press('Enter');
  await game.waitScreen('briefing');
  pictures.briefing = await stillPicture(game, 'the briefing');
  const before = await game.pictureSum();
  await game.press('KeyT');
  await game.poll(async () => (await game.pictureSum()) !== before, 'the first tip');
  pictures.tip = await stillPicture(game, 'the briefing with its first tip');
  await game.press('Enter');
  await game.waitBoard(0, true);
  pictures.map = await stillPicture(game, 'the fresh map');
  await game.openRiddle();
  pictures.riddle = await stillPicture(game, 'the first riddle');
  await game.press(codeOf(ANSWERS[0]));
  await game.waitBoard(1);
  pictures.solved = await stillPicture(game, 'the map with the first riddle solved');
  for (let level = 1; level < 10; ++level) await game.solve(level);
  await game.answerLevel10(await game.openRiddle());
  await game.press(codeOf(ANSWERS[11]));
  await game.waitBoard(12);
  pictures.cleared = await stillPicture(game, 'the map with every square cleared');
  await game.press('Space');
  await game.waitScreen('finale');
  await game.expectFinaleWriting();
  pictures.finale = await stillPicture(game, 'the finale');
  return pictures;
}

for (const scale of SCALES) {
  test(`the browser's pictures are the Linux build's, screen by screen (scale ${scale})`, async () => {
    const folder = await mkdtemp(path.join(tmpdir(), `ormel-pictures-${scale}-`));
    let kept = false;
    try {
      const linux = await linuxPictures(scale, path.join(folder, 'linux'));
      let web;
      await Session.with({ scale }, async (game) => { web = await browserPictures(game); });
      const report = [];
      for (const screen of SCREENS) {
        const { differences } = compare(linux[screen], web[screen],
                                               { reach: reach(scale), tolerance: tolerance(scale), inkTolerance: INK_TOLERANCE, scale });
        if (differences.length) {
          report.push(`${screen}: ${differences.length} difference(s)`, ...differences.slice(0, 6).map((d) => `  ${d}`));
        }
        await writeFile(path.join(folder, `browser-${screen}.png`), writePng(web[screen]));
      }
      kept = report.length > 0 || Boolean(process.env.ORMEL_PICTURES_KEEP);
      if (kept) console.log(`pictures at scale ${scale} kept in ${folder}`);
      if (report.length) {
        throw new Failure(`the browser's pictures differ from the Linux build's at scale ${scale} ` +
                          `(pictures kept in ${folder}):\n${report.join('\n')}`);
      }
    } finally {
      if (!kept) await rm(folder, { recursive: true, force: true });
    }
  });
}
