// The page's side of the game, run before the program starts (emcc --pre-js). Under node none of it
// applies: the save folder stays in memory and links are only logged.
//
// - The save folder (/home/web_user/.local/share/busgame) is a copy in memory of its mirror in
//   IndexedDB, loaded before the game boots. After each durable write (engine/base/save_sync.h)
//   the whole folder's changes are copied back: one copy at a time, the writes of one frame in one
//   copy, and one more copy when writes came in meanwhile; again when the tab is hidden or left.
// - One tab plays on the save: the first takes a Web Lock for it and keeps it until it closes; a
//   later tab's game sees `heldElsewhere`, says so and writes nothing.
// - A link the game opens a frame after the tap may be refused by the popup blocker; then it opens
//   on the next release of a finger, button or key (or from the page's notice).
(function () {
    if (typeof window === 'undefined' || typeof document === 'undefined') {
        return;
    }
    var saveFolder = '/home/web_user/.local/share/busgame';

    var saves = {
        heldElsewhere: false, // another tab holds the save folder
        mirrored: false,      // the folder is on IndexedDB (false: memory only, said once)
        copies: 0,            // copies into IndexedDB that finished, for the page's tests
        copying: false,
        dirty: false,
        queued: false,
        failed: false,
        written: function () {
            saves.dirty = true;
            if (!saves.queued && !saves.copying) {
                // After the frame that wrote: its other writes go in the same copy.
                saves.queued = true;
                Promise.resolve().then(saves.copy);
            }
        },
        copy: function () {
            saves.queued = false;
            if (!saves.mirrored || saves.copying || !saves.dirty) {
                return;
            }
            saves.dirty = false;
            saves.copying = true;
            FS.syncfs(false, function (error) {
                saves.copying = false;
                if (error) {
                    if (!saves.failed) {
                        saves.failed = true;
                        err('busgame: the saves cannot be kept in this browser\'s storage (' + error +
                            '); progress lasts until the page is closed');
                    }
                } else {
                    saves.copies++;
                }
                if (saves.dirty) {
                    saves.copy();
                }
            });
        },
    };
    Module['busgameSaves'] = saves;
    var leaving = function () {
        if (saves.dirty) {
            saves.copy();
        }
    };
    document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') {
            leaving();
        }
    });
    window.addEventListener('pagehide', leaving);

    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function () {
        FS.mkdirTree(saveFolder);
        if (typeof indexedDB !== 'undefined') {
            FS.mount(IDBFS, {}, saveFolder);
            addRunDependency('busgame-saves');
            FS.syncfs(true, function (error) {
                if (error) {
                    err('busgame: this browser\'s storage cannot be read (' + error +
                        '); progress lasts until the page is closed');
                } else {
                    saves.mirrored = true;
                }
                removeRunDependency('busgame-saves');
            });
        } else {
            err('busgame: this browser keeps no storage for pages; progress lasts until the page is closed');
        }

        if (navigator.locks && navigator.locks.request) {
            addRunDependency('busgame-lock');
            var settled = false;
            var settle = function () {
                if (!settled) {
                    settled = true;
                    removeRunDependency('busgame-lock');
                }
            };
            navigator.locks.request('busgame-save-folder', {ifAvailable: true}, function (lock) {
                saves.heldElsewhere = !lock;
                settle();
                // Held until the page goes: a promise that never settles.
                return lock ? new Promise(function () {}) : undefined;
            }).catch(function (error) {
                err('busgame: this page cannot take the save folder\'s lock (' + error + ')');
                settle();
            });
        }
    });

    var links = {
        waiting: null,
        open: function (url) {
            var opened = window.open(url, '_blank');
            if (opened) {
                opened.opener = null;
                return;
            }
            links.waiting = url;
            if (Module['onLinkWaiting']) {
                Module['onLinkWaiting'](url);
            }
        },
        release: function () {
            var url = links.waiting;
            if (url) {
                links.waiting = null;
                var opened = window.open(url, '_blank');
                if (opened) {
                    opened.opener = null;
                }
                if (Module['onLinkWaiting']) {
                    Module['onLinkWaiting'](null);
                }
            }
        },
    };
    Module['busgameLinks'] = links;
    window.addEventListener('pointerup', links.release, true);
    window.addEventListener('keyup', links.release, true);
})();
