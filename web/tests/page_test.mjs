// The game's page in headless chromium, driven through the DevTools protocol (node 20's WebSocket,
// no packages): the site is served from 127.0.0.1 by this script, the browser gets a fresh profile.
//
//   node --experimental-websocket page_test.mjs SITE [--chromium PATH] [--shots DIR] [--only NAME,...]
//                                             [--frame] [--load]
//
// Checks, in order (each names itself when it fails):
//   menu-draws         the menu is drawn at 1280x720 and on a portrait phone (the picture is not blank)
//   touch-start        a touch on Start reaches the level select; touches on level 1 and the coach
//                      start it, with the on-screen driving controls shown
//   autopilot-level-1  ?autopilot completes level 1 in the page, and the saves are copied over
//   coins-survive      after a reload the coins the level paid are still there
//   closed-tab         a tab crashed at the moment level 1 pays its coins keeps them (a second run)
//   second-tab         a second tab on the same saves says the game is open elsewhere and stops,
//                      in a player's words
//   no-exit            the menu offers no Exit (the browser closes a tab)
//   site               the site folder holds only what a host serves (no build files), with gzip and
//                      brotli copies; the page installs: its manifest and icons, its service worker
//   offline            after a first visit, with the site's server stopped, a reload draws the menu
//   wheel              with the wheel chosen in Settings, two fingers drive level 1: one turns the
//                      on-screen wheel, one holds the gas
//   storage-cleared    the site's storage cleared under a running game: the page says so, plays on
//   tap-pause          a tap on the level's Pause button, at the middle of where it is drawn, pauses
//                      (on a phone under the stand-in banner, and on a wide screen without it)
//   no-webgl           with WebGL turned off the page says so instead of starting
// --shots DIR also writes pictures to look at (the loading bar; the menu and a level at 1280x720 and
// 1080x2340; the message without WebGL) and prints the page's frame rate in the level at both sizes.
// --frame and --load measure instead of checking (measure.mjs): the level's frame beside a reference
// page that only clears and presents a canvas of the same size, with where the time goes (the
// profiler's busiest functions, the tracing's busiest threads); and the time to the menu on an
// emulated 10 Mbit/s line with 40 ms of latency.
import {spawn} from 'node:child_process';
import {createReadStream, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {dirname, extname, join, normalize} from 'node:path';
import {fileURLToPath} from 'node:url';
import {measureFrames, measureLoad} from './measure.mjs';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
    const at = argv.indexOf(name);
    return at >= 0 ? argv[at + 1] : fallback;
};
const site = argv[0];
const chromiumPath = option('--chromium', '/usr/bin/chromium');
const shots = option('--shots', '');
const only = option('--only', '');
const measuring = argv.includes('--frame') || argv.includes('--load');
const here = dirname(fileURLToPath(import.meta.url));
if (!site || !statSync(join(site, 'index.html'), {throwIfNoEntry: false})) {
    console.error('page_test: usage: page_test.mjs SITE (the folder with index.html, busgame.js, ...)');
    process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the site ----------------------------------------------------------------------------------

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
               '.png': 'image/png'};
function serve() {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        // The measurements' reference page lives beside this script, not in the site.
        const file = path === '/reference.html' ? join(here, 'reference.html')
                                                : join(site, path === '/' ? 'index.html' : path);
        const info = path.includes('..') ? null : statSync(file, {throwIfNoEntry: false});
        if (!info || !info.isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        // As a host serves the site (scripts/play-web.sh): the brotli or gzip copy where the browser
        // takes it; kept by the browser, asked again each visit (a 304 when unchanged).
        const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache', 'Last-Modified': info.mtime.toUTCString(),
                         'Vary': 'Accept-Encoding'};
        if (request.headers['if-modified-since'] &&
            Math.floor(info.mtimeMs / 1000) <= Date.parse(request.headers['if-modified-since']) / 1000) {
            response.writeHead(304, headers);
            response.end();
            return;
        }
        const accepts = request.headers['accept-encoding'] || '';
        let body = file;
        for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
            const copy = statSync(file + suffix, {throwIfNoEntry: false});
            if (accepts.includes(encoding) && copy) {
                headers['Content-Encoding'] = encoding;
                body = file + suffix;
                break;
            }
        }
        headers['Content-Length'] = statSync(body).size;
        response.writeHead(200, headers);
        createReadStream(body).pipe(response);
    });
    // Closing ends the keep-alive connections too, as a server that stops does.
    const sockets = new Set();
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    server.stop = () => new Promise((resolve) => {
        server.close(resolve);
        for (const socket of sockets) {
            socket.destroy();
        }
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the browser -------------------------------------------------------------------------------

async function launch(extraFlags) {
    const profile = mkdtempSync(join(tmpdir(), 'busgame-page-'));
    const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                   '--disable-background-networking', '--disable-component-update', '--disable-sync',
                   '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio',
                   '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
                   '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', ...extraFlags];
    if (process.getuid && process.getuid() === 0) {
        flags.push('--no-sandbox');
    }
    // In a process group of its own, so that closing ends its helpers too.
    const child = spawn(chromiumPath, [...flags, 'about:blank'], {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
    const endpoint = await new Promise((resolve, reject) => {
        let text = '';
        const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text.slice(-500))), 30000);
        child.stderr.on('data', (chunk) => {
            text += chunk;
            const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
            if (m) {
                clearTimeout(timer);
                resolve(m[1]);
            }
        });
        child.on('exit', (code) => reject(new Error(`chromium exited with ${code}: ${text.slice(-500)}`)));
    });
    const port = new URL(endpoint).port;
    let page = null;
    for (let i = 0; i < 50 && !page; ++i) {
        const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        page = list.find((t) => t.type === 'page');
        if (!page) {
            await sleep(100);
        }
    }
    const cdp = await connect(page.webSocketDebuggerUrl);
    return {
        cdp,
        port,
        close: async () => {
            cdp.socket.close();
            const exited = new Promise((resolve) => (child.exitCode !== null ? resolve() : child.on('exit', resolve)));
            try {
                process.kill(-child.pid, 'SIGTERM');
            } catch {
                // already gone
            }
            await exited;
            // The helpers of the group may still be closing their files in the profile for a moment.
            for (let i = 0; i < 5; ++i) {
                try {
                    process.kill(-child.pid, 0);
                    await sleep(100);
                } catch {
                    break;
                }
            }
            rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
        },
    };
}

function connect(url) {
    const socket = new WebSocket(url);
    const waiting = new Map();
    let next = 1;
    socket.addEventListener('message', (event) => {
        const message = JSON.parse(event.data);
        const entry = waiting.get(message.id);
        if (entry) {
            waiting.delete(message.id);
            message.error ? entry.reject(new Error(`${entry.method}: ${message.error.message}`))
                          : entry.resolve(message.result);
        }
    });
    const send = (method, params = {}) => new Promise((resolve, reject) => {
        const id = next++;
        waiting.set(id, {resolve, reject, method});
        socket.send(JSON.stringify({id, method, params}));
    });
    return new Promise((resolve, reject) => {
        socket.addEventListener('open', () => resolve({socket, send}));
        socket.addEventListener('error', () => reject(new Error('cannot reach the page over DevTools')));
    });
}

// ---- the page ----------------------------------------------------------------------------------

async function evaluate(cdp, expression) {
    const result = await cdp.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (result.exceptionDetails) {
        throw new Error(`${expression}: ${result.exceptionDetails.exception?.description ||
                                          result.exceptionDetails.text}`);
    }
    return result.result.value;
}

// Polls `expression` until it is truthy; fails with what the page last said.
async function waitFor(cdp, what, expression, seconds) {
    const giveUp = Date.now() + seconds * 1000;
    for (;;) {
        const value = await evaluate(cdp, expression);
        if (value) {
            return value;
        }
        const state = await evaluate(cdp,
            `window.busgamePage ? JSON.stringify({state: busgamePage.state, frames: busgamePage.frames, ` +
            `last: busgamePage.lines.slice(-6)}) : 'no page'`);
        if (Date.now() > giveUp || /"state":"(failed|ended)"/.test(state)) {
            throw new Error(`${what}: not within ${seconds} s (page: ${state})`);
        }
        await sleep(250);
    }
}

async function size(cdp, width, height, scale) {
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   {width, height, deviceScaleFactor: scale, mobile: width < height,
                    screenOrientation: width < height ? {type: 'portraitPrimary', angle: 0}
                                                      : {type: 'landscapePrimary', angle: 90}});
}

async function open(cdp, query, framesDrawn = 10) {
    await cdp.send('Page.navigate', {url: `${origin}/index.html${query}`});
    await waitFor(cdp, 'the game draws', `window.busgamePage && busgamePage.frames >= ${framesDrawn}`, 120);
}

// The page's picture, with what the browser reads of it: how many colours, and the share of the
// most common one (a blank or single-colour canvas is one colour at ~100 %).
async function capture(cdp, file) {
    const {data} = await cdp.send('Page.captureScreenshot', {format: 'png'});
    if (file) {
        writeFileSync(file, Buffer.from(data, 'base64'));
    }
    return evaluate(cdp, `new Promise((resolve) => {
        const image = new Image();
        image.onload = () => {
            const c = document.createElement('canvas');
            c.width = image.width; c.height = image.height;
            const g = c.getContext('2d');
            g.drawImage(image, 0, 0);
            const px = g.getImageData(0, 0, c.width, c.height).data;
            const counts = new Map();
            for (let i = 0; i < px.length; i += 4 * 7) {
                const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
                counts.set(key, (counts.get(key) || 0) + 1);
            }
            const top = Math.max(...counts.values());
            resolve({width: c.width, height: c.height, colours: counts.size, topShare: top / (px.length / 28)});
        };
        image.src = 'data:image/png;base64,${data}';
    })`);
}

function expectPicture(row, picture) {
    // A blank canvas is one colour at ~100 %; a phone's upright menu is 80 % its flat backdrop.
    if (picture.colours < 40 || picture.topShare > 0.9) {
        throw new Error(`${row}: the picture is blank (${picture.width}x${picture.height}, ` +
                        `${picture.colours} colours, the commonest ${Math.round(picture.topShare * 100)} %)`);
    }
}

async function expectLine(cdp, line, seconds) {
    const call = `busgamePage.expect(${JSON.stringify(line)})`;
    const giveUp = Date.now() + seconds * 1000;
    for (;;) {
        const answer = await evaluate(cdp, call);
        if (answer === '') {
            return;
        }
        if (Date.now() > giveUp) {
            throw new Error(`${line}: ${answer}`);
        }
        await sleep(200);
    }
}

async function click(cdp, path) {
    const at = await waitFor(cdp, `${path} shown`, `busgamePage.centre(${JSON.stringify(path)})`, 30);
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
        await cdp.send('Input.dispatchMouseEvent', {type, x: at.x, y: at.y, button: 'left', clickCount: 1});
        await sleep(50);
    }
}

async function tap(cdp, path) {
    const at = await waitFor(cdp, `${path} shown`, `busgamePage.centre(${JSON.stringify(path)})`, 30);
    const point = [{x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
    await sleep(80);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// ---- the checks --------------------------------------------------------------------------------

const checks = [
    {name: 'menu-draws', run: async ({cdp}) => {
        // Loaded in landscape, then the phone turned to portrait under the running game: the canvas
        // follows at the device's pixels and the menu is laid out again.
        await size(cdp, 1280, 720, 1);
        await open(cdp, '');
        await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 60);
        for (const [row, w, h, scale] of [['landscape 1280x720', 1280, 720, 1], ['portrait phone 360x780', 360, 780, 2]]) {
            await size(cdp, w, h, scale);
            const frames = await evaluate(cdp, 'busgamePage.frames');
            await waitFor(cdp, `${row}: frames after the resize`, `busgamePage.frames >= ${frames + 5}`, 30);
            await sleep(300); // the menu's opening animation
            const canvas = await evaluate(cdp, `[Module.canvas.width, Module.canvas.height]`);
            if (canvas[0] !== w * scale || canvas[1] !== h * scale) {
                throw new Error(`${row}: the canvas draws at ${canvas[0]}x${canvas[1]}, not at the device's pixels`);
            }
            const picture = await capture(cdp, '');
            if (picture.width !== w * scale || picture.height !== h * scale) {
                throw new Error(`${row}: the page's picture is ${picture.width}x${picture.height}`);
            }
            expectPicture(`menu, ${row}`, picture);
        }
    }},
    {name: 'touch-start', run: async ({cdp}) => {
        await size(cdp, 800, 450, 1);
        await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
        await open(cdp, '');
        await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 60);
        await tap(cdp, 'Canvas/MenuPanel/StartButton');
        await expectLine(cdp, 'expect active Canvas/LevelSelectionPanel yes', 10);
        // On into level 1 by touch, where the on-screen driving controls show for a touch screen.
        await tap(cdp, 'Canvas/LevelSelectionPanel/Levels/Level1');
        await expectLine(cdp, 'expect active Canvas/CarSelectionPanel yes', 10);
        await tap(cdp, 'Canvas/CarSelectionPanel/ActionButton');
        await expectLine(cdp, 'expect scene MySceneMobile', 30);
        await expectLine(cdp, 'expect active Canvas/GamePlayPanel/TouchControls yes', 20);
        await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: false});
    }},
    {name: 'autopilot-level-1', run: async ({cdp}) => {
        // Small: the software renderer's cost follows the pixels, and the level plays in real time.
        await size(cdp, 480, 270, 1);
        await open(cdp, '?autopilot&seed=7');
        await waitFor(cdp, 'the autopilot completes level 1',
                      `busgamePage.lines.some((l) => l.startsWith('autopilot'))`, 150);
        const lines = await evaluate(cdp, 'busgamePage.lines');
        if (!lines.includes('autopilot: level completed')) {
            throw new Error(`the autopilot did not complete level 1: ${lines.slice(-8).join(' | ')}`);
        }
        await expectLine(cdp, 'expect store int TotalCoins 505', 5);
        await waitFor(cdp, 'the saves are copied into IndexedDB', 'busgamePage.saveCopies() > 0', 10);
    }},
    {name: 'coins-survive', run: async ({cdp}) => {
        await size(cdp, 480, 270, 1);
        await open(cdp, '', 3);
        await expectLine(cdp, 'expect store int TotalCoins 505', 30);
    }},
    {name: 'second-tab', run: async ({cdp, port}) => {
        await size(cdp, 480, 270, 1);
        await open(cdp, '', 3); // the first tab plays, and holds the saves
        const response = await fetch(`http://127.0.0.1:${port}/json/new?${origin}/index.html`, {method: 'PUT'});
        const target = await response.json();
        const second = await connect(target.webSocketDebuggerUrl);
        try {
            await waitFor(second, 'the second tab stops', `window.busgamePage && busgamePage.state === 'ended'`, 60)
                .catch(() => {});
            const shown = await evaluate(second, `document.getElementById('message').hidden ? '' : ` +
                                                 `document.getElementById('message-text').textContent`);
            if (!/another tab/.test(shown)) {
                throw new Error(`the second tab does not say the game is open elsewhere ("${shown}")`);
            }
            if (/\/home|\/web_user|error:|busgame:/.test(shown)) {
                throw new Error(`the second tab's message is not in a player's words ("${shown}")`);
            }
            await expectLine(cdp, 'expect store int TotalCoins 505', 5); // the first tab plays on
        } finally {
            second.socket.close();
            await fetch(`http://127.0.0.1:${port}/json/close/${target.id}`);
            // The checks' tab in front again, or its animation frames stay stopped.
            const {targetInfo} = await cdp.send('Target.getTargetInfo');
            await fetch(`http://127.0.0.1:${port}/json/activate/${targetInfo.targetId}`);
        }
    }},
    {name: 'no-exit', run: noExit},
    {name: 'site', run: siteFiles},
    // Plays a level in real time in a browser of its own while the checks after it run.
    {name: 'closed-tab', run: closedTabKeepsCoins, background: true},
    {name: 'offline', run: offline},
    {name: 'wheel', run: drivesWithTheWheel},
    {name: 'storage-cleared', run: storageCleared},
    {name: 'tap-pause', run: tapPauseWhereDrawn},
];

const origin = await (async () => {
    const server = await serve();
    process.on('exit', () => server.close());
    return `http://127.0.0.1:${server.address().port}`;
})();

if (measuring) {
    const browser = await launch([]);
    try {
        if (argv.includes('--frame')) {
            await measureFrames(browser.cdp, {origin, open, size, waitFor, sleep, evaluate});
        }
        if (argv.includes('--load')) {
            await measureLoad(browser.cdp, {origin, size, waitFor, sleep, evaluate});
        }
    } finally {
        await browser.close();
    }
    process.exit(0);
}

let failed = 0;
const began = Date.now();
const browser = await launch([]);
try {
    const background = [];
    for (const check of checks) {
        if (only && !only.split(',').includes(check.name)) {
            continue;
        }
        const started = Date.now();
        const run = check.run(browser).then(() => {
            console.log(`page_test: ${check.name}: ok (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        }, (error) => {
            ++failed;
            console.log(`page_test: ${check.name}: FAILED: ${error.message}`);
        });
        if (check.background) {
            background.push(run);
        } else {
            await run;
        }
    }
    await Promise.all(background);
    if (shots) {
        await takeShots(browser.cdp, shots);
    }
} finally {
    await browser.close();
}

if (!only || only === 'no-webgl') {
    const started = Date.now();
    const bare = await launch(['--disable-3d-apis']);
    try {
        await bare.cdp.send('Page.navigate', {url: `${origin}/index.html`});
        await waitFor(bare.cdp, 'the page gives up', `window.busgamePage && busgamePage.state === 'failed'`, 20)
            .catch(() => {});
        const shown = await evaluate(bare.cdp,
            `!document.getElementById('message').hidden && document.getElementById('message-text').textContent`);
        if (!shown || !/WebGL 2/.test(shown)) {
            ++failed;
            console.log(`page_test: no-webgl: FAILED: the page shows no message about WebGL 2 (${shown})`);
        } else {
            console.log(`page_test: no-webgl: ok (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        }
        if (shots) {
            await size(bare.cdp, 360, 780, 2);
            await capture(bare.cdp, join(shots, 'page-no-webgl-720x1560.png'));
        }
    } finally {
        await bare.close();
    }
}

console.log(`page_test: ${failed === 0 ? 'all passed' : failed + ' failed'} in ${((Date.now() - began) / 1000).toFixed(1)} s`);
process.exit(failed === 0 ? 0 : 1);

// ---- the phone page's checks -------------------------------------------------------------------

// A tab of its own on the same browser, closed by the caller.
async function newTab(port, url) {
    const target = await (await fetch(`http://127.0.0.1:${port}/json/new?${url}`, {method: 'PUT'})).json();
    const tab = await connect(target.webSocketDebuggerUrl);
    let closed = false;
    tab.close = async () => {
        if (!closed) {
            closed = true;
            tab.socket.close();
            await fetch(`http://127.0.0.1:${port}/json/close/${target.id}`);
        }
    };
    return tab;
}

// Level 1 under the autopilot in a tab of its own, crashed the moment its coins are written (as a
// tab killed with the browser, or closed on the complete panel); the next visit has them. On a
// server and a browser of their own (their own saves, lock and window: a second tab of one
// browser would put the checks' tab behind it, where its animation frames stop), so that it plays
// while the next checks run.
async function closedTabKeepsCoins() {
    const server = await serve();
    const own = `http://127.0.0.1:${server.address().port}`;
    const browser = await launch([]);
    const port = browser.port;
    const tab = await newTab(port, 'about:blank');
    let again = null;
    try {
        await tab.send('Runtime.enable');
        await tab.send('Runtime.addBinding', {name: 'busgameCoinsWritten'});
        let paidTo = NaN; // the balance the level's pay made
        const closed = new Promise((resolve) => tab.socket.addEventListener('message', (event) => {
            const message = JSON.parse(event.data);
            if (message.method === 'Runtime.bindingCalled' && message.params.name === 'busgameCoinsWritten') {
                paidTo = parseInt(message.params.payload, 10);
                // At once, and the hard way: the page gets no further task to finish its copy in.
                tab.send('Page.crash').catch(() => {});
                resolve(sleep(200).then(() => tab.close()));
            }
        }));
        // Small: the level plays in real time beside the other checks, which want the processor.
        await tab.send('Emulation.setDeviceMetricsOverride', {width: 192, height: 108, deviceScaleFactor: 1, mobile: false});
        await tab.send('Page.navigate', {url: `${own}/index.html?autopilot&seed=7`});
        await waitFor(tab, 'the game draws', 'window.busgamePage && busgamePage.frames >= 3', 120);
        // After each durable write, once its copy has been handed over: the balance no longer 0,
        // the tab goes.
        await evaluate(tab, `(() => {
            const saves = Module.busgameSaves;
            const written = saves.written;
            saves.written = function () {
                written();
                Promise.resolve().then(() => {
                    const found = /found (-?\\d+)/.exec(busgamePage.expect('expect store int TotalCoins 0'));
                    if (found) {
                        busgameCoinsWritten(found[1]);
                    }
                });
            };
        })()`);
        if (!await Promise.race([closed.then(() => true), sleep(150000).then(() => false)])) {
            throw new Error('level 1 did not pay its coins within 150 s');
        }
        if (!(paidTo > 0)) {
            throw new Error(`level 1 paid nothing: the balance is ${paidTo}`);
        }
        await sleep(1000);
        again = await newTab(port, 'about:blank');
        await again.send('Emulation.setDeviceMetricsOverride', {width: 480, height: 270, deviceScaleFactor: 1, mobile: false});
        await again.send('Page.navigate', {url: `${own}/index.html`});
        await waitFor(again, 'the game draws again', 'window.busgamePage && busgamePage.frames >= 3', 120);
        await expectLine(again, `expect store int TotalCoins ${paidTo}`, 30);
    } finally {
        await tab.close();
        if (again) {
            await again.close();
        }
        await browser.close();
        await server.stop();
    }
}

async function noExit({cdp}) {
    await size(cdp, 480, 270, 1);
    await open(cdp, '', 3);
    await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 30);
    await expectLine(cdp, 'expect active Canvas/MenuPanel/StartButton yes', 5);
    await expectLine(cdp, 'expect active Canvas/MenuPanel/ExitButton no', 5);
}

// What a host would serve: the page's own files and their compressed copies, and nothing of the
// build (CMakeCache.txt, build.ninja, compile_commands.json, object files).
async function siteFiles({cdp}) {
    const allowed = /^(index\.html|busgame\.(js|wasm|data)|manifest\.webmanifest|sw\.js)(\.gz|\.br)?$|^icons\/[a-z0-9-]+\.png$/;
    const list = (folder, prefix = '') => readdirSync(folder, {withFileTypes: true}).flatMap((entry) =>
        entry.isDirectory() ? list(join(folder, entry.name), `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]);
    const files = list(site);
    const stray = files.filter((file) => !allowed.test(file));
    if (stray.length > 0) {
        throw new Error(`the site holds files a host should not serve: ${stray.slice(0, 8).join(', ')}`);
    }
    for (const file of ['busgame.wasm', 'busgame.data', 'busgame.js', 'index.html']) {
        for (const copy of [`${file}.gz`, `${file}.br`]) {
            if (!files.includes(copy)) {
                throw new Error(`the site has no ${copy}`);
            }
        }
    }
    // Installs: the manifest and its icons are found, and the service worker takes the page.
    await size(cdp, 480, 270, 1);
    await open(cdp, '', 3);
    const found = await evaluate(cdp, `(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const manifest = await (await fetch(link.href)).json();
        const icons = await Promise.all(manifest.icons.map(async (icon) => {
            const r = await fetch(new URL(icon.src, link.href));
            return r.ok && r.headers.get('Content-Type') === 'image/png' ? icon.sizes : '';
        }));
        const favicon = document.querySelector('link[rel=icon]');
        return JSON.stringify({name: manifest.name, display: manifest.display, icons,
                               favicon: favicon ? (await fetch(favicon.href)).ok : false, title: document.title});
    })()`);
    const manifest = JSON.parse(found);
    if (manifest.name !== 'Coach Bus' || !manifest.icons.includes('512x512') || !manifest.icons.includes('192x192') ||
        !manifest.favicon || manifest.title !== 'Coach Bus') {
        throw new Error(`the page does not install as a player expects: ${found}`);
    }
    // The service worker is there (what it keeps, the offline check shows).
    await waitFor(cdp, 'the service worker is registered', `navigator.serviceWorker.getRegistration()` +
                  `.then((r) => !!r && !!(r.active || r.waiting || r.installing))`, 30);
}

// The first visit leaves the game in the service worker's cache: with the server gone, a reload
// draws the menu. A server of its own, so that stopping it leaves the other checks theirs.
async function offline({cdp}) {
    const server = await serve();
    const own = `http://127.0.0.1:${server.address().port}`;
    try {
        await size(cdp, 480, 270, 1);
        await cdp.send('Page.navigate', {url: `${own}/index.html`});
        await waitFor(cdp, 'the game draws', 'window.busgamePage && busgamePage.frames >= 3', 120);
        await waitFor(cdp, 'the game is kept for offline play', `busgamePage.offline === 'ready' && ` +
                      `caches.keys().then((names) => Promise.all(names.map((n) => caches.open(n).then((c) => c.keys()))))` +
                      `.then((lists) => lists.some((keys) => keys.length >= 10))`, 60);
    } finally {
        await server.stop();
    }
    await cdp.send('Page.reload', {ignoreCache: false});
    await sleep(1500); // Page.reload answers before the new document is there
    await waitFor(cdp, 'the game draws offline', 'window.busgamePage && busgamePage.frames >= 10', 60);
    await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 30);
    expectPicture('the menu offline', await capture(cdp, ''));
}

// Two fingers, as a phone's player drives with the wheel: one round the wheel, one on the gas.
async function touches(cdp, type, points) {
    await cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map(([id, x, y]) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1}))});
}
async function drivesWithTheWheel({cdp}, {width = 390, height = 844, scale = 1, picture = ''} = {}) {
    await size(cdp, width, height, scale);
    try {
        await open(cdp, '');
        await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 60);
        // The wheel chosen in Settings, by the mouse: the menu's ad card may take the first clicks
        // (it closes at a press, or after a while).
        await click(cdp, 'Canvas/MenuPanel/SettingsButton');
        await expectLine(cdp, 'expect active Canvas/MenuPanel/SettingsPanel yes', 10);
        for (let i = 0; i < 12 && await evaluate(cdp, `busgamePage.expect('expect label Canvas/MenuPanel/SettingsPanel/Controls/Label "Wheel"')`) !== ''; ++i) {
            await click(cdp, 'Canvas/MenuPanel/SettingsPanel/Controls');
            await sleep(700);
        }
        await expectLine(cdp, 'expect store int SteeringWheel 1', 5);
        await click(cdp, 'Canvas/MenuPanel/SettingsPanel/CloseButton');
        await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
        await tap(cdp, 'Canvas/MenuPanel/StartButton');
        await tap(cdp, 'Canvas/LevelSelectionPanel/Levels/Level1');
        await tap(cdp, 'Canvas/CarSelectionPanel/ActionButton');
        await expectLine(cdp, 'expect scene MySceneMobile', 30);
        await expectLine(cdp, 'expect active Canvas/GamePlayPanel/TouchControls/Wheel yes', 20);
        await expectLine(cdp, 'expect active Canvas/GamePlayPanel/TouchControls/SteerLeft no', 5);
        const wheel = await waitFor(cdp, 'the wheel shown', `busgamePage.centre('Canvas/GamePlayPanel/TouchControls/Wheel')`, 10);
        const gas = await waitFor(cdp, 'the gas shown', `busgamePage.centre('Canvas/GamePlayPanel/TouchControls/Gas')`, 10);
        const r = 40; // CSS pixels from the wheel's centre, inside its rim
        const round = (degrees) => [1, wheel.x + r * Math.sin(degrees * Math.PI / 180), wheel.y - r * Math.cos(degrees * Math.PI / 180)];
        await touches(cdp, 'touchStart', [round(0), [2, gas.x, gas.y]]);
        for (let d = 15; d <= 75; d += 15) {
            await sleep(120);
            await touches(cdp, 'touchMove', [round(d), [2, gas.x, gas.y]]);
        }
        // Turned a quarter of full lock and more, the bus on its way.
        await expectLine(cdp, 'expect field Canvas/GamePlayPanel/TouchControls/Wheel Icon.angle 75 12', 10);
        await waitFor(cdp, 'the bus drives', `busgamePage.expect('expect label Canvas/GamePlayPanel/Speedometer/Speed "0"') !== ''`, 20);
        if (picture) {
            await sleep(1500);
            await capture(cdp, picture);
        }
        await touches(cdp, 'touchEnd', []);
        await expectLine(cdp, 'expect field Canvas/GamePlayPanel/TouchControls/Wheel Icon.angle 0 0.5', 10);
    } finally {
        await touches(cdp, 'touchEnd', []).catch(() => {});
        await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: false});
    }
}

// Storage cleared under a running game (the browser's "clear site data"): said on the page, in a
// player's words, and the game plays on.
async function storageCleared({cdp}) {
    await size(cdp, 480, 270, 1);
    await open(cdp, '', 3);
    await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 30);
    await cdp.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb'});
    // A write: the settings' vibration row, through its hook (a click would need the panel open).
    await click(cdp, 'Canvas/MenuPanel/SettingsButton');
    await sleep(300);
    await click(cdp, 'Canvas/MenuPanel/SettingsPanel/Vibration');
    const shown = await waitFor(cdp, 'the page says the saves are not kept',
                                `!document.getElementById('notice').hidden && document.getElementById('notice').textContent`, 20);
    if (!/saves|progress/.test(shown) || /IndexedDB|error|busgame/.test(shown)) {
        throw new Error(`the page's notice is not in a player's words ("${shown}")`);
    }
    const frames = await evaluate(cdp, 'busgamePage.frames');
    await waitFor(cdp, 'the game plays on', `busgamePage.frames > ${frames + 10}`, 20);
}

// ---- the report's pictures ---------------------------------------------------------------------

async function takeShots(cdp, folder) {
    // The loading bar, on a slow line (2 MB a second), as a first visit sees it: without the game
    // kept by the service worker from the checks' visits.
    await size(cdp, 1280, 720, 1);
    await cdp.send('Page.navigate', {url: `${origin}/reference.html`});
    await evaluate(cdp, `navigator.serviceWorker.getRegistrations()
        .then((all) => Promise.all(all.map((r) => r.unregister())))
        .then(() => caches.keys()).then((names) => Promise.all(names.map((n) => caches.delete(n))))`);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 40, downloadThroughput: 2e6, uploadThroughput: 1e6});
    await cdp.send('Page.navigate', {url: `${origin}/index.html`});
    await waitFor(cdp, 'the loading bar moves', `/ of /.test(document.getElementById('status').textContent) && ` +
                  `parseFloat(document.getElementById('fill').style.width) > 20`, 60);
    await capture(cdp, join(folder, 'page-loading-1280x720.png'));
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    for (const [name, w, h, scale] of [['1280x720', 1280, 720, 1], ['1080x2340', 360, 780, 3]]) {
        await size(cdp, w, h, scale);
        await open(cdp, '');
        await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 60);
        await sleep(1500);
        await capture(cdp, join(folder, `page-menu-${name}.png`));
        await open(cdp, '?autopilot&seed=7');
        await waitFor(cdp, 'level 1 plays', `busgamePage.expect('expect scene MySceneMobile') === ''`, 60);
        // The frame rate over ten seconds of the level's first stop.
        await sleep(3000);
        const before = await evaluate(cdp, '[busgamePage.frames, performance.now()]');
        await sleep(10000);
        const after = await evaluate(cdp, '[busgamePage.frames, performance.now()]');
        const fps = ((after[0] - before[0]) * 1000 / (after[1] - before[1])).toFixed(1);
        await capture(cdp, join(folder, `page-level-${name}.png`));
        console.log(`page_test: shots at ${name}: ${fps} frames a second in the level`);
        if (process.env.PAGE_TEST_LINES) {
            console.log((await evaluate(cdp, 'busgamePage.lines')).join('\n'));
        }
    }
    // A phone, upright and across, driving level 1 with the on-screen wheel.
    for (const [name, w, h] of [['390x844', 390, 844], ['844x390', 844, 390]]) {
        await drivesWithTheWheel({cdp}, {width: w, height: h, scale: 3, picture: join(folder, `page-wheel-${name}x3.png`)});
    }
}

// ---- presses where the player sees the control ---------------------------------------------------

// The middle of what the page draws for the UI object at `path` (the renderer's own draw list), in
// the page's CSS pixels; waits until it is drawn.
async function drawnCentre(cdp, path) {
    const text = await waitFor(cdp, `${path} drawn`,
                               `Module.ccall('busgame_page_drawn_centre', 'string', ['string'], [${JSON.stringify(path)}])`,
                               30);
    const [x, y] = text.split(' ').map(parseFloat);
    return {x, y};
}

// A tap on the level's Pause button at the middle of where it is drawn pauses the game: on a phone
// with the stand-in ads' banner across the top (the buttons sit below its strip: they once answered
// a banner's height above where they were drawn), and on a wide screen without ads.
async function tapPauseWhereDrawn({cdp}) {
    const rows = [['a phone 390x844 under the stand-in banner', 390, 844, '?ads=demo'],
                  ['1280x720 without ads', 1280, 720, '']];
    for (const [row, w, h, query] of rows) {
        await size(cdp, w, h, 1);
        await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
        try {
            await open(cdp, query);
            await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 60);
            await tap(cdp, 'Canvas/MenuPanel/StartButton');
            await expectLine(cdp, 'expect active Canvas/LevelSelectionPanel yes', 10);
            await tap(cdp, 'Canvas/LevelSelectionPanel/Levels/Level1');
            await expectLine(cdp, 'expect active Canvas/CarSelectionPanel yes', 10);
            await tap(cdp, 'Canvas/CarSelectionPanel/ActionButton');
            await expectLine(cdp, 'expect active bus0 yes', 60);
            await expectLine(cdp, 'expect clock running', 10);
            const at = await drawnCentre(cdp, 'Canvas/GamePlayPanel/PauseButton');
            const point = [{x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
            await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
            await sleep(80);
            await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
            await expectLine(cdp, 'expect clock paused', 5).catch((error) => {
                throw new Error(`${row}: a tap at the drawn middle of Pause (${at.x}, ${at.y}): ${error.message}`);
            });
        } finally {
            await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: false});
        }
    }
}
