// The ways back and out: Esc from the map to the welcome screen and in again, and each way of ending the
// game, after which the page offers a new game that starts on the welcome screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Session, PINK } from './harness.mjs';

test('Esc from the map goes back one screen at a time, and in again the board is as it was', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.toMap();
  await game.waitBoard(0, true);
  await game.press('Escape');
  await game.waitScreen('briefing');
  await game.press('Escape');
  await game.waitScreen('welcome');
  await game.waitTitle('13');   // the Enter pressed on it
  await game.toMap();
  await game.waitBoard(0, true);
}));

const WAYS_OUT = {
  escape: async (game) => game.press('Escape'),
  exit_click: async (game) => {
    await game.moveTo(320, 415);
    await game.poll(async () => JSON.stringify(await game.pixel(20, 371)) === JSON.stringify(PINK),
                    'the Exit panel lit under the pointer');
    await game.clickAt(320, 415);
  },
  after_briefing: async (game) => {
    await game.press('Enter');
    await game.waitScreen('briefing');
    await game.press('Escape');
    await game.waitScreen('welcome');
    await game.press('Escape');
  },
};

for (const [name, wayOut] of Object.entries(WAYS_OUT)) {
  test(`${name} ends the game, and New game starts one afresh`, () => Session.with({}, async (game) => {
    await game.waitReady();
    await game.waitScreen('welcome');
    await wayOut(game);
    await game.waitEnded();
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'ormel-new-game',
                 'the New game button has the keyboard focus once the game has ended');
    await game.newGame();
    await game.waitScreen('welcome');
    assert.equal(await game.page.locator('#ormel-ended').isVisible(), false, 'the end panel is gone in the new game');
    await game.press('KeyX');
    await game.waitTitle('88');
  }));
}
