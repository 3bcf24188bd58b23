#pragma once
// Layer effectors give gameplay meaning to one ground sub-layer of a
// height-map terrain: the RGBA layer (input layer 1) splits the ground into
// sub-layers 0 (no channel) to 4 (alpha before blue before green before
// red), and an effector bound to one of them says what the ground is there.
// The terrain owns its effectors; for a point it returns the first
// character-interaction effector of the sub-layer under it:
//
//     if (oCHmCharacterInteractionLayerEffector* e = hm.GetEffectorAtLocalPos(xz))
//         flags = e->ComputeUserFlags();   // bit surface + 8, and the user flag
//
// Main thread only.

#include <cstdint>

#include "Game/Terrain/oHmInputLayer.h"

class oIHmLayerEffector : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIHmLayerEffector, oISerializable, 295343955)
	oREFLECTED_ABSTRACT
public:
	oIHmLayerEffector() = default;
	oIHmLayerEffector(oIHmLayerEffector const&) = delete;
	oIHmLayerEffector& operator=(oIHmLayerEffector const&) = delete;

	// From minor 1, the selector (embedded).
	bool Serialize(oISerializer& s) override;

	// Binds the selector list to this effector and the selector to RGBA layers.
	virtual void Setup(oCBasicHeightMapGo& hm);
	virtual void Destroy() = 0;
	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}

	oCBasicHeightMapGo* GetHm() const { return m_pHm; }
	oCHmInputLayerSelector const& GetSelector() const { return m_oSelector; }
	oCHmInputLayerSelector& GrabSelector() { return m_oSelector; }

protected:
	oCBasicHeightMapGo* m_pHm = nullptr;
	oCHmInputLayerSelector m_oSelector;
	oCHmInputLayerSelectorList m_oSelectors;
};

class oCHmCharacterInteractionLayerEffector : public oIHmLayerEffector
{
	oREFLECTED_VIRTUAL_CLASS(oCHmCharacterInteractionLayerEffector, oIHmLayerEffector, 295349987)
public:
	// The surface flag, the user flag, from minor 1 the use-user-flag switch
	// (on for data of minor 0).
	bool Serialize(oISerializer& s) override;
	void Destroy() override {}

	// Game user flags start at 8: the surface's flag is surface flag + 8.
	static constexpr int c_iFirstGameUserFlag = 8;
	bool HasSurfaceFlag(int surface) const { return surface == m_iSurfaceFlag; }
	bool HasGameUserFlag(int flag) const { return int64_t(flag) == int64_t(m_iSurfaceFlag) + c_iFirstGameUserFlag; }
	// Bit (surface flag + 8), and bit (user flag) when used; a flag outside
	// 0 to 31 sets no bit.
	uint32_t ComputeUserFlags() const;

	bool m_bUseUserFlag = false;
	int m_iUserFlag = 0;
	int m_iSurfaceFlag = 0;

	// The labels shown for the user flags and the surface kinds, set by the
	// game when its game object is built: views of tables that live for the
	// whole run (none until then).
	static oCTStr<char> const* s_UserFlagNames;
	static unsigned s_uUserFlagCount;
	static oCTStr<char> const* s_SurfaceFlagNames;
	static unsigned s_uSurfaceFlagCount;
};

// The surface flag of a contact: the effector's, or -1 without one.
inline int oHmGetSurfaceFlag(oCHmCharacterInteractionLayerEffector const* effector)
{
	return effector ? effector->m_iSurfaceFlag : -1;
}
