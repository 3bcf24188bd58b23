#pragma once
// The least of the input module that the platform shell writes into: the
// mouse-wheel step of the current frame (+1 up, -1 down, 0 none). The input
// module's step reads and clears it; the full oCInputModule grows from here.

#include "Kernel/oSingleton.h"

class oCInputModule : public oCTSingleton<oCInputModule>
{
public:
	oCInputModule() : m_iMouseWheel(0) {}
	oCInputModule(oCInputModule const&) = delete;
	oCInputModule& operator=(oCInputModule const&) = delete;

	int GetMouseWheel() const { return m_iMouseWheel; }
	void _SetMouseWheel(int step) { m_iMouseWheel = step; }

private:
	int m_iMouseWheel;
};
