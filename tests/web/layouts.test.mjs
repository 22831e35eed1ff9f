// Keys by their place: on a Russian layout the riddle's answer is the key at the letter's place on a US
// keyboard (code KeyA, key "ф"); on a French one, the key printed with the letter (code KeyQ, key "a").
import { test } from 'node:test';
import { Session } from './harness.mjs';

const LAYOUTS = {
  // The A key of a Russian keyboard, as Chromium reports it under `setxkbmap ru`.
  russian: { right: ['KeyA', { key: 'ф', keyCode: 65 }], wrong: ['KeyB', { key: 'и', keyCode: 66 }] },
  // AZERTY: the key at US Q types a; the key at US A types q.
  french: { right: ['KeyQ', { key: 'a', keyCode: 65 }], wrong: ['KeyA', { key: 'q', keyCode: 81 }] },
};

for (const [name, { right, wrong }] of Object.entries(LAYOUTS)) {
  test(`the first riddle on a ${name} layout: a wrong key leaves it unsolved, the right one solves it`, () => Session.with({}, async (game) => {
    await game.waitReady();
    await game.waitScreen('welcome');
    await game.toMap();
    await game.waitBoard(0, true);
    await game.openRiddle();
    await game.press(wrong[0], { as: wrong[1] });
    await game.waitBoard(0, true);
    await game.openRiddle();
    await game.press(right[0], { as: right[1] });
    await game.waitBoard(1);
  }));
}
