#pragma once
// The level-merge call: what level cooking runs on a loaded level before it
// saves it again, so that a tool linked into the cooker (the mesh merger of
// the physics level objects) can rewrite the level. Empty until a start-up
// hook fills it; an empty call does nothing.
//
//     g_oLevelMergeCall.Set(&oMergeLevel);
//     g_oLevelMergeCall.Call(level, info);

class oCGameLevel;
class oCResourceCookingInfo;

class oCLevelMergeCall
{
public:
	typedef void (*oTFunction)(oCGameLevel& level, oCResourceCookingInfo& info);

	void Set(oTFunction function) { m_pFunction = function; }
	void Clear() { m_pFunction = nullptr; }
	bool IsEmpty() const { return m_pFunction == nullptr; }
	oTFunction Get() const { return m_pFunction; }
	void Call(oCGameLevel& level, oCResourceCookingInfo& info) const
	{
		if (m_pFunction)
			m_pFunction(level, info);
	}

private:
	oTFunction m_pFunction = nullptr;
};

extern oCLevelMergeCall g_oLevelMergeCall;
