// Clicks on the panels, the map and the finale, each a press and a release, at one, one and a half and two
// device pixels to the CSS pixel: they land at the design's points whatever the density (at one and a half
// the window is the design enlarged to 960 x 720 layout pixels, one device pixel each).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Session } from './harness.mjs';

const textSum = async (game) => (await game.region([12, 12, 616, 240])).sum;

for (const scale of [1, 1.5, 2]) {
  test(`the briefing's panels, Clear, the map and the finale by click (scale ${scale})`, () => Session.with({ scale }, async (game) => {
    await game.waitReady();
    assert.deepEqual(await game.canvasSize(), { width: 640 * scale, height: 480 * scale, cssWidth: 640, cssHeight: 480 },
                     'the canvas is 640 x 480 CSS pixels, its backing store at device pixels');
    await game.waitScreen('welcome');
    await game.press('Enter');
    await game.waitScreen('briefing');

    const before = await textSum(game);
    await game.clickAt(320, 365);   // Tell me more
    await game.poll(async () => (await textSum(game)) !== before, "the robot's next tip after a click on Tell me more");
    await game.clickAt(320, 293);   // Continue
    await game.waitBoard(0, true);
    await game.clickAt(550, 400);   // the board, on a locked square: the cursor square opens
    await game.waitScreen('riddle');
    await game.press('KeyA');
    await game.waitBoard(1);

    await game.press('Escape');
    await game.waitScreen('briefing');
    await game.clickAt(320, 437);   // Close
    await game.waitScreen('welcome');
    await game.clickAt(320, 298);   // Clear, offered now that the player has been in
    await game.press('Enter');
    await game.waitScreen('briefing');
    await game.clickAt(320, 293);
    await game.waitBoard(0, true);
  }));
}

test('a click on the finale ends the game', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.toMap();
  await game.waitBoard(0, true);
  await game.solveAll();
  await game.press('Space');
  await game.waitScreen('finale');
  await game.clickAt(320, 240);
  await game.waitEnded();
}));

test("a double-click on the briefing's Close leaves the game running on the welcome screen", () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await game.press('Enter');
  await game.waitScreen('briefing');
  await game.clickAt(20, 416, { count: 2 });
  await game.waitScreen('welcome');
  // A key after the clicks, its code in the title: the second click was handled, and did not end the game.
  await game.press('KeyX');
  await game.waitTitle('88');
  assert.equal((await game.state()).state, 'running', 'the game still runs after the double-click');
}));
