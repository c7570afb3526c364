// The page's side of the game, run before it starts: where its files are, the saved data kept in
// the browser's IndexedDB, and the hooks the page's loading bar and the browser tests read.
//
// The content is packed with the page at /content; the player's progress lives in /data, an
// IndexedDB file system read back before the game starts and written back whenever the game has
// saved (the game calls Module.saveData) and when the page is hidden or left.
//
// Module.stateDump() gives what the game's --dump file would hold now, as an object (null before
// the game has started): the browser tests read the game through it, and so can the console.
// Module.objectScreenPoint(NAME) says where the active object or UI element NAME is on the screen
// ({x, y, screen: [width, height]} in the game's pixels, origin bottom-left), or null.
Module['arguments'] = Module['arguments'] || ['--content', '/content', '--data-dir', '/data'];

// Nothing is written back before the saved data has been read: writing the still empty folder
// would delete what the browser holds (a page hidden or left while it loads).
var savedDataRead = false;

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('lotbreak: the saved progress could not be read from the browser: ' + error);
    else savedDataRead = true;
    removeRunDependency('saved-data');
  });
}]);

// One write to IndexedDB at a time; a save asked for meanwhile runs once that one is done.
Module['saveData'] = (function () {
  var writing = false;
  var again = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.warn('lotbreak: the progress could not be saved in the browser: ' + error);
      writing = false;
      if (again) write();
      else if (Module['onDataSaved']) Module['onDataSaved']();
    });
  }
  return function () {
    if (!savedDataRead) return;
    if (writing) again = true;
    else write();
  };
})();

addEventListener('pagehide', function () { Module['saveData'](); });
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module['saveData']();
});

// Browsers start sound only after a gesture of the player's, and a touch's start does not count
// as one in every browser: each tap's end, click or key resumes the game's audio contexts that are
// still (or again) suspended.
['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
    }
  }, true);
});

Module['stateDump'] = function () {
  return JSON.parse(Module['ccall']('lotbreak_state_dump', 'string', [], []));
};

Module['objectScreenPoint'] = function (name) {
  return JSON.parse(Module['ccall']('lotbreak_object_screen_point', 'string', ['string'], [name]));
};
