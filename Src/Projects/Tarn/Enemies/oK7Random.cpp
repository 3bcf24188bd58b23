/*
 * Gives callers one replaceable source of draws and folds negative draws into the non-negative
 * range.
 */
#include "Tarn/Enemies/oK7Random.h"

#include <cstdlib>

namespace
{
	oTK7RandomSource g_pK7RandomSource = nullptr;
}

int oK7Random()
{
	int const draw = g_pK7RandomSource ? g_pK7RandomSource() : std::rand();
	// Maps -1 to 0 and INT_MIN to INT_MAX; plain negation of INT_MIN would overflow.
	return draw < 0 ? -(draw + 1) : draw;
}

oTK7RandomSource oK7SetRandomSource(oTK7RandomSource source)
{
	oTK7RandomSource const previous = g_pK7RandomSource;
	g_pK7RandomSource = source;
	return previous;
}
