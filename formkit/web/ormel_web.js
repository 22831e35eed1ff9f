// The browser back end's JavaScript half: input queued as plain records, canvas drawing, and the page's texts.
//
// Every function here is called from C with ints, doubles and UTF-8 pointers. Browser callbacks only push
// records into a queue that C reads with ormel_next_event: the game sleeps inside nested loops
// (Asyncify), and a call into WebAssembly from a callback while it sleeps aborts the program.
// UTF8ToString is part of Emscripten 3.1.6's runtime, so it needs no __deps entry here.

mergeInto(LibraryManager.library, {
  $ormelWeb__postset: 'ormelWeb.install();',
  $ormelWeb: {
    // Record layout, ORMEL_EVENT_INTS ints each; kept in step with the C side's reader.
    RECORD_INTS: 8,
    KEY_DOWN: 1, KEY_UP: 2, POINTER_DOWN: 3, POINTER_UP: 4, POINTER_MOVE: 5,
    FOCUS_IN: 6, FOCUS_OUT: 7, DENSITY_CHANGED: 8, POINTER_LEAVE: 9,
    queue: [],
    canvas: null,
    context: null,
    app: null,
    frames: 0,
    metricsCache: null,
    announceTimer: 0,

    // The key's place on a US keyboard as a Windows virtual-key code, from KeyboardEvent.code: the same
    // key answers a riddle whatever the layout gives (a Russian layout's "ф" is still the A key).
    placeOf: function(code) {
      var m;
      if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Digit([0-9])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Numpad([0-9])$/.exec(code))) return 0x60 + Number(m[1]);
      if ((m = /^F([0-9]{1,2})$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 0x6F + Number(m[1]);
      var table = {
        Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10, ShiftRight: 0x10,
        ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12, Pause: 0x13, CapsLock: 0x14,
        Escape: 0x1B, Space: 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25,
        ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, PrintScreen: 0x2C, Insert: 0x2D, Delete: 0x2E,
        MetaLeft: 0x5B, MetaRight: 0x5C, OSLeft: 0x5B, OSRight: 0x5C, ContextMenu: 0x5D,
        NumpadMultiply: 0x6A, NumpadAdd: 0x6B, NumpadSubtract: 0x6D, NumpadDecimal: 0x6E, NumpadDivide: 0x6F,
        NumLock: 0x90, ScrollLock: 0x91,
        Semicolon: 0xBA, Equal: 0xBB, Comma: 0xBC, Minus: 0xBD, Period: 0xBE, Slash: 0xBF, Backquote: 0xC0,
        BracketLeft: 0xDB, Backslash: 0xDC, BracketRight: 0xDD, Quote: 0xDE, IntlBackslash: 0xE2
      };
      return table[code] || 0;
    },

    modifiers: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    },

    // The browser keeps its own keys: anything with Ctrl, Alt or Meta held (Ctrl+W, Ctrl+L, Ctrl+R,
    // Alt+Left), the function keys (F5, F11, F12) and Tab, so the page never traps the keyboard.
    // Every key still reaches the game's queue.
    browserKeeps: function(e) {
      return e.ctrlKey || e.altKey || e.metaKey || e.code === 'Tab' || /^F[0-9]{1,2}$/.test(e.code);
    },

    push: function(record) {
      while (record.length < ormelWeb.RECORD_INTS) record.push(0);
      ormelWeb.queue.push(record);
    },

    onKey: function(kind, e) {
      var cp = e.key && [...e.key].length === 1 ? e.key.codePointAt(0) : 0;
      ormelWeb.push([kind, e.keyCode | 0, ormelWeb.placeOf(e.code), e.repeat ? 1 : 0, ormelWeb.modifiers(e),
                     e.location | 0, cp]);
      if (!ormelWeb.browserKeeps(e)) e.preventDefault();
    },

    onPointer: function(kind, e) {
      var box = ormelWeb.canvas.getBoundingClientRect();
      var x = e.clientX - box.left, y = e.clientY - box.top;
      // Device pixels from the backing store's own ratio to the box, which is what the picture uses.
      var sx = box.width ? ormelWeb.canvas.width / box.width : 1;
      var sy = box.height ? ormelWeb.canvas.height / box.height : 1;
      ormelWeb.push([kind, Math.floor(x), Math.floor(y), e.button | 0, e.buttons | 0, ormelWeb.modifiers(e),
                     Math.floor(x * sx), Math.floor(y * sy)]);
    },

    watchDensity: function() {
      var ratio = window.devicePixelRatio || 1;
      var query = window.matchMedia('(resolution: ' + ratio + 'dppx)');
      query.addEventListener('change', function() {
        ormelWeb.push([ormelWeb.DENSITY_CHANGED, Math.round((window.devicePixelRatio || 1) * 1000)]);
        ormelWeb.metricsCache.clear();
        ormelWeb.watchDensity();
      }, { once: true });
    },

    install: function() {
      if (typeof document === 'undefined') return;
      ormelWeb.metricsCache = new Map();
      ormelWeb.canvas = document.getElementById('ormel-canvas');
      ormelWeb.app = document.getElementById('ormel-game');
      ormelWeb.context = ormelWeb.canvas.getContext('2d', { alpha: false });
      var app = ormelWeb.app, canvas = ormelWeb.canvas;
      app.addEventListener('keydown', function(e) { ormelWeb.onKey(ormelWeb.KEY_DOWN, e); });
      app.addEventListener('keyup', function(e) { ormelWeb.onKey(ormelWeb.KEY_UP, e); });
      app.addEventListener('focus', function() { ormelWeb.push([ormelWeb.FOCUS_IN]); });
      app.addEventListener('blur', function() { ormelWeb.push([ormelWeb.FOCUS_OUT]); });
      canvas.addEventListener('pointerdown', function(e) {
        app.focus({ preventScroll: true });
        // Keep the pointer's release on the canvas even if it is dragged off, as a native window does.
        if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
        ormelWeb.onPointer(ormelWeb.POINTER_DOWN, e);
        e.preventDefault();
      });
      canvas.addEventListener('pointerup', function(e) { ormelWeb.onPointer(ormelWeb.POINTER_UP, e); });
      canvas.addEventListener('pointermove', function(e) { ormelWeb.onPointer(ormelWeb.POINTER_MOVE, e); });
      canvas.addEventListener('pointerleave', function(e) { ormelWeb.onPointer(ormelWeb.POINTER_LEAVE, e); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('focus', function() { ormelWeb.push([ormelWeb.FOCUS_IN]); });
      window.addEventListener('blur', function() { ormelWeb.push([ormelWeb.FOCUS_OUT]); });
      ormelWeb.watchDensity();
      app.focus({ preventScroll: true });
    },

    // The page's font stack for a face the game names. Each face is served under the game's own name
    // (Liberation Mono as "Courier New", metric-compatible by design); DejaVu Sans, reduced to the
    // Braille block, draws the riddles' cells, which none of the monospaced faces has.
    fontOf: function(family, px) {
      var known = { 'Courier New': 1, 'Nimbus Mono PS': 1 };
      var face = known[family] ? family : 'Courier New';
      return px + 'px "' + face + '", "DejaVu Sans", monospace';
    },

    colourOf: function(rgb) {
      return '#' + ('000000' + (rgb & 0xFFFFFF).toString(16)).slice(-6);
    },

    // The font's own ascent and descent (not the text's ink), as Qt and GDI place a line by them.
    metricsOf: function(font) {
      var known = ormelWeb.metricsCache.get(font);
      if (known) return known;
      var c = ormelWeb.context;
      c.save();
      c.font = font;
      c.textBaseline = 'alphabetic';
      var m = c.measureText('Mg');
      c.restore();
      known = { ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent };
      ormelWeb.metricsCache.set(font, known);
      return known;
    },

    pictureRegion: function() { return document.getElementById('ormel-pictures'); }
  },

  // --- input -----------------------------------------------------------------------------------------------

  ormel_next_event__deps: ['$ormelWeb'],
  ormel_next_event: function(record) {
    var next = ormelWeb.queue.shift();
    if (!next) return 0;
    for (var i = 0; i < ormelWeb.RECORD_INTS; ++i) HEAP32[(record >> 2) + i] = next[i] | 0;
    return 1;
  },

  ormel_device_pixel_ratio__deps: ['$ormelWeb'],
  ormel_device_pixel_ratio: function() { return window.devicePixelRatio || 1; },

  // --- drawing ---------------------------------------------------------------------------------------------

  ormel_set_canvas_size__deps: ['$ormelWeb'],
  ormel_set_canvas_size: function(deviceWidth, deviceHeight, cssWidth, cssHeight) {
    var canvas = ormelWeb.canvas;
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    ormelWeb.metricsCache.clear();
  },

  ormel_begin_frame__deps: ['$ormelWeb'],
  ormel_begin_frame: function(scale) {
    var c = ormelWeb.context;
    c.setTransform(scale, 0, 0, scale, 0, 0);
    c.imageSmoothingEnabled = false;
    c.globalAlpha = 1;
    c.globalCompositeOperation = 'source-over';
  },

  ormel_end_frame__deps: ['$ormelWeb'],
  ormel_end_frame: function() {
    ormelWeb.frames++;
    ormelWeb.app.dataset.frames = String(ormelWeb.frames);
  },

  ormel_fill_rect__deps: ['$ormelWeb'],
  ormel_fill_rect: function(x, y, width, height, rgb) {
    var c = ormelWeb.context;
    c.fillStyle = ormelWeb.colourOf(rgb);
    c.fillRect(x, y, width, height);
  },

  // Each part of the page is drawn inside its own rectangle, as a native child window clips.
  ormel_clip__deps: ['$ormelWeb'],
  ormel_clip: function(x, y, width, height) {
    var c = ormelWeb.context;
    c.save();
    c.beginPath();
    c.rect(x, y, width, height);
    c.clip();
  },

  ormel_unclip__deps: ['$ormelWeb'],
  ormel_unclip: function() { ormelWeb.context.restore(); },

  // align: 0 puts the line's top (the font's ascent above the baseline) at y, 1 the baseline.
  ormel_draw_text__deps: ['$ormelWeb'],
  ormel_draw_text: function(text, x, y, family, px, rgb, align) {
    var c = ormelWeb.context;
    var font = ormelWeb.fontOf(UTF8ToString(family), px);
    c.font = font;
    c.fillStyle = ormelWeb.colourOf(rgb);
    c.textBaseline = 'alphabetic';
    c.textAlign = 'left';
    var baseline = align === 0 ? y + ormelWeb.metricsOf(font).ascent : y;
    c.fillText(UTF8ToString(text), x, baseline);
  },

  // Writes width, ascent, descent and height (ascent + descent) as four doubles; returns the width.
  ormel_measure_text__deps: ['$ormelWeb'],
  ormel_measure_text: function(text, family, px, out) {
    var c = ormelWeb.context;
    var font = ormelWeb.fontOf(UTF8ToString(family), px);
    c.font = font;
    var width = c.measureText(UTF8ToString(text)).width;
    var m = ormelWeb.metricsOf(font);
    if (out) {
      HEAPF64[(out >> 3) + 0] = width;
      HEAPF64[(out >> 3) + 1] = m.ascent;
      HEAPF64[(out >> 3) + 2] = m.descent;
      HEAPF64[(out >> 3) + 3] = m.ascent + m.descent;
    }
    return width;
  },

  // 0: the arrow, 1: the hand over a panel that clicks.
  ormel_set_cursor__deps: ['$ormelWeb'],
  ormel_set_cursor: function(kind) {
    ormelWeb.canvas.style.cursor = kind === 1 ? 'pointer' : 'default';
  },

  // --- the page --------------------------------------------------------------------------------------------

  ormel_set_title: function(text) { document.title = UTF8ToString(text); },

  ormel_set_screen_name__deps: ['$ormelWeb'],
  ormel_set_screen_name: function(text) { ormelWeb.app.setAttribute('aria-label', UTF8ToString(text)); },

  ormel_set_screen_description: function(text) {
    document.getElementById('ormel-description').textContent = UTF8ToString(text);
  },

  // A polite live region reads a change of its text: a new message is set at once; the same message
  // again is cleared first and set back a moment later, so a screen reader hears it again.
  ormel_announce__deps: ['$ormelWeb'],
  ormel_announce: function(text) {
    var region = document.getElementById('ormel-announcement');
    var message = UTF8ToString(text);
    clearTimeout(ormelWeb.announceTimer);
    if (region.textContent !== message) {
      region.textContent = message;
      return;
    }
    region.textContent = '';
    ormelWeb.announceTimer = setTimeout(function() { region.textContent = message; }, 100);
  },

  // One element per picture: its name as a heading, then one paragraph per line of its text.
  ormel_set_picture__deps: ['$ormelWeb'],
  ormel_set_picture: function(id, name, lines) {
    var region = ormelWeb.pictureRegion();
    var elementId = 'ormel-picture-' + id;
    var picture = document.getElementById(elementId);
    if (!picture) {
      picture = document.createElement('section');
      picture.id = elementId;
      region.appendChild(picture);
    }
    var title = UTF8ToString(name);
    picture.setAttribute('aria-label', title);
    picture.textContent = '';
    var heading = document.createElement('h2');
    heading.textContent = title;
    picture.appendChild(heading);
    UTF8ToString(lines).split('\n').forEach(function(line) {
      if (line === '') return;
      var p = document.createElement('p');
      p.textContent = line;
      picture.appendChild(p);
    });
  },

  // What a picture is for, as a screen reader says it after the name (the riddle's rules).
  ormel_set_picture_description: function(id, text) {
    var picture = document.getElementById('ormel-picture-' + id);
    var value = UTF8ToString(text);
    if (!picture) return;
    if (value) picture.setAttribute('aria-description', value);
    else picture.removeAttribute('aria-description');
  },

  ormel_remove_picture: function(id) {
    var picture = document.getElementById('ormel-picture-' + id);
    if (picture) picture.remove();
  },

  // The riddle's top line, the one text a screen reader is put on; empty hides it.
  ormel_set_top_line: function(text) {
    var line = document.getElementById('ormel-top-line');
    var value = UTF8ToString(text);
    line.textContent = value;
    line.hidden = value === '';
  },

  ormel_game_ended: function() {
    if (typeof window.ormelGameEnded === 'function') window.ormelGameEnded();
  }
});
