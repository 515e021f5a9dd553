#pragma once
// Whether the engine starts threads of its own. Natively it does: content files are read and
// scenes parsed on workers, and the desktop ad service raises its events on a worker, as the phone's
// would. The browser build has one thread (threads there need SharedArrayBuffer, so cross-origin
// isolation headers wherever the game is hosted, and phones pay for every worker), so that work runs
// in line on the main thread at the point where the native build would wait for it. A browser
// build compiled with -pthread gets the workers back.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ENGINE_WORKER_THREADS 0
#else
#define ENGINE_WORKER_THREADS 1
#endif
