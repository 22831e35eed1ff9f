// Keys typed ahead of the screens act in order, each on the screen it reaches; a key held down acts once,
// its automatic repeats (repeat: true) are not new presses; modifier keys alone do nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Session, ANSWERS, codeOf, screenOf, SIGNATURE } from './harness.mjs';

test('a burst down to a riddle and back up lands on the welcome screen, still running', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  for (const code of ['Enter', 'Enter', 'Space', 'Escape', 'Escape', 'Escape']) await game.press(code);
  await game.waitScreen('welcome');
  await game.press('KeyX');
  await game.waitTitle('88');
}));

test('the whole board typed as one string from a fresh map', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.toMap();
  await game.waitBoard(0, true);
  // Open a square (any key but Esc does) and answer it; the answer to the eleventh opens the twelfth.
  await game.type(ANSWERS.slice(0, 11).map((answer) => 'x' + answer).join('') + ANSWERS[11]);
  await game.waitBoard(12);
}));

// The screens seen while fn runs and for a while after, the changes only; a screen counts when two
// readings in a row show it (one reading may catch a frame half drawn).
async function screensWhile(game, fn, after = 600) {
  const seen = [];
  let last = null, done = false, stop = 0;
  const acting = fn().finally(() => { done = true; stop = Date.now() + after; });
  while (!done || Date.now() < stop) {
    const now = screenOf(await game.colours(SIGNATURE));
    if (now && now === last && seen[seen.length - 1] !== now) seen.push(now);
    last = now;
  }
  await acting;
  return seen;
}

test('Space held on the map opens the riddle once', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.toMap();
  await game.waitBoard(0, true);
  const seen = await screensWhile(game, () => game.hold('Space', 30));
  assert.deepEqual(seen, seen[0] === 'map' ? ['map', 'riddle'] : ['riddle'],
                   `the screens while Space was held on the map, and after: ${seen}`);
  await game.waitScreen('riddle');
}));

test("the answer held on a riddle solves it once and stays on the map", () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.toMap();
  await game.openRiddle();
  const seen = await screensWhile(game, () => game.hold(codeOf(ANSWERS[0]), 30));
  assert.deepEqual(seen, seen[0] === 'riddle' ? ['riddle', 'map'] : ['map'],
                   `the screens while the answer was held on the riddle, and after: ${seen}`);
  await game.waitBoard(1);
}));

test('T held on the briefing turns the tips, on the one screen', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.press('Enter');
  await game.waitScreen('briefing');
  const before = (await game.region([12, 12, 616, 240])).sum;
  const seen = await screensWhile(game, () => game.hold('KeyT', 10));
  assert.deepEqual(seen, ['briefing'], `the screens while T was held: ${seen}`);
  assert.notEqual((await game.region([12, 12, 616, 240])).sum, before, 'no tip turned while T was held');
}));

test('modifier keys alone neither answer nor close a riddle; Shift+A answers it', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.toMap();
  await game.openRiddle();
  for (const code of ['ShiftLeft', 'ControlLeft', 'AltLeft', 'CapsLock', 'MetaLeft']) {
    await game.press(code);
  }
  // A key after them, answered: had a modifier closed the riddle, the map would show now.
  await game.press(codeOf(ANSWERS[0]), { holding: ['ShiftLeft'] });
  await game.waitBoard(1);
}));

test('on the map, keys with Alt held are left to the browser and open nothing', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.toMap();
  await game.waitBoard(0, true);
  await game.press('KeyX', { holding: ['AltLeft'] });
  await game.press('Space');   // the next key opens the riddle: the one before was handled, and did nothing
  await game.waitScreen('riddle');
  await game.press('Escape');
  await game.waitBoard(0, true);
}));
