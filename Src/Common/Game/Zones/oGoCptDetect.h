#pragma once
// oCGoCptDetect: a component that answers, when asked, whether one target
// object stands inside a volume placed by a stored world transform. It fires
// nothing: the single-target, signal-less counterpart of the volume detector.
//
//     oCGoCptDetect& zone = ...;             // a component of some object
//     zone.SetTargetPtrName("level:Hero");   // resolved at start
//     zone.m_oTransform.SetTranslation(p);   // rows 0-2 the axes, row 3 the place
//     if (zone.Detect()) ...                 // strict for boxes
//
// The check warns "Detector has unknown target" for an empty or unfound
// target and reports a transform whose axes are not orthonormal (Detect
// assumes they are). Stored form (1.0): the component, the target, the
// volume, the transform; a volume of unknown kind or non-finite sizes is
// refused. Main thread only; not copyable.

#include "Engine/Objects/oGoComponent.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Math/Vectors/oMatrix.h"

class oCOBox3;

class oCGoCptDetect : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptDetect, oCGoComponent, 18320)
public:
	oCGoCptDetect() = default;
	oCGoCptDetect(oCGoCptDetect const&) = delete;
	oCGoCptDetect& operator=(oCGoCptDetect const&) = delete;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameStop() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The target's current position inside the volume; false while unresolved.
	bool Detect() const;
	void SetTargetPtrName(oCTStr<char> const& name) { m_pTarget.SetTargetName(name); }
	void Scale(oCVec3 const& factor) { m_oExtent.Scale(factor); }
	void GetWorldOBox(oCOBox3& box) const;

	oCTGoPtr<oCGameObject> m_pTarget{*this, oSGoPtrContext::Default};
	oCExtentUnion m_oExtent{oCVec3(1.f, 0.5f, 1.f)};
	oCMatrix4 m_oTransform = oCMatrix4::Identity;
};
