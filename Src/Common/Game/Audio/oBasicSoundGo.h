#pragma once
// oCBasicSoundGo: a placed sound point. Its sound component plays the
// description in 2D, or in 3D at the object's position, on the scene's
// clock (so the description's minimum interval throttles script plays);
// scripts play, loop and stop it and set that interval (the "gasp
// duration"). With play-on-start it plays (or loops) when the game starts;
// stopping the game stops it. A sound already playing does not follow a
// later move.

#include "Game/Audio/oGoCptSound.h"
#include "Engine/Objects/oGameObject.h"

class oCBasicSoundGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicSoundGo, oCGameObject, 0x0299A087)
public:
	static constexpr unsigned c_uMinor = 2;

	oCBasicSoundGo();

	// The game object, the component in place, the position and rotation
	// (from minor 1), play-on-start and its loop flag (from minor 2).
	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameStop() override;
	// The object's drawing, the class icon at the position (unless the
	// context leaves icons out) and, selected or pre-selected, the minimum
	// and maximum distance spheres of a 3D sound.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oCVec3 GetInitialPos() const override { return m_v3Pos; }
	void SetInitialPos(oCVec3 const& pos) override;
	oCQuaternion GetInitialRot() const override { return m_qRot; }
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_v3Pos; }
	void SetPos(oCVec3 const& pos) override { m_v3Pos = pos; }
	oCQuaternion GetRot() const override { return m_qRot; }
	void SetRot(oCQuaternion const& rot) override { m_qRot = rot; }

	// Stops what plays, then plays once / looping until stopped.
	void Sc_Play() { _Play(0u); }
	void Sc_PlayLoop() { _Play(0xFFFFFFFFu); }
	// Stops each instance that plays.
	void Sc_Stop();
	// The description's minimum interval between plays; never below 0.
	void Sc_SetGaspDuration(float duration);
	float Sc_GetGaspDuration() const { return m_oSoundCpt.m_oSound.m_fMinReplayInterval; }

	oCGoCptSound m_oSoundCpt;
	oCVec3 m_v3Pos = oCVec3::Null;
	oCQuaternion m_qRot = oCQuaternion::Identity;
	bool m_bPlayOnStart = false;
	bool m_bPlayOnStartLoops = false;
	oCSoundInstance m_o2dInstance;
	oC3dSoundInstance m_o3dInstance;

private:
	void _Play(unsigned loops);
};
