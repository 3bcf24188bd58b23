#pragma once
// The lens-flare runtime of a game object, in its least form: it keeps its
// saved fields (the settings object's name, the visibility, occlusion and
// occlusion radius) and the owner's visibility and emission call, and draws
// nothing yet. The lens render side grows it in place.
//
//     flare.GrabEmissionCall() = oCTCall1<oSLensFlareEmissionParam&>(this, &oCMyGo::_Flare);
//     flare.SetVisible(lit);          // the owner's visibility rule decides
//
// Main thread only.

#include "Engine/oGoComponent.h"
#include "Kernel/oCall.h"
#include "Math/oVec.h"

// Where a flare comes from, which way it faces and how bright it is.
struct oSLensFlareEmissionParam
{
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 1.f);
	float m_fIntensity = 1.f; // 0 or less emits nothing
};

class oCGoCptLensFlareRuntime : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptLensFlareRuntime, oCGoComponent, 0xD6005) public : oCGoCptLensFlareRuntime();

	// The component part, the settings object's name, then by stored minor:
	// visibility (1), a retired bool (2 to 4), occlusion (3), radius (4).
	bool Serialize(oISerializer& s) override;
	void OnGameUnregister() override;

	// Unchanged values change nothing.
	void SetVisible(bool visible) { m_bVisible = visible; }
	bool GetVisible() const { return m_bVisible; }
	bool GetOccluded() const { return m_bOcclusion; }
	float GetOcclusionRadius() const { return m_fOcclusionRadius; }

	// The owner's emission call; fills the parameters of one emission.
	oCTCall1<oSLensFlareEmissionParam&>& GrabEmissionCall() { return m_oEmission; }
	// Pre-filled as a runtime does, then the owner's call.
	oSLensFlareEmissionParam ComputeEmission() const;

	oCTGoPtr<oCGameObject> m_pSettings; // the settings object, by name

private:
	oCTCall1<oSLensFlareEmissionParam&> m_oEmission;
	bool m_bVisible = true;
	bool m_bStoredVisibility = true; // saved; no run-time effect
	bool m_bOcclusion = true;
	float m_fOcclusionRadius = 0.1f; // metres
};
