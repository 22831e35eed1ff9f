// A whole game in the browser, at one and at two device pixels to the CSS pixel: welcome, briefing, every
// riddle, the finale, the end, and a new game on a fresh board.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Session, ANSWERS, codeOf } from './harness.mjs';

for (const scale of [1, 2]) {
  test(`a whole game from welcome to the end, then a new game (scale ${scale})`, () => Session.with({ scale }, async (game) => {
    await game.waitReady();
    assert.deepEqual(await game.canvasSize(), { width: 640 * scale, height: 480 * scale, cssWidth: 640, cssHeight: 480 },
                     'the canvas is 640 x 480 CSS pixels, its backing store at device pixels');
    await game.waitScreen('welcome');
    assert.equal(await game.page.title(), 'Dark Ormel', "the welcome screen's first title");
    await game.press('KeyX');
    await game.waitTitle('88');
    await game.press('Enter');
    await game.waitScreen('briefing');
    await game.press('Enter');
    await game.waitBoard(0, true);

    // Level 0: a wrong key, then Esc, each back to the map with nothing solved and the same riddle after.
    const first = await game.openRiddle();
    for (const code of ['KeyB', 'Escape']) {
      await game.press(code);
      await game.waitBoard(0, true);
      assert.equal(await game.openRiddle(), first, `after ${code} on level 0's riddle the map opened another riddle`);
    }
    await game.press(codeOf(ANSWERS[0]));
    await game.waitBoard(1);

    const seen = new Map([[first, 0]]);
    for (let level = 1; level < 10; ++level) {
      let riddle;
      if (level === 5) {
        // A click anywhere on the board, here on a locked square, opens the cursor square.
        await game.clickAt(550, 400);
        await game.waitScreen('riddle');
        riddle = await game.pictureSum();
      } else {
        riddle = await game.openRiddle();
      }
      assert.ok(!seen.has(riddle), `level ${level}'s riddle looks like level ${seen.get(riddle)}'s`);
      seen.set(riddle, level);
      await game.press(codeOf(ANSWERS[level]));
      await game.waitBoard(level + 1);
    }
    const level11 = await game.answerLevel10(await game.openRiddle());
    assert.ok(!seen.has(level11), "the riddle after level 10 looks like an earlier one");
    await game.press(codeOf(ANSWERS[11]));
    await game.waitBoard(12);

    await game.press('Space');
    await game.waitScreen('finale');
    await game.expectFinaleWriting();
    await game.press('Space');
    await game.waitEnded();

    await game.newGame();
    await game.waitScreen('welcome');
    await game.toMap();
    await game.waitBoard(0, true);
  }));
}
