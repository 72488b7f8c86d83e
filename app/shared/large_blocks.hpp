#pragma once

namespace tondril {

// Has the C library take blocks of 4 MiB and more (a large folder's names, their sort keys)
// straight from the system and give them back when they are freed. By default it raises
// that bound to the largest block freed so far, after which such blocks stay in the heap:
// a run over a million files, which reads the folder again at its end, then holds about
// 50 MiB it no longer uses. Called once, first thing at start-up.
void giveLargeBlocksBack();

} // namespace tondril
