// Plays Dark Ormel's browser build in Debian's headless Chromium, as a player would, and watches the page.
//
//   const game = await Session.open({ scale: 2 });   // own server port, own browser profile
//   await game.waitScreen('welcome');
//   await game.press('Enter');
//   ...
//   await game.close();                               // fails if the page asked any other origin
//
// Every wait polls up to a deadline, then throws naming what it awaited and what it saw.

import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.ORMEL_WEB_SITE || path.resolve(here, '../../build-web');
export const CHROMIUM = process.env.ORMEL_CHROMIUM || '/usr/bin/chromium';
export const DEADLINE = Number(process.env.ORMEL_WEB_DEADLINE || 10) * 1000;
export const STARTUP_DEADLINE = 30000;
const POLL = 30;

// --- what the game shows (as tests/xplay/xplay.py reads the Linux build) ------------------------------------

export const AQUA = [128, 255, 255];
export const PINK = [255, 128, 255];
export const WHITE = [255, 255, 255];
export const BLACK = [0, 0, 0];
export const FINALE_INKS = { blue: [0, 0, 255], green: [0, 128, 0], red: [255, 0, 0] };
export const TITLE = 'Dark Ormel';
export const PICTURE = [12, 12, 616, 456];
export const ANSWERS = ['a', 't', 'g', 'c', 'l', 'v', 'l', 's', 's', 'c', 'a', 'p'];
export const SIGNATURE = [[6, 240], [6, 6], [320, 240], [320, 258], [320, 330],
                          [634, 240], [16, 16], [624, 16], [16, 464], [624, 464]];
export const SCREENS = ['welcome', 'briefing', 'map', 'riddle', 'finale'];

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

export function screenIs(want, c) {
  if (!SCREENS.includes(want)) throw new Error(`no such screen: ${want}`);
  if (c.length !== SIGNATURE.length) return false;
  const aqua = (n) => same(c[n], AQUA);
  if (want === 'welcome') return aqua(0) && aqua(1) && aqua(2) && !aqua(3);
  if (want === 'briefing') return aqua(0) && aqua(1) && !aqua(2) && aqua(3) && aqua(4);
  if (want === 'map') return aqua(0) && aqua(1) && !aqua(2) && !aqua(3) && !aqua(4);
  const inside = want === 'riddle' ? BLACK : WHITE;
  return same(c[0], PINK) && same(c[5], PINK) && c.slice(6).every((colour) => same(colour, inside));
}

export const screenOf = (colours) => SCREENS.find((name) => screenIs(name, colours)) || null;

// The map's squares in reading order: two points inside each, away from a cleared square's writing.
export const SQUARE_POINTS = Array.from({ length: 12 }, (_, n) => [
  [12 + 154 * (n % 4) + 20, 12 + 152 * Math.floor(n / 4) + 20],
  [12 + 154 * (n % 4) + 130, 12 + 152 * Math.floor(n / 4) + 128]]);

export function squareState(first, second) {
  if (!same(first, second)) return '?';
  if (same(first, PINK)) return 'open';
  if (same(first, BLACK)) return 'locked';
  if (same(first, WHITE)) return 'cleared';
  return first.join(',');
}

export function boardIs(states, solved, fresh = false) {
  return states.length === 12 && states.every((state, n) => {
    if (n < solved) return state === 'cleared';
    if (n === solved) return state === 'open';
    return fresh ? state === 'locked' : state === 'open' || state === 'locked';
  });
}

// --- keys as a US keyboard sends them: code, key, Windows key code, text ------------------------------------

const US_KEYS = {
  Enter: ['Enter', 13, '\r'], Escape: ['Escape', 27, ''], Space: [' ', 32, ' '], Tab: ['Tab', 9, ''],
  Backspace: ['Backspace', 8, ''], ShiftLeft: ['Shift', 16, ''], ShiftRight: ['Shift', 16, ''],
  ControlLeft: ['Control', 17, ''], AltLeft: ['Alt', 18, ''], AltRight: ['AltGraph', 18, ''],
  MetaLeft: ['Meta', 91, ''], CapsLock: ['CapsLock', 20, ''], ArrowLeft: ['ArrowLeft', 37, ''],
  F1: ['F1', 112, ''], Minus: ['-', 189, '-'], Comma: [',', 188, ','], Period: ['.', 190, '.'],
};
// CDP's modifier bits, and the key that holds each.
const MODIFIER_BITS = { ShiftLeft: 8, ShiftRight: 8, ControlLeft: 2, AltLeft: 1, AltRight: 1, MetaLeft: 4 };

export function usKey(code) {
  let m;
  if ((m = /^Key([A-Z])$/.exec(code))) return { key: m[1].toLowerCase(), keyCode: m[1].charCodeAt(0), text: m[1].toLowerCase() };
  if ((m = /^Digit([0-9])$/.exec(code))) return { key: m[1], keyCode: m[1].charCodeAt(0), text: m[1] };
  const known = US_KEYS[code];
  if (!known) throw new Error(`no US key for code ${code}`);
  return { key: known[0], keyCode: known[1], text: known[2] };
}

// The code of the key that types a letter on a US keyboard: 'a' is KeyA.
export const codeOf = (letter) => (/^[a-z]$/.test(letter) ? 'Key' + letter.toUpperCase() : letter);

// --- the site's server: 127.0.0.1, a port of its own, the site's files only ---------------------------------

const MIME = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8', '.woff2': 'font/woff2', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

export async function checkSite(site = SITE) {
  for (const file of ['index.html', 'shell.js', 'ormel.css', 'fonts/courier-new.woff2']) {
    try {
      await stat(path.join(site, file));
    } catch {
      throw new Error(`the browser build's site has no ${file} in ${site}: build it (cmake --workflow --preset web)`);
    }
  }
}

export async function startServer(site = SITE) {
  await checkSite(site);
  const served = [];
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const relative = path.normalize(decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    const file = path.join(site, relative);
    const type = MIME[path.extname(file)];
    if (!file.startsWith(site + path.sep) || !type) {
      served.push([url.pathname, 404]);
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      served.push([url.pathname, 200]);
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(body);
    } catch {
      served.push([url.pathname, 404]);
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { origin, served, close: () => new Promise((resolve) => server.close(resolve)) };
}

// --- a session: a server, a browser with a profile of its own, and the page ---------------------------------

export const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-default-apps',
  '--disable-features=Translate,OptimizationHints,MediaRouter'];

export class Failure extends Error {}

export class Session {
  // beforePage: a function run in the page before any of its own scripts (Playwright's init script);
  // prepare: an async function given the browser's context before the page is asked for.
  static async open({ scale = 1, site = SITE, beforePage = null, prepare = null } = {}) {
    const session = new Session();
    session.scale = scale;
    session.server = await startServer(site);
    session.profile = await mkdtemp(path.join(tmpdir(), 'ormel-web-profile-'));
    try {
      session.context = await chromium.launchPersistentContext(session.profile, {
        executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS,
        viewport: { width: 800, height: 640 }, deviceScaleFactor: scale,
      });
      session.requests = [];
      session.foreign = [];
      session.errors = [];
      session.context.on('request', (request) => session.note(request.url()));
      // Nothing leaves the machine, and each request elsewhere is a failure at close.
      await session.context.route('**/*', (route) => {
        if (new URL(route.request().url()).origin === session.server.origin) return route.continue();
        return route.abort('blockedbyclient');
      });
      session.page = session.context.pages()[0] || await session.context.newPage();
      session.page.on('pageerror', (error) => session.errors.push(String(error)));
      session.page.on('console', (message) => {
        if (message.type() === 'error') session.errors.push(message.text());
      });
      session.cdp = await session.context.newCDPSession(session.page);
      session.held = 0;
      if (beforePage) await session.context.addInitScript(beforePage);
      if (prepare) await prepare(session.context);
      await session.page.goto(session.server.origin + '/');
      return session;
    } catch (error) {
      await session.close(false);
      throw error;
    }
  }

  note(url) {
    this.requests.push(url);
    if (!url.startsWith('data:') && !url.startsWith('blob:') && new URL(url).origin !== this.server.origin) {
      this.foreign.push(url);
    }
  }

  async close(check = true) {
    if (this.context) await this.context.close().catch(() => {});
    if (this.server) await this.server.close();
    if (this.profile) await rm(this.profile, { recursive: true, force: true });
    if (check && this.foreign.length) {
      throw new Failure(`the page asked other origins than ${this.server.origin}: ${this.foreign.join(', ')}`);
    }
  }

  // Runs fn with a fresh session, closing it (and checking its requests) whatever happens.
  static async with(options, fn) {
    const session = await Session.open(options);
    let failed = true;
    try {
      await fn(session);
      failed = false;
    } finally {
      await session.close(!failed);
    }
  }

  fail(message) { throw new Failure(message); }

  async state() {
    return this.page.evaluate(() => {
      const app = document.getElementById('ormel-game');
      return { state: app.dataset.state, frames: Number(app.dataset.frames || 0),
               failed: document.getElementById('ormel-failed').textContent };
    });
  }

  async poll(condition, what, { deadline = DEADLINE, seen = null } = {}) {
    const end = Date.now() + deadline;
    for (;;) {
      const result = await condition();
      if (result) return result;
      const { state, failed } = await this.state();
      if (state === 'failed') this.fail(`the game stopped while awaiting ${what}: ${failed}; ${this.errors.join(' | ')}`);
      if (Date.now() > end) {
        const saw = seen ? await seen() : '';
        this.fail(`timed out after ${deadline} ms awaiting ${what}; saw: ${saw}; page errors: ${this.errors.join(' | ')}`);
      }
      await new Promise((resolve) => setTimeout(resolve, POLL));
    }
  }

  // Fonts in, the runtime started and a first frame drawn.
  async waitReady() {
    await this.poll(async () => {
      const { state, frames } = await this.state();
      return state === 'running' && frames > 0;
    }, 'the game to start and draw its first frame', { deadline: STARTUP_DEADLINE, seen: async () => JSON.stringify(await this.state()) });
  }

  // The colours at design points (640 x 480), read from the canvas's device pixels.
  async colours(points) {
    return this.page.evaluate((points) => {
      const canvas = document.getElementById('ormel-canvas');
      const context = canvas.getContext('2d');
      const ratio = canvas.width / 640;
      return points.map(([x, y]) => {
        const d = context.getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data;
        return [d[0], d[1], d[2]];
      });
    }, points);
  }

  async pixel(x, y) { return (await this.colours([[x, y]]))[0]; }

  // A design region's pixels: their count of a colour and a checksum.
  async region([x, y, width, height], colour = WHITE) {
    return this.page.evaluate(([x, y, width, height, colour]) => {
      const canvas = document.getElementById('ormel-canvas');
      const ratio = canvas.width / 640;
      const d = canvas.getContext('2d').getImageData(Math.floor(x * ratio), Math.floor(y * ratio),
                                                     Math.floor(width * ratio), Math.floor(height * ratio)).data;
      let count = 0, sum = 0;
      for (let i = 0; i < d.length; i += 4) {
        if (d[i] === colour[0] && d[i + 1] === colour[1] && d[i + 2] === colour[2]) ++count;
        sum = (sum * 31 + d[i] * 65536 + d[i + 1] * 256 + d[i + 2]) >>> 0;
      }
      return { count, sum };
    }, [x, y, width, height, colour]);
  }

  async canvasSize() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById('ormel-canvas');
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height };
    });
  }

  async showing(screen) {
    if (!screenIs(screen, await this.colours(SIGNATURE))) return false;
    return screen === 'welcome' || (await this.page.title()) === TITLE;
  }

  async glance() {
    const colours = await this.colours(SIGNATURE);
    return `${screenOf(colours) || 'no known screen'} titled '${await this.page.title()}': ${JSON.stringify(colours)}`;
  }

  async waitScreen(screen, options = {}) {
    await this.poll(() => this.showing(screen), `the ${screen} screen`, { ...options, seen: () => this.glance() });
  }

  async waitTitle(title) {
    await this.poll(async () => (await this.page.title()) === title, `the title '${title}'`,
                    { seen: () => this.page.title() });
  }

  async squares() {
    const colours = await this.colours(SQUARE_POINTS.flat());
    return SQUARE_POINTS.map((_, n) => squareState(colours[2 * n], colours[2 * n + 1]));
  }

  async waitBoard(solved, fresh = false) {
    await this.poll(async () => (await this.showing('map')) && boardIs(await this.squares(), solved, fresh),
                    `the map with ${solved} square(s) solved${fresh ? ', on a fresh board' : ''}`,
                    { seen: async () => (await this.squares()).join(' ') });
  }

  async pictureSum() { return (await this.region(PICTURE)).sum; }

  // --- the player's hands: real key events through the DevTools protocol -----------------------------------

  // One half of a key press. `as` gives what another layout puts on that key: { key, keyCode, text }.
  async keyEvent(code, down, { as = null, autoRepeat = false } = {}) {
    const us = usKey(code);
    // Shift gives a US key's capital, as a real keyboard's key value shows it.
    const shifted = this.held & 8 && /^[a-z]$/.test(us.key) ? us.key.toUpperCase() : us.key;
    const key = as?.key ?? shifted;
    const keyCode = as?.keyCode ?? us.keyCode;
    const text = as ? (as.text ?? as.key) : us.text;
    const bit = MODIFIER_BITS[code] || 0;
    if (down) this.held |= bit;
    const event = {
      type: down ? (text ? 'keyDown' : 'rawKeyDown') : 'keyUp',
      code, key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
      modifiers: this.held, autoRepeat, location: code.endsWith('Right') ? 2 : code.endsWith('Left') && bit ? 1 : 0,
    };
    if (down && text) {
      event.text = this.held & 8 ? text.toUpperCase() : text;
      event.unmodifiedText = text;
    }
    if (!down) this.held &= ~bit;
    await this.cdp.send('Input.dispatchKeyEvent', event);
  }

  // A key pressed and released, with modifier keys pressed before it and released after, each its own key.
  async press(code, { holding = [], as = null } = {}) {
    for (const modifier of holding) await this.keyEvent(modifier, true);
    await this.keyEvent(code, true, { as });
    await this.keyEvent(code, false, { as });
    for (const modifier of [...holding].reverse()) await this.keyEvent(modifier, false);
  }

  async type(letters) { for (const letter of letters) await this.press(codeOf(letter)); }

  // A key held: its press, `repeats` automatic repeats, then its release.
  async hold(code, repeats, pace = 33) {
    await this.keyEvent(code, true);
    for (let n = 0; n < repeats; ++n) {
      await new Promise((resolve) => setTimeout(resolve, pace));
      await this.keyEvent(code, true, { autoRepeat: true });
    }
    await this.keyEvent(code, false);
  }

  // A design point as page coordinates (CSS pixels).
  async at(x, y) {
    const box = await this.page.locator('#ormel-canvas').boundingBox();
    if (!box) this.fail('the canvas has no box on the page');
    return [box.x + x * box.width / 640, box.y + y * box.height / 480];
  }

  async moveTo(x, y) { const [px, py] = await this.at(x, y); await this.page.mouse.move(px, py); }

  // A click: the pointer moved there, the button pressed and released.
  async clickAt(x, y, { count = 1 } = {}) {
    const [px, py] = await this.at(x, y);
    await this.page.mouse.move(px, py);
    for (let n = 1; n <= count; ++n) {
      await this.page.mouse.down({ clickCount: n });
      await this.page.mouse.up({ clickCount: n });
    }
  }

  // --- the way through the game -----------------------------------------------------------------------------

  async toMap() {
    await this.press('Enter');
    await this.waitScreen('briefing');
    await this.press('Enter');
    await this.waitScreen('map');
  }

  async openRiddle(code = 'Space') {
    await this.press(code);
    await this.waitScreen('riddle');
    const { count, sum } = await this.region(PICTURE, WHITE);
    if (count <= 100) this.fail(`the riddle's picture has no white writing (${count} white pixels)`);
    return sum;
  }

  async solve(level) {
    const riddle = await this.openRiddle();
    await this.press(codeOf(ANSWERS[level]));
    await this.waitBoard(level + 1);
    return riddle;
  }

  async answerLevel10(level10) {
    await this.press(codeOf(ANSWERS[10]));
    return this.poll(async () => (await this.showing('riddle')) && (await this.pictureSum()) !== level10,
                     "level 11's riddle to replace level 10's, with no key pressed", { seen: () => this.glance() });
  }

  async solveAll() {
    for (let level = 0; level < 10; ++level) await this.solve(level);
    await this.answerLevel10(await this.openRiddle());
    await this.press(codeOf(ANSWERS[11]));
    await this.waitBoard(12);
  }

  async expectFinaleWriting() {
    for (const [name, colour] of Object.entries(FINALE_INKS)) {
      const { count } = await this.region(PICTURE, colour);
      if (count <= 100) this.fail(`the finale has no writing in ${name} (${count} pixels)`);
    }
  }

  // The page's panel for a game that has ended, shown and offering a new game.
  async waitEnded() {
    await this.poll(async () => {
      const { state } = await this.state();
      return state === 'ended' && await this.page.locator('#ormel-ended').isVisible();
    }, 'the game to end and the page to offer a new game', { seen: async () => JSON.stringify(await this.state()) });
  }

  async newGame() {
    await this.page.getByRole('button', { name: 'New game' }).click();
    await this.waitReady();
  }

  // --- what a screen reader is given: Chromium's accessibility tree -----------------------------------------

  async axNodes() {
    const { nodes } = await this.cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored).map((node) => ({
      role: node.role?.value, name: node.name?.value ?? '', description: node.description?.value ?? '',
      live: node.properties?.find((p) => p.name === 'live')?.value?.value ?? '',
      id: node.nodeId, parent: node.parentId, children: node.childIds || [],
    }));
  }

  // The text under a node, its descendants' names in order.
  static textUnder(nodes, node) {
    const byId = new Map(nodes.map((n) => [n.id, n]));
    const out = [];
    const walk = (n) => {
      if (!n) return;
      if (n.role === 'StaticText' || n.role === 'InlineTextBox') { if (n.role === 'StaticText') out.push(n.name); return; }
      n.children.forEach((child) => walk(byId.get(child)));
    };
    walk(node);
    return out.join('\n');
  }

  async waitAx(what, condition) {
    let last = [];
    return this.poll(async () => condition(last = await this.axNodes()), what, {
      seen: async () => last.filter((n) => n.name || n.description)
        .map((n) => `${n.role} '${n.name}'${n.description ? ` (${n.description})` : ''}`).join('; ').slice(0, 2000),
    });
  }
}
