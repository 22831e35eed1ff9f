// Starts Dark Ormel once its web fonts are loaded, and offers a new game once it has ended.
'use strict';

(function () {
  const app = document.getElementById('ormel-game');
  const ended = document.getElementById('ormel-ended');
  const failed = document.getElementById('ormel-failed');
  const gameScript = document.currentScript.dataset.game;

  function fail(what) {
    app.dataset.state = 'failed';
    failed.textContent = 'Dark Ormel stopped: ' + what;
    failed.hidden = false;
  }

  // Called from the game (ormel_game_ended) when the player ends it: a page cannot close its tab.
  window.ormelGameEnded = function () {
    app.dataset.state = 'ended';
    ended.hidden = false;
    document.getElementById('ormel-new-game').focus();
  };

  // A new game is a fresh page: every static of the game, the runtime's sleeping state and the
  // listeners start anew, as a new process does on the desktop; the files come from the cache.
  document.getElementById('ormel-new-game').addEventListener('click', function () {
    location.reload();
  });

  // Canvas text does not wait for web fonts: the game starts only once they are in. Its script
  // and WebAssembly are fetched and compiled meanwhile, so that only its own start-up follows
  // the fonts.
  const faces = ['16px "Courier New"', '16px "Nimbus Mono PS"', '16px "DejaVu Sans"'];
  const samples = ['A', 'A', '\u2801'];
  const fontsIn = Promise.all(faces.map((face, n) => document.fonts.load(face, samples[n]))).then(function (loaded) {
    if (loaded.some((list) => list.length === 0 || list.some((face) => face.status !== 'loaded')))
      throw new Error('a web font did not load');
  });
  window.Module = {
    canvas: document.getElementById('ormel-canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    preRun: [function (module) {
      module.addRunDependency('ormel-fonts');
      fontsIn.then(function () { module.removeRunDependency('ormel-fonts'); },
                   function (error) { fail(String(error.message || error)); });
    }],
    onRuntimeInitialized: function () { app.dataset.state = 'running'; },
    onAbort: function (what) { fail(String(what)); },
  };
  const script = document.createElement('script');
  script.src = gameScript;
  script.onerror = function () { fail('could not load ' + gameScript); };
  document.body.appendChild(script);
  app.focus({ preventScroll: true });
})();
