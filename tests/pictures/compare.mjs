// Two pictures of one screen compared: shapes pixel for pixel, texts by the place and colour of their ink.
//
// A picture is { width, height, rgb } with rgb three bytes a pixel, row by row. The text neighbourhood T is
// every pixel where either picture has a colour outside the game's palette (anti-aliased writing), grown by
// `reach` pixels. Outside T the pictures must be identical. Inside T each connected piece of T is a piece of
// writing: both pictures must have colours outside the palette in it (writing is anti-aliased in both; one
// picture's alone is a shape in another colour), its background (the commonest colour there in the Linux
// picture) must be the same, its ink (its pixel furthest from the background) the same within
// `inkTolerance` on each channel, and the box of the pixels at least half-way from background to ink
// within `tolerance` pixels of the other's on every side.
import { deflateSync, inflateSync, crc32 } from 'node:zlib';

const rgbOf = (r, g, b) => (r << 16) | (g << 8) | b;

// screens/shared/palette.h's colours ($00BBGGRR there), and the panels' bevel greys (formkit/drawn/
// drawn_window.cpp, the Fusion style's light and dark in formkit/qt/panel_widget.cpp).
export const PALETTE = new Map([
  [rgbOf(128, 255, 255), 'screen background'], [rgbOf(255, 128, 255), 'pink'], [rgbOf(255, 255, 255), 'white'],
  [rgbOf(0, 0, 0), 'black'], [rgbOf(0, 0, 255), 'blue'], [rgbOf(0, 128, 0), 'green'], [rgbOf(255, 0, 0), 'red'],
  [rgbOf(159, 159, 159), 'bevel shade'],
]);

export const colourName = (c) => {
  const hex = '#' + c.toString(16).padStart(6, '0');
  return PALETTE.has(c) ? `${hex} (${PALETTE.get(c)})` : hex;
};

// --- PNG files, 8-bit RGB or RGBA, as tests/xplay's Picture.png writes them and anything else does ---------

export function readPng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG file');
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0) throw new Error('not an 8-bit RGB(A) PNG');
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = (line[i] + predicted) & 255;
    }
  }
  if (channels === 3) return { width, height, rgb: rows };
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p) rows.copy(rgb, p * 3, p * 4, p * 4 + 3);
  return { width, height, rgb };
}

export function writePng({ width, height, rgb }) {
  const chunk = (kind, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(kind, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([Buffer.from(kind, 'latin1'), body])) >>> 0, 0);
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) Buffer.from(rgb.buffer, rgb.byteOffset + y * width * 3, width * 3).copy(raw, y * (width * 3 + 1) + 1);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// --- the comparison ------------------------------------------------------------------------------------------

const colourAt = (picture, p) => rgbOf(picture.rgb[p * 3], picture.rgb[p * 3 + 1], picture.rgb[p * 3 + 2]);
const far = (a, b) => Math.max(Math.abs((a >> 16) - (b >> 16)), Math.abs(((a >> 8) & 255) - ((b >> 8) & 255)),
                               Math.abs((a & 255) - (b & 255)));

// The mask grown by r pixels in every direction (a square of 2r + 1 around each pixel).
function dilate(mask, width, height, r) {
  const across = new Uint8Array(mask.length), out = new Uint8Array(mask.length);
  for (let y = 0; y < height; ++y) {
    let last = -Infinity;
    for (let x = 0; x < width + r; ++x) {
      if (x < width && mask[y * width + x]) last = x;
      const at = x - r;
      if (at >= 0 && at < width && x - last <= 2 * r) across[y * width + at] = 1;
    }
  }
  for (let x = 0; x < width; ++x) {
    let last = -Infinity;
    for (let y = 0; y < height + r; ++y) {
      if (y < height && across[y * width + x]) last = y;
      const at = y - r;
      if (at >= 0 && at < height && y - last <= 2 * r) out[at * width + x] = 1;
    }
  }
  return out;
}

// The pieces of a mask, 4-connected: a piece number (from 1) for each pixel, and the count.
function pieces(mask, width, height) {
  const label = new Int32Array(mask.length);
  const stack = new Int32Array(mask.length);
  let count = 0;
  for (let start = 0; start < mask.length; ++start) {
    if (!mask[start] || label[start]) continue;
    label[start] = ++count;
    let top = 0;
    stack[top++] = start;
    while (top) {
      const p = stack[--top], x = p % width;
      for (const q of [x > 0 ? p - 1 : -1, x < width - 1 ? p + 1 : -1, p - width, p + width]) {
        if (q >= 0 && q < mask.length && mask[q] && !label[q]) {
          label[q] = count;
          stack[top++] = q;
        }
      }
    }
  }
  return { label, count };
}

function commonest(counts) {
  let best = -1, most = 0;
  for (const [colour, n] of counts) if (n > most) [best, most] = [colour, n];
  return best;
}

// The ink of writing on a background: its colour furthest from the background (the commonest of those
// equally far), or -1 where there is nothing but background.
function inkOf(counts, background) {
  let best = -1, distance = 0, most = 0;
  for (const [colour, n] of counts) {
    const d = far(colour, background);
    if (d > distance || (d === distance && d > 0 && n > most)) [best, distance, most] = [colour, d, n];
  }
  return best;
}

// Compares the Linux picture with another build's ('other' names it in the lines: 'the browser', 'Windows').
// Returns { differences, shapes, texts }: a list of readable lines (empty when the pictures agree), and
// what was compared.
export function compare(linux, web, { reach, tolerance, inkTolerance = 0, scale = 1, other = 'the browser' }) {
  if (linux.width !== web.width || linux.height !== web.height) {
    return { differences: [`the pictures' sizes differ: Linux ${linux.width}x${linux.height}, ${other} ${web.width}x${web.height}`] };
  }
  const { width, height } = linux, size = width * height;
  const where = (p) => {
    const x = p % width, y = Math.floor(p / width);
    return scale === 1 ? `(${x}, ${y})` : `(${x}, ${y}) [design (${Math.floor(x / scale)}, ${Math.floor(y / scale)})]`;
  };
  const writing = { linux: new Uint8Array(size), web: new Uint8Array(size) };
  for (let p = 0; p < size; ++p) {
    if (!PALETTE.has(colourAt(linux, p))) writing.linux[p] = 1;
    if (!PALETTE.has(colourAt(web, p))) writing.web[p] = 1;
  }
  const near = dilate(writing.linux.map((v, p) => v | writing.web[p]), width, height, reach);
  const differences = [];

  // Shapes: every pixel outside the writing's neighbourhood.
  let shapeCount = 0, shapeDiffering = 0, box = null;
  const firstShapes = [];
  for (let p = 0; p < size; ++p) {
    if (near[p]) continue;
    ++shapeCount;
    const a = colourAt(linux, p), b = colourAt(web, p);
    if (a === b) continue;
    ++shapeDiffering;
    const x = p % width, y = Math.floor(p / width);
    box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
    if (firstShapes.length < 5) firstShapes.push(`${where(p)} Linux ${colourName(a)}, ${other} ${colourName(b)}`);
  }
  if (shapeDiffering) {
    differences.push(`${shapeDiffering} pixel(s) of shapes differ, within x ${box[0]}..${box[2]}, y ${box[1]}..${box[3]}; ` +
                     `first: ${firstShapes.join('; ')}`);
  }

  // Writing: each piece of the neighbourhood, by its ink's box and colour.
  const { label, count } = pieces(near, width, height);
  const stats = Array.from({ length: count + 1 },
                           () => ({ linux: new Map(), web: new Map(), first: -1, writing: { linux: 0, web: 0 } }));
  for (let p = 0; p < size; ++p) {
    const n = label[p];
    if (!n) continue;
    const s = stats[n];
    if (s.first < 0) s.first = p;
    const a = colourAt(linux, p), b = colourAt(web, p);
    s.linux.set(a, (s.linux.get(a) || 0) + 1);
    s.web.set(b, (s.web.get(b) || 0) + 1);
    s.writing.linux += writing.linux[p];
    s.writing.web += writing.web[p];
  }
  const texts = [];
  for (let n = 1; n <= count; ++n) {
    const s = stats[n];
    const background = commonest(s.linux);
    const webBackground = commonest(s.web);
    const ink = { linux: inkOf(s.linux, background), web: inkOf(s.web, background) };
    const text = { at: where(s.first), background, ink, box: {} };
    texts.push(text);
    // Writing is anti-aliased in both pictures: colours outside the palette in one only are a shape in
    // another colour, or writing the other lacks.
    if (!s.writing.linux || !s.writing.web) {
      const [has, lacks] = s.writing.linux ? ['Linux', other] : [other, 'Linux'];
      const picture = s.writing.linux ? linux : web;
      let p = s.first;
      while (label[p] !== n || PALETTE.has(colourAt(picture, p))) ++p;
      differences.push(`${Math.max(s.writing.linux, s.writing.web)} pixel(s) outside the palette in ${has} and ` +
                       `none near them in ${lacks} (a shape in another colour, or writing only one has), the ` +
                       `first at ${where(p)} in ${colourName(colourAt(picture, p))} where ${lacks} has ` +
                       `${colourName(colourAt(picture === linux ? web : linux, p))}`);
      continue;
    }
    if (webBackground !== background) {
      differences.push(`writing at ${text.at}: the background is ${colourName(background)} on Linux, ` +
                       `${colourName(webBackground)} in ${other}`);
      continue;
    }
    if ((ink.linux < 0) !== (ink.web < 0) || (ink.linux >= 0 && far(ink.linux, ink.web) > inkTolerance)) {
      differences.push(`writing at ${text.at}: the ink is ${ink.linux < 0 ? 'none' : colourName(ink.linux)} on Linux, ` +
                       `${ink.web < 0 ? 'none' : colourName(ink.web)} in ${other}`);
      continue;
    }
    if (ink.linux < 0) continue;
    const half = Math.min(far(ink.linux, background), far(ink.web, background)) / 2;
    for (const [side, picture] of [['linux', linux], ['web', web]]) {
      let b = null;
      for (let p = s.first; p < size; ++p) {
        if (label[p] !== n || far(colourAt(picture, p), background) < half) continue;
        const x = p % width, y = Math.floor(p / width);
        b = b ? [Math.min(b[0], x), Math.min(b[1], y), Math.max(b[2], x), Math.max(b[3], y)] : [x, y, x, y];
      }
      text.box[side] = b;
    }
    const [l, w] = [text.box.linux, text.box.web];
    const shown = (b) => (b ? `x ${b[0]}..${b[2]}, y ${b[1]}..${b[3]}` : 'no ink');
    if (!l || !w || l.some((v, i) => Math.abs(v - w[i]) > tolerance)) {
      differences.push(`writing at ${text.at} in ${colourName(ink.linux)} on ${colourName(background)}: its ink ` +
                       `lies at ${shown(l)} on Linux, ${shown(w)} in ${other} (more than ${tolerance} apart)`);
    }
  }
  return { differences, shapes: shapeCount, texts };
}
