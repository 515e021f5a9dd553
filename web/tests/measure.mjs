// Measurements of the page, for the notes and for tuning (page_test.mjs --frame / --load): figures
// printed beside a reference measured in the same run, never checked against a number.
//
// measureFrames: at 390x844 three pixels a point (a phone upright) and at 1280x720, the frame of
//   level 1 under the autopilot beside the reference page (reference.html: a WebGL 2 canvas of the
//   same size, cleared and presented each animation frame), each over a few seconds of frames. Then,
//   in the level, where the time goes: the JavaScript profiler's busiest functions (by self time;
//   the module's functions carry names only in a build with them, `--profiling-funcs`) and the
//   tracing's busiest threads of every process (the page's main thread runs the game, the GPU
//   process's threads the drawing).
// measureLoad: a fresh visit on an emulated 10 Mbit/s line with 40 ms latency, from the navigation
//   to the menu drawn, and to the last byte of the page's downloads.

const kSeconds = 6; // of frames counted per figure

async function framesOver(cdp, evaluate, sleep, counter, seconds) {
    const before = await evaluate(cdp, `[${counter}, performance.now()]`);
    await sleep(seconds * 1000);
    const after = await evaluate(cdp, `[${counter}, performance.now()]`);
    const frames = after[0] - before[0];
    return {fps: frames * 1000 / (after[1] - before[1]), ms: frames > 0 ? (after[1] - before[1]) / frames : Infinity};
}

// The functions that took the most of the main thread's time, by self time.
async function profile(cdp, sleep, seconds) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', {interval: 200});
    await cdp.send('Profiler.start');
    await sleep(seconds * 1000);
    const {profile: p} = await cdp.send('Profiler.stop');
    await cdp.send('Profiler.disable');
    const interval = (p.endTime - p.startTime) / Math.max(1, p.samples.length); // microseconds
    const self = new Map();
    const byId = new Map(p.nodes.map((n) => [n.id, n]));
    for (const id of p.samples) {
        const node = byId.get(id);
        const f = node.callFrame;
        const name = `${f.functionName || '(anonymous)'} ${f.url ? f.url.split('/').pop() : ''}`.trim();
        self.set(name, (self.get(name) || 0) + interval);
    }
    const total = [...self.values()].reduce((a, b) => a + b, 0);
    return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 18)
        .map(([name, us]) => `${(100 * us / total).toFixed(1).padStart(5)} %  ${name}`);
}

// The threads that were busiest (the sum of their top-level events), as a share of the time traced.
async function trace(cdp, sleep, seconds) {
    const events = [];
    const done = new Promise((resolve) => {
        cdp.on('Tracing.dataCollected', (params) => events.push(...params.value));
        cdp.on('Tracing.tracingComplete', resolve);
    });
    await cdp.send('Tracing.start', {
        transferMode: 'ReportEvents',
        traceConfig: {includedCategories: ['toplevel', 'gpu', 'viz', 'cc', 'blink', 'v8', 'devtools.timeline',
                                           'disabled-by-default-devtools.timeline']},
    });
    await sleep(seconds * 1000);
    await cdp.send('Tracing.end');
    await done;
    const names = new Map(); // pid:tid -> "process / thread"
    const processes = new Map();
    for (const e of events) {
        if (e.ph === 'M' && e.name === 'process_name') {
            processes.set(e.pid, e.args.name);
        }
    }
    for (const e of events) {
        if (e.ph === 'M' && e.name === 'thread_name') {
            names.set(`${e.pid}:${e.tid}`, `${processes.get(e.pid) || e.pid} / ${e.args.name}`);
        }
    }
    // Top-level busy time per thread: complete events of the 'toplevel' category, which do not nest.
    const busy = new Map();
    let first = Infinity;
    let last = 0;
    for (const e of events) {
        if (e.ts) {
            first = Math.min(first, e.ts);
            last = Math.max(last, e.ts + (e.dur || 0));
        }
        if (e.ph === 'X' && e.cat && e.cat.split(',').includes('toplevel') && e.dur) {
            const key = `${e.pid}:${e.tid}`;
            busy.set(key, (busy.get(key) || 0) + e.dur);
        }
    }
    const span = Math.max(1, last - first);
    return [...busy.entries()].sort((a, b) => b[1] - a[1]).slice(0, 8)
        .map(([key, us]) => `${(100 * us / span).toFixed(0).padStart(4)} % busy  ${names.get(key) || key}`);
}

export async function measureFrames(cdp, {origin, open, size, waitFor, sleep, evaluate}) {
    const listeners = new Map();
    // The tracing's events arrive as protocol events; page_test's connection hands them on here.
    cdp.on = (method, handler) => listeners.set(method, handler);
    cdp.socket.addEventListener('message', (event) => {
        const message = JSON.parse(event.data);
        if (message.method && listeners.has(message.method)) {
            listeners.get(message.method)(message.params);
        }
    });
    const rows = [];
    for (const [name, w, h, scale] of [['390x844 at 3x', 390, 844, 3], ['1280x720', 1280, 720, 1]]) {
        await size(cdp, w, h, scale);
        await cdp.send('Page.navigate', {url: `${origin}/reference.html`});
        await waitFor(cdp, 'the reference page draws', 'window.referencePage && referencePage.frames > 30', 30);
        const reference = await framesOver(cdp, evaluate, sleep, 'referencePage.frames', kSeconds);
        await open(cdp, '?autopilot&seed=7');
        await waitFor(cdp, 'level 1 plays', `busgamePage.expect('expect scene MySceneMobile') === ''`, 90);
        await sleep(3000);
        const level = await framesOver(cdp, evaluate, sleep, 'busgamePage.frames', kSeconds);
        const functions = await profile(cdp, sleep, 3);
        const threads = await trace(cdp, sleep, 3);
        rows.push(`${name}: level ${level.ms.toFixed(1)} ms a frame (${level.fps.toFixed(1)} fps), reference ` +
                  `${reference.ms.toFixed(1)} ms (${reference.fps.toFixed(1)} fps): ${(level.ms / reference.ms).toFixed(2)} x`);
        console.log(`measure: ${rows[rows.length - 1]}`);
        console.log(`measure: ${name}, the busiest threads:\n  ${threads.join('\n  ')}`);
        console.log(`measure: ${name}, the main thread's busiest functions:\n  ${functions.join('\n  ')}`);
    }
    console.log(`measure: frames\n  ${rows.join('\n  ')}`);
}

export async function measureLoad(cdp, {origin, size, waitFor, sleep, evaluate}) {
    await size(cdp, 390, 844, 3);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    // 10 Mbit/s down, 5 up, 40 ms each way's latency: a good phone line.
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8});
    let bytes = 0;
    let lastByte = 0;
    const onMessage = (event) => {
        const message = JSON.parse(event.data);
        if (message.method === 'Network.loadingFinished') {
            bytes += message.params.encodedDataLength;
            lastByte = Date.now();
        }
    };
    cdp.socket.addEventListener('message', onMessage);
    await cdp.send('Page.navigate', {url: 'about:blank'});
    const started = Date.now();
    await cdp.send('Page.navigate', {url: `${origin}/index.html`});
    await waitFor(cdp, 'the menu shows', `window.busgamePage && busgamePage.frames > 0 && ` +
                  `busgamePage.expect('expect active Canvas/MenuPanel yes') === ''`, 120);
    const menu = (Date.now() - started) / 1000;
    await sleep(15000); // what loads while the menu shows
    cdp.socket.removeEventListener('message', onMessage);
    const all = (Math.max(lastByte, started) - started) / 1000;
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: false});
    console.log(`measure: load on 10 Mbit/s, 40 ms: the menu after ${menu.toFixed(2)} s; ` +
                `${(bytes / 1e6).toFixed(2)} MB over the wire, the last byte after ${all.toFixed(2)} s`);
}
