#pragma once
// Readies the calling thread's memory allocator ahead of its first real
// work: a thread's first allocations make its own heap, and a first large
// block freed lets later ones come from the heaps instead of a fresh mapping
// each, whose unmapping interrupts every thread. A first decode would pay both.

void warmAllocator();
