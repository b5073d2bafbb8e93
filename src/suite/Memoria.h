#pragma once
// How the process keeps the memory it frees.

namespace suite {

// Memory freed by a large lookup, tree or table stays in the process for the next one instead
// of going back to the system: blocks up to 32 MB come from the heap, and up to 64 MB freed at
// its top is kept. Opening a tree of 100,000 centres again then touches no new pages (on a
// virtual machine the page faults of its fresh memory cost as much as building it). The peak
// does not grow: what is kept is used again. Called first thing in main; a no-op outside glibc.
void ConservarMemoriaLiberada();

} // namespace suite
