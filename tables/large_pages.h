#pragma once
// Memory of many megabytes in large pages. In a virtual machine each fresh
// 4 KiB page a process touches costs a trip to the host, so that filling a
// buffer of a large file or table took longer than the work done on it; a
// 2 MiB page costs one trip for 512 of them.
#include <cstddef>

namespace qht {

// Asks that the whole 2 MiB blocks of [data, data + size) be given large pages
// when they are first touched; the rest, and a system without them, stay as
// they are. The bytes already there are kept; only the pages under them may change.
void AdviseLargePages(void* data, std::size_t size);

}  // namespace qht
