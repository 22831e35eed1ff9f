// Compares two folders of screen pictures (tests/pictures/play_screens.py's PNGs), the Linux build's
// and another's, screen by screen: shapes pixel for pixel, writing by place and colour.
//
//   node tests/pictures/compare_folders.mjs LINUX_DIR OTHER_DIR --other NAME [--factor F] [--tolerance T] [--reach R]
//
// F is the picture factor (device pixels to the layout pixel); T how many pixels a piece of writing's
// box may move (F + 1 unless given, what two renderers of one font were measured to need); R how far
// around writing its neighbourhood reaches (three pixels a factor unless given: writing that may stand
// further off needs more, or its solid strokes count as shapes). Prints what differs and exits 1 when
// anything does, or when a screen's picture is missing from either folder.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { compare, readPng } from './compare.mjs';

// As play_screens.py's SCREENS.
const SCREENS = ['welcome', 'briefing', 'tip', 'map', 'riddle', 'solved', 'cleared', 'finale'];

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { other: { type: 'string', default: 'the other build' }, factor: { type: 'string', default: '1' },
             tolerance: { type: 'string' }, reach: { type: 'string' } },
});
if (positionals.length !== 2) {
  console.error('usage: compare_folders.mjs LINUX_DIR OTHER_DIR --other NAME [--factor F] [--tolerance T] [--reach R]');
  process.exit(2);
}
const factor = Number(values.factor);
// Writing is two renderers' work: its box may move by a device pixel a factor, and one more; its ink by a
// few steps of a channel (see tests/web/pictures.test.mjs, where these were measured).
const tolerance = values.tolerance === undefined ? factor + 1 : Number(values.tolerance);
// The reach is in whole pixels: a fractional factor (1.5) rounds it up.
const reach = values.reach === undefined ? Math.ceil(3 * factor) : Number(values.reach);
const options = { reach, tolerance, inkTolerance: 16, scale: factor, other: values.other };
let failed = false;
for (const screen of SCREENS) {
  let pictures;
  try {
    pictures = await Promise.all(positionals.map(async (folder) => readPng(await readFile(path.join(folder, `${screen}.png`)))));
  } catch (error) {
    console.log(`${screen}: no picture (${error.message})`);
    failed = true;
    continue;
  }
  const { differences } = compare(pictures[0], pictures[1], options);
  console.log(`${screen}: ${differences.length ? 'differs' : 'same'}`);
  for (const line of differences) console.log(`  ${line}`);
  failed ||= differences.length > 0;
}
process.exit(failed ? 1 : 0);
