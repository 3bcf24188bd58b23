#pragma once
// Injected random draws for the behaviour tests: the listed draws in turn,
// then 0; the previous source comes back when the scope ends.

#include <cstddef>
#include <vector>

#include "Tarn/Enemies/oK7Random.h"

struct K7BehaviorDraws
{
	explicit K7BehaviorDraws(std::vector<int> draws)
	{
		Draws() = std::move(draws);
		Next() = 0;
		m_pPrevious = oK7SetRandomSource(&Draw);
	}
	~K7BehaviorDraws() { oK7SetRandomSource(m_pPrevious); }
	static std::size_t Taken() { return Next(); }

private:
	static std::vector<int>& Draws()
	{
		static std::vector<int> draws;
		return draws;
	}
	static std::size_t& Next()
	{
		static std::size_t next = 0;
		return next;
	}
	static int Draw()
	{
		std::size_t const i = Next()++;
		return i < Draws().size() ? Draws()[i] : 0;
	}
	oTK7RandomSource m_pPrevious = nullptr;
};
