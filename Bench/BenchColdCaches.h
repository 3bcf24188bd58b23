#pragma once
// Evicts the processor caches: a walk over a block larger than the last
// level, one write a line. Run with the timer paused before a timed step, it
// makes a small working set pay the memory a large one pays: per item, a
// cold small run beside a warm large one tells the cache's share of a
// growth from the algorithm's.

#include <cstddef>
#include <vector>

inline void oBenchEvictCaches()
{
	static std::vector<unsigned char> s_aBlock(size_t(96) << 20);
	static unsigned char s_uRound = 0;
	++s_uRound;
	for (size_t i = 0; i < s_aBlock.size(); i += 64)
		s_aBlock[i] = static_cast<unsigned char>(s_aBlock[i] + s_uRound);
}
