// The game's page in headless chromium, driven through the DevTools protocol (node 20's WebSocket,
// no packages): the site is served from 127.0.0.1 by this script, the browser gets a fresh profile.
//
//   node --experimental-websocket page_test.mjs SITE [--chromium PATH] [--shots DIR] [--only NAME]
//
// Checks, in order (each names itself when it fails):
//   menu-draws         the menu is drawn at 1280x720 and on a portrait phone (the picture is not blank)
//   touch-start        a touch on Start reaches the level select; touches on level 1 and the coach
//                      start it, with the on-screen driving controls shown
//   autopilot-level-1  ?autopilot completes level 1 in the page, and the saves are copied over
//   coins-survive      after a reload the coins the level paid are still there
//   second-tab         a second tab on the same saves says the game is open elsewhere and stops
//   exit               Exit and Yes, clicked with the mouse, end the game; the page says so
//   tap-pause          a tap on the level's Pause button, at the middle of where it is drawn, pauses
//                      (on a phone under the stand-in banner, and on a wide screen without it)
//   no-webgl           with WebGL turned off the page says so instead of starting
// --shots DIR also writes pictures to look at (the loading bar; the menu and a level at 1280x720 and
// 1080x2340; the message without WebGL) and prints the page's frame rate in the level at both sizes.
import {spawn} from 'node:child_process';
import {createReadStream, mkdtempSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
    const at = argv.indexOf(name);
    return at >= 0 ? argv[at + 1] : fallback;
};
const site = argv[0];
const chromiumPath = option('--chromium', '/usr/bin/chromium');
const shots = option('--shots', '');
const only = option('--only', '');
if (!site || !statSync(join(site, 'index.html'), {throwIfNoEntry: false})) {
    console.error('page_test: usage: page_test.mjs SITE (the folder with index.html, busgame.js, ...)');
    process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the site ----------------------------------------------------------------------------------

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
function serve() {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(site, path === '/' ? 'index.html' : path);
        const info = path.includes('..') ? null : statSync(file, {throwIfNoEntry: false});
        if (!info || !info.isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                                 'Content-Length': info.size, 'Cache-Control': 'no-store'});
        createReadStream(file).pipe(response);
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
    if (picture.colours < 40 || picture.topShare > 0.8) {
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
            await expectLine(cdp, 'expect store int TotalCoins 505', 5); // the first tab plays on
        } finally {
            second.socket.close();
            await fetch(`http://127.0.0.1:${port}/json/close/${target.id}`);
        }
    }},
    {name: 'exit', run: async ({cdp}) => {
        await size(cdp, 480, 270, 1);
        await open(cdp, '', 3);
        await expectLine(cdp, 'expect active Canvas/MenuPanel yes', 30);
        await click(cdp, 'Canvas/MenuPanel/ExitButton');
        await click(cdp, 'Canvas/MenuPanel/ExitDialog/YesButton');
        await waitFor(cdp, 'the game ends', `busgamePage.state === 'ended'`, 10).catch(() => {});
        const ended = await evaluate(cdp, `JSON.stringify({state: busgamePage.state, code: busgamePage.exitCode, ` +
                                          `title: document.getElementById('message-title').textContent})`);
        if (ended !== JSON.stringify({state: 'ended', code: 0, title: 'Thanks for playing'})) {
            throw new Error(`the page after Exit: ${ended}`);
        }
    }},
    {name: 'tap-pause', run: tapPauseWhereDrawn},
];

const origin = await (async () => {
    const server = await serve();
    process.on('exit', () => server.close());
    return `http://127.0.0.1:${server.address().port}`;
})();

let failed = 0;
const began = Date.now();
const browser = await launch([]);
try {
    for (const check of checks) {
        if (only && check.name !== only) {
            continue;
        }
        const started = Date.now();
        try {
            await check.run(browser);
            console.log(`page_test: ${check.name}: ok (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        } catch (error) {
            ++failed;
            console.log(`page_test: ${check.name}: FAILED: ${error.message}`);
        }
    }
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

// ---- the report's pictures ---------------------------------------------------------------------

async function takeShots(cdp, folder) {
    // The loading bar, on a slow line (2 MB a second).
    await size(cdp, 1280, 720, 1);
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
