// The page's side of the game, run before the program starts (emcc --pre-js). Under node none of it
// applies: the save folder stays in memory and links are only logged.
//
// - The save folder (/home/web_user/.local/share/busgame) is a copy in memory of its mirror in
//   IndexedDB, loaded before the game boots. After each durable write (engine/base/save_sync.h)
//   the folder's changes are copied back in one transaction, the writes of one frame in one copy,
//   handed to the browser at once; at once too when the tab is hidden or left with a copy waiting,
//   so a tab closed right after a win keeps it. Storage missing, cleared or full is said on the
//   page (Module.onStorageProblem) and the game plays on without saving.
// - One tab plays on the save: the first takes a Web Lock for it and keeps it until it closes; a
//   later tab's game sees `heldElsewhere`, says so and writes nothing.
// - A link the game opens a frame after the tap may be refused by the popup blocker; then it opens
//   on the next release of a finger, button or key (or from the page's notice).
(function () {
    if (typeof window === 'undefined' || typeof document === 'undefined') {
        return;
    }
    var saveFolder = '/home/web_user/.local/share/busgame';

    // A problem with the browser's storage, said once on the page in a player's words and in the
    // log in full; the game plays on, its progress kept in memory until the page closes.
    var told = false;
    function storageProblem(player, detail) {
        err('busgame: ' + player + (detail ? ' (' + detail + ')' : ''));
        if (!told && Module['onStorageProblem']) {
            told = true;
            Module['onStorageProblem'](player);
        }
    }
    var kCannotSave = 'Your progress cannot be saved in this browser (private browsing, or storage ' +
                      'turned off). The game plays on; what you win lasts until the page closes.';
    var kCannotKeep = 'This browser stopped keeping the game\'s saves (its storage was cleared or is ' +
                      'full). The game plays on; what you win now lasts until the page closes.';

    // The copy into IndexedDB is one readwrite transaction, made at once from the save folder in
    // memory and what the mirror is known to hold (no read of the mirror first): so a copy asked
    // for as the page goes (pagehide) is handed to the browser before the page's script stops, and
    // the browser finishes it after the tab has closed. Transactions on one store complete in the
    // order they were made, so a copy need not wait for the one before.
    var saves = {
        heldElsewhere: false, // another tab holds the save folder
        mirrored: false,      // the folder is on IndexedDB (false: memory only, said once)
        copies: 0,            // copies into IndexedDB that finished, for the page's tests
        queued: false,
        failed: false,
        known: {},            // path -> [mtime ms, size] of what the last copy handed over
        lastCopy: 0,          // Date.now() when it was made
        written: function () {
            if (!saves.queued) {
                // After the frame that wrote: its other writes go in the same copy.
                saves.queued = true;
                Promise.resolve().then(saves.copy);
            }
        },
        // What the folder holds now: path -> [mtime ms, size, is a folder].
        local: function () {
            var found = {};
            var check = [saveFolder];
            while (check.length) {
                var dir = check.pop();
                FS.readdir(dir).forEach(function (name) {
                    if (name === '.' || name === '..') {
                        return;
                    }
                    var path = PATH.join2(dir, name);
                    var stat = FS.stat(path);
                    var folder = FS.isDir(stat.mode);
                    found[path] = [stat.mtime.getTime(), folder ? 0 : stat.size, folder];
                    if (folder) {
                        check.push(path);
                    }
                });
            }
            return found;
        },
        copy: function () {
            saves.queued = false;
            if (!saves.mirrored || saves.failed) {
                return;
            }
            var db = IDBFS.dbs[saveFolder];
            var now = saves.local();
            var since = saves.lastCopy;
            // A file written in the millisecond of the last copy may carry the same time again.
            var put = Object.keys(now).filter(function (path) {
                var had = saves.known[path];
                return !had || had[0] !== now[path][0] || had[1] !== now[path][1] || now[path][0] >= since - 1;
            }).sort();
            var gone = Object.keys(saves.known).filter(function (path) { return !now[path]; }).sort().reverse();
            if (put.length === 0 && gone.length === 0) {
                return;
            }
            try {
                var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
                var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
                put.forEach(function (path) {
                    IDBFS.loadLocalEntry(path, function (error, entry) {
                        if (error) {
                            throw error;
                        }
                        store.put(entry, path);
                    });
                });
                gone.forEach(function (path) { store.delete(path); });
                transaction.oncomplete = function () { saves.copies++; };
                transaction.onabort = transaction.onerror = function (event) {
                    var error = transaction.error || (event && event.target && event.target.error);
                    saves.failed = true;
                    storageProblem(kCannotKeep, String(error));
                    if (event && event.preventDefault) {
                        event.preventDefault();
                    }
                };
                if (transaction.commit) {
                    transaction.commit(); // handed over now, not when this script's task ends
                }
            } catch (error) {
                saves.failed = true;
                storageProblem(kCannotKeep, String(error));
                return;
            }
            saves.known = now;
            saves.lastCopy = Date.now();
        },
        // The mirror's content is the folder's once it has been loaded from it.
        loaded: function (db) {
            saves.mirrored = true;
            saves.known = saves.local();
            saves.lastCopy = Date.now();
            // The browser closes the connection when the site's storage is cleared under the game.
            db.onclose = function () {
                saves.failed = true;
                storageProblem(kCannotKeep, 'the connection to IndexedDB was closed');
            };
        },
    };
    Module['busgameSaves'] = saves;
    // Anything still to copy goes now: the page may never run another task.
    var leaving = function () {
        if (saves.queued) {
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
        var hasStorage = false;
        try {
            hasStorage = typeof indexedDB !== 'undefined' && !!indexedDB;
        } catch (error) {
            hasStorage = false; // some private modes throw on the very name
        }
        if (hasStorage) {
            FS.mount(IDBFS, {}, saveFolder);
            addRunDependency('busgame-saves');
            FS.syncfs(true, function (error) {
                var db = IDBFS.dbs[saveFolder];
                if (error || !db) {
                    storageProblem(kCannotSave, String(error || 'no database'));
                } else {
                    saves.loaded(db);
                }
                removeRunDependency('busgame-saves');
            });
        } else {
            storageProblem(kCannotSave, 'no IndexedDB');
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
