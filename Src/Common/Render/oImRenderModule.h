#pragma once
// oCImRenderModule: the per-frame side of the immediate-mode debug renderer
// (oCImRenderer). The engine updates it once a frame before the UI; until the
// debug-draw lines are drawn by the renderer it only counts its updates.

struct oSTime;

class oCImRenderModule
{
public:
	// The one module, built on first use.
	static oCImRenderModule& Grab();

	void Update(oSTime const& time);
	unsigned int GetUpdateCount() const { return m_uUpdates; }

private:
	unsigned int m_uUpdates = 0;
};
