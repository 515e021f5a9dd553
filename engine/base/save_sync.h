#pragma once
// Lasting storage for the save folder. On the desktop a write that fsync has returned from is on
// the disk, and there is nothing more to do. In the browser the save folder is a file system in
// memory that the page mirrors into IndexedDB: a file written there lasts (survives a reload or a
// closed tab) only once the page has copied it over, which happens asynchronously.
//
// Every writer of the save folder that promises durability (the progress store's commits, the
// notification schedule) calls RequestSaveSync once its write has returned: the copy is then queued
// before the writer's own call returns, and the page runs it within a frame or so (one copy at a
// time; writes during a copy get one more copy after it). Log lines never ask for one.

namespace engine {

void RequestSaveSync();

} // namespace engine
