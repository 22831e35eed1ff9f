// The picture comparison itself, on made-up pictures: it passes a picture against itself and catches a
// line moved by one pixel, a fill in another colour, writing moved or inked in another colour, and an
// edge in a grey just off the palette.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { compare, readPng, writePng } from '../pictures/compare.mjs';

const AQUA = [128, 255, 255], WHITE = [255, 255, 255], BLACK = [0, 0, 0], SHADE = [159, 159, 159];

// A screen: aqua, a white panel with a black frame and a grey edge, and a word of anti-aliased "writing"
// (a black core with grey fringes) at (wx, wy).
function screen({ frameX = 20, fill = WHITE, wx = 60, wy = 40, ink = BLACK, shade = SHADE } = {}) {
  const width = 160, height = 100, rgb = Buffer.alloc(width * height * 3);
  const put = (x, y, c) => rgb.set(c, (y * width + x) * 3);
  for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) put(x, y, AQUA);
  for (let y = 10; y < 90; ++y) for (let x = frameX; x < frameX + 120; ++x) put(x, y, fill);
  for (let x = frameX; x < frameX + 120; ++x) { put(x, 10, BLACK); put(x, 89, shade); }
  for (let y = 10; y < 90; ++y) { put(frameX, y, BLACK); put(frameX + 119, y, BLACK); }
  for (let y = wy; y < wy + 10; ++y) {
    for (let x = wx; x < wx + 30; ++x) {
      const edge = y === wy || y === wy + 9 || x === wx || x === wx + 29;
      const mix = (a, b) => a.map((v, i) => Math.round((v + b[i]) / 2));
      put(x, y, edge ? mix(ink, fill) : ink);
    }
  }
  return { width, height, rgb };
}

const options = { reach: 3, tolerance: 2, inkTolerance: 16 };

test('a picture agrees with itself, and survives a PNG round trip', () => {
  const picture = screen();
  const again = readPng(writePng(picture));
  assert.deepEqual(compare(picture, again, options).differences, []);
});

test('writing one or two pixels off, within the tolerance, agrees', () => {
  assert.deepEqual(compare(screen(), screen({ wx: 62, wy: 39 }), options).differences, []);
});

for (const [fault, changed, expected] of [
  ['a frame moved by one pixel', { frameX: 21 }, /318 pixel\(s\) of shapes differ.*\(20, 10\) Linux #000000 \(black\), the browser #80ffff \(screen background\)/],
  ['a fill in another colour', { fill: [255, 128, 255] }, /shapes differ/],
  ['writing moved by five pixels', { wy: 45 }, /its ink lies at x 61\.\.88, y 41\.\.48 on Linux, x 61\.\.88, y 46\.\.53 in the browser/],
  ['writing in another ink', { ink: [0, 0, 255] }, /the ink is #000000 \(black\) on Linux, #0000ff \(blue\) in the browser/],
  ['an edge in a grey one step off the palette', { shade: [160, 160, 160] }, /outside the palette in the browser and none near them in Linux .* first at \(21, 89\) in #a0a0a0 where Linux has #9f9f9f \(bevel shade\)/],
]) {
  test(`${fault} is caught`, () => {
    const { differences } = compare(screen(), screen(changed), options);
    assert.ok(differences.some((line) => expected.test(line)), `not caught: ${JSON.stringify(differences)}`);
  });
}

test('pictures of different sizes are caught', () => {
  const small = { width: 1, height: 1, rgb: Buffer.from(AQUA) };
  assert.match(compare(screen(), small, options).differences[0], /sizes differ/);
});
