#pragma once
// oCK7LurkArenaCameraGo ("Tarn Lurk Arena Camera Area (old, deprecated)"):
// lurk parameters of an old arena camera (a point to frame, a distance, a
// blend time, a top speed and a gain for the camera's target) and a
// trigger rectangle on the ground. Nothing reads the parameters any more:
// the object loads and saves with its level, resolves its camera, keeps
// its rectangle in world X and Z and draws itself. Main thread only.
//
//     area.m_oTriggerArea = {(−2, −3), (2, 3)};  // x on world X, y on world Z
//     area.SetInitialPos(oCVec3(10, 5, 20));
//     area.GetWorldTriggerArea();                // X 8 to 12, Z 17 to 23
//
// Stored form (minor 2), after the placed object's part, each from the
// minor in brackets: [0] lurk point, lurk distance, the arena camera; [1]
// the trigger rectangle; [2] lurk blend time, top speed and gain.

#include "Engine/Pointers/oGoPtr.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oBox.h"
#include "Tarn/Cameras/oK7ArenaCameraGo.h"

class oCK7LurkArenaCameraGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7LurkArenaCameraGo, oCPosRotGo, 277891263)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7LurkArenaCameraGo() = default;
	oCK7LurkArenaCameraGo(oCK7LurkArenaCameraGo const&) = delete;
	oCK7LurkArenaCameraGo& operator=(oCK7LurkArenaCameraGo const&) = delete;

	// The world rectangle follows a read or a write.
	bool Serialize(oISerializer& s) override;
	// Then the camera resolves; unregistering forgets it.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// An unresolved camera, a rectangle or values that are not numbers.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// The world rectangle follows.
	void SetInitialPos(oCVec3 const& pos) override;
	// A flat box over the world rectangle at the object's height.
	void GetWorldOBox(oCOBox3& box) const override;
	// Always: the box and the lurk point, in magenta.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void _ComputeWorldTriggerLimits();
	oCBox2 const& GetWorldTriggerArea() const { return m_oWorldTriggerArea; }

	oCVec3 m_v3LurkPoint = oCVec3(0.f, 0.f, 0.f);
	float m_fLurkDistance = 0.f; // [Units: m]
	oCTGoPtr<oCK7ArenaCameraGo> m_oArenaCamera{*this, oSGoPtrContext::Default};
	oCBox2 m_oTriggerArea{oCVec2(0.f, 0.f), oCVec2(0.f, 0.f)}; // relative: x on world X, y on world Z
	float m_fLurkBlendDuration = 0.f;                          // [Units: s]
	float m_fLurkMaxSpeed = 0.f;                               // [Units: m/s]
	float m_fLurkGain = 0.f;

private:
	oCBox2 m_oWorldTriggerArea{oCVec2(0.f, 0.f), oCVec2(0.f, 0.f)};
};
