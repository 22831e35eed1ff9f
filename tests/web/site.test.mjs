// The site as the browser loads it: every request to the page's own origin, each file with its type,
// the web fonts loaded with their licences beside them, and the harness's own check of foreign requests.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { Session, SITE } from './harness.mjs';

test('the page loads only from its own origin, with the right types, and its fonts', () => Session.with({}, async (game) => {
  await game.waitReady();
  await game.waitScreen('welcome');
  assert.deepEqual(game.foreign, [], 'requests to other origins');
  const paths = game.requests.map((url) => new URL(url).pathname);
  for (const file of ['/', '/shell.js', '/ormel.css', '/fonts/courier-new.woff2', '/fonts/nimbus-mono-ps.woff2',
                      '/fonts/dejavu-sans-braille.woff2']) {
    assert.ok(paths.includes(file), `the page did not ask for ${file}: ${paths.join(' ')}`);
  }
  assert.ok(paths.some((p) => p.endsWith('.wasm')), `the page did not ask for the program: ${paths.join(' ')}`);
  assert.deepEqual(game.server.served.filter(([, status]) => status !== 200), [], 'files the site lacks');

  const types = await game.page.evaluate(async () => {
    const out = {};
    for (const file of ['index.html', 'favicon-32.png']) out[file] = (await fetch(file)).headers.get('content-type');
    const wasm = [...performance.getEntriesByType('resource')].find((e) => e.name.endsWith('.wasm'));
    out.wasm = (await fetch(wasm.name)).headers.get('content-type');
    return out;
  });
  assert.equal(types.wasm, 'application/wasm');
  assert.match(types['index.html'], /^text\/html/);
  assert.equal(types['favicon-32.png'], 'image/png');

  const faces = await game.page.evaluate(() =>
    [...document.fonts].map((f) => `${f.family.replaceAll('"', '')} ${f.status}`).sort());
  assert.deepEqual(faces, ['Courier New loaded', 'DejaVu Sans loaded', 'Nimbus Mono PS loaded'], 'the web fonts');
  for (const font of ['courier-new', 'nimbus-mono-ps', 'dejavu-sans-braille']) {
    const licence = await readFile(path.join(SITE, 'fonts', `${font}.LICENSE.txt`), 'utf8');
    assert.ok(licence.length > 500, `${font}'s licence is beside it`);
  }
}));

// Canvas text does not wait for web fonts: a picture drawn before they are in would be drawn in a
// system face. The fonts come a second late, as over a slow network, and what the page's fonts
// were when the first frame was drawn is written down as it is.
test('the first picture waits for every web font', () => Session.with({
  prepare: (context) => context.route('**/fonts/*.woff2', async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await route.continue();
  }),
  beforePage: () => {
    new MutationObserver((changes, observer) => {
      const app = document.getElementById('ormel-game');
      if (!app || !app.dataset.frames) return;
      window.ormelFontsAtFirstFrame = [...document.fonts].map((f) => `${f.family.replaceAll('"', '')} ${f.status}`).sort();
      observer.disconnect();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-frames'] });
  },
}, async (game) => {
  await game.waitReady();
  const faces = await game.page.evaluate(() => window.ormelFontsAtFirstFrame);
  assert.deepEqual(faces, ['Courier New loaded', 'DejaVu Sans loaded', 'Nimbus Mono PS loaded'],
                   'the web fonts when the first picture was drawn');
}));

test('a request to another origin fails the session', async () => {
  const game = await Session.open({});
  await game.waitReady();
  await game.page.evaluate(() => { window.open('http://192.0.2.1/planted'); });
  await game.poll(async () => game.foreign.length > 0, 'the planted request to be seen');
  await assert.rejects(game.close(), /other origins/);
});
