#pragma once
// Sectorization figures the entity scene writes and the render module holds.

struct oSSectorStats
{
	bool m_bOn = false;
	unsigned m_uEnabledSectors = 0;
	unsigned m_uRegisteredSectors = 0;
	unsigned m_uEnabledSpawners = 0;
	unsigned m_uAllSpawners = 0;
};
