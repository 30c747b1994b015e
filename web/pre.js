// Runs inside the game's script before the game starts (linked with --pre-js).
// The data folder /data lives in the browser's IndexedDB: read back before
// the game starts, written back shortly after each change and when the page
// goes away. In node (the bot, the tests) it stays in memory. A browser that
// refuses storage (private windows, blocked site data) leaves it in memory
// too: the game plays on and the page is told once.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  if (typeof window === 'undefined') return;

  var refused = false;
  var syncing = false;
  var again = false;
  function refuseStorage(why) {
    if (refused) return;
    refused = true;
    console.warn('Your progress will not be kept: the browser refuses storage (' + why + ')');
    if (Module.fdOnStorageRefused) Module.fdOnStorageRefused(String(why));
  }
  function save() {
    if (refused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) refuseStorage(err);
      else if (again) { again = false; save(); }
    });
  }
  Module.fdSaveNow = save;

  var store = null;
  try { store = window.indexedDB; } catch (e) { refuseStorage(e); return; }
  if (!store) { refuseStorage('no IndexedDB'); return; }
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    refuseStorage(e);
    return;
  }
  addRunDependency('fd-data');
  FS.syncfs(true, function (err) {
    if (err) refuseStorage(err);
    removeRunDependency('fd-data');
    if (refused) return;
    // The game writes its files whole and seldom (a save, the preferences):
    // a look every second costs one small IndexedDB read.
    setInterval(save, 1000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') save();
    });
    window.addEventListener('pagehide', save);
  });
});
