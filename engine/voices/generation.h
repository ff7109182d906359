// The engine is compiled twice from these sources, once per program generation.
// SYNTH_DESK=1 selects the window program's generation (virtual INSTRUMENT base,
// pattern banks, LFO, noise, waveform selectors, notices); SYNTH_DESK=0 the console one.
// Each generation lives in its own namespace so both can sit in one binary (tools, tests).
#pragma once

#ifndef SYNTH_DESK
#error "SYNTH_DESK must be defined to 0 (console generation) or 1 (desk generation)"
#endif

#if SYNTH_DESK
#define SYNTH_NS desk
#define SYNTH_VIRTUAL_BASE virtual
#else
#define SYNTH_NS term
#define SYNTH_VIRTUAL_BASE
#endif
