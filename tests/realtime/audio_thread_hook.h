// Watches the audio threads for what they must never do: allocate or free memory, or
// take a lock. Linked into a program, it stands in for the C library's allocation
// functions (every operator new ends in malloc) and for the pthread lock and wait
// functions, and counts each call made on a thread marked as an audio thread. The first
// offence's stack (and the first allocation's) is kept, to be printed from another thread.
//
// Not for sanitizer builds: they stand in for the same functions.
#pragma once

#include <cstdio>

namespace audio_thread_hook {

// Call once from main before any audio thread runs: loads what the stack capture needs.
void prepare();
// The calling thread is an audio thread from now on, until it ends.
void mark_audio_thread();

struct Counts {
    long allocations;  // malloc, calloc, realloc, free, aligned forms, operator new/delete
    long locks;        // pthread mutex, rwlock and spin locks, condition and semaphore waits
};
Counts counts();
void reset();
// "none", or the function of the first offence and its stack, symbolised.
void print_first_offence(std::FILE* out);
// The same for the first allocation or free alone.
void print_first_allocation(std::FILE* out);

}  // namespace audio_thread_hook
