#pragma once
// The one source of the enemies' random draws: the C library's rand() unless
// a replay (or a test) hands in its own draws. The sequence of rand() is the
// platform's, so nothing relies on a recorded sequence of it. Nothing here
// seeds the generator. Main thread only.
//
//     float f = oK7RandomFraction();     // (draw mod 1000) * 0.001
//     unsigned i = oK7RandomChoice(3);   // draw mod 3

typedef int (*oTK7RandomSource)();

// The next draw (non-negative).
int oK7Random();
// Null puts rand() back; returns the source it replaced.
oTK7RandomSource oK7SetRandomSource(oTK7RandomSource source);
inline float oK7RandomFraction() { return float(oK7Random() % 1000) * 0.001f; }
inline unsigned oK7RandomChoice(unsigned n) { return n ? unsigned(oK7Random()) % n : 0u; }
