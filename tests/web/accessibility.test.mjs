// What a screen reader is given on every screen, read from Chromium's accessibility tree: the game's
// element named and described as the screen, the announcements in a polite live region, and each
// picture's lines as text under its name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Session, ANSWERS, codeOf } from './harness.mjs';

const application = (nodes) => nodes.find((n) => n.role === 'application');
const status = (nodes) => nodes.find((n) => n.role === 'status' && n.live === 'polite');
const picture = (nodes, name) => nodes.find((n) => n.role === 'region' && n.name === name);

// Waits until the tree shows the screen: its description's start, its pictures (each with some text),
// and, where given, the announcement's start.
async function expectScreen(game, { description, pictures, announcement = null, text = null }) {
  return game.waitAx(`the accessibility tree to show the screen described as '${description}…'`, (nodes) => {
    const app = application(nodes);
    if (!app || app.name !== 'Dark Ormel' || !app.description.startsWith(description)) return false;
    for (const name of pictures) {
      const node = picture(nodes, name);
      if (!node || Session.textUnder(nodes, node).split('\n').length < 2) return false;
    }
    if (announcement !== null) {
      const region = status(nodes);
      if (!region || !Session.textUnder(nodes, region).startsWith(announcement)) return false;
    }
    if (text !== null && !nodes.some((n) => n.role === 'StaticText' && text.test(n.name))) return false;
    return nodes;
  });
}

test('the accessibility tree on every screen, from welcome to the finale', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  await expectScreen(game, { description: 'Welcome screen.', pictures: ['Title', "Maker's badge"] });
  await game.press('KeyA');
  await expectScreen(game, { description: 'Welcome screen.', pictures: ['Title'], announcement: 'Key code 65' });

  await game.press('Enter');
  await game.waitScreen('briefing');
  await expectScreen(game, { description: 'Briefing.', pictures: ["Robot's message"] });
  await game.press('KeyT');
  await expectScreen(game, { description: 'Briefing.', pictures: ["Robot's message"], announcement: 'Tip 1 of 11:' });

  await game.press('Enter');
  await game.waitBoard(0, true);
  await expectScreen(game, { description: 'Map.', pictures: ['Board'], announcement: '0 of 12 squares solved, 12 remain.' });

  await game.openRiddle();
  // The riddle's top line is a zodiac sign in Braille cells.
  const nodes = await expectScreen(game, { description: '', pictures: ['Riddle'], text: /^[\u2800-\u28FF]+$/ });
  assert.ok(nodes.some((n) => n.role === 'StaticText' && /^[\u2800-\u28FF]+$/.test(n.name)), 'the top line as text');
  assert.match(picture(nodes, 'Riddle').description, /sign of the zodiac/, "the riddle's rules as its picture's description");

  await game.press(codeOf(ANSWERS[0]));
  await game.waitBoard(1);
  await expectScreen(game, { description: 'Map.', pictures: ['Board'], announcement: 'Square 1 solved: "Po".' });

  for (let level = 1; level < 10; ++level) await game.solve(level);
  await game.answerLevel10(await game.openRiddle());
  await game.press(codeOf(ANSWERS[11]));
  await game.waitBoard(12);
  await game.press('Space');
  await game.waitScreen('finale');
  await expectScreen(game, { description: 'Finale:', pictures: ['Finale'], announcement: 'Well done!' });
}));

test('the same announcement twice is read twice: the live region is emptied and set again', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  const texts = [];
  await game.page.exposeFunction('ormelTestNote', (text) => texts.push(text));
  await game.page.evaluate(() => {
    const region = document.getElementById('ormel-announcement');
    new MutationObserver(() => window.ormelTestNote(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
  await game.press('KeyA');
  await game.poll(async () => texts.includes('Key code 65'), "the announcement 'Key code 65'", { seen: async () => JSON.stringify(texts) });
  const first = texts.length;
  await game.press('KeyA');
  await game.poll(async () => texts.slice(first).includes('') && texts[texts.length - 1] === 'Key code 65',
                  "the same announcement emptied and set again", { seen: async () => JSON.stringify(texts) });
}));
