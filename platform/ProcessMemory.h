#pragma once

// How the process's memory allocator gives memory back to the system.
namespace ProcessMemory {

// Freed memory goes back to the system at once rather than staying with the process. The C
// library otherwise learns from the first large block freed (an entry's body, a picture) to keep
// blocks of that size in its own heap, where a book open for hours would hold the largest entries
// it ever read.
void returnFreedMemory();

} // namespace ProcessMemory
