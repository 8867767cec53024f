#pragma once
// Memory the program has freed, handed back to the system.

namespace qht {

// Returns the heap's free pages to the system where the C library can
// (glibc); elsewhere it does nothing. The start frees what it passed through
// (the numbers of the set's check, the buffers of the order), which the heap
// would otherwise keep resident for the rest of the run.
void ReturnFreedHeap();

}  // namespace qht
