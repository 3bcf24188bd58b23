#pragma once
// oCAnimaticGeometryGoCpt: the geometry component of a level object with an
// animatics player. A designer gives it a skinned geometry and a set of
// animatic groups; what plays, and when, is asked from outside through the
// player. Every frame its step (priority 0, id 9192, one thread) places the
// current animatic's cinematic at the object (before the player advances, so
// a moved object moves the cinematic's frame in the same frame), advances
// the player and hands the pose to the animated graphic object.
//
//     oCAnimaticGeometryGoCpt& body = ...;            // on a level object
//     body.GrabPlayer().BlendAnimatic(0u, oCAnimaticPlayParam(), c_fAnimaticDefaultBlend);
//
// Registration loads the set in the component's scene and level; a geometry
// that is not skinned gets no skeleton and never joins the step.
//
// Stored form (1.1): the geometry component's, then the player. The old
// class name "oCGoCptGeometryAnm" is shared with the animated geometry
// component (oCGoCptGeometryAnim); the stored class id tells them apart,
// and it agrees with what each record holds: a record of id 9192 holds a
// player after the geometry fields, one of id 5159192 an animation
// reference and a flag. Each class takes the old name for records of its
// own id and refuses the other's. Main thread only.

#include "Animatic/oAnimaticsPlayer.h"
#include "Game/Meshes/oGoCptGeometry.h"

class oCAnimGraphic3dObject;

// The link hook of this folder: nothing to do, it makes the program hold
// the folder's classes.
int _oForceLoadAnimaticGame();

class oCAnimaticGeometryGoCpt : public oCGoCptGeometry
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimaticGeometryGoCpt, oCGoCptGeometry, 9192)
public:
	static constexpr unsigned c_uStepId = 9192;
	static constexpr int c_iStepPriority = 0;

	oCAnimaticGeometryGoCpt() = default;
	oCAnimaticGeometryGoCpt(oCAnimaticGeometryGoCpt const&) = delete;
	oCAnimaticGeometryGoCpt& operator=(oCAnimaticGeometryGoCpt const&) = delete;
	~oCAnimaticGeometryGoCpt() override;

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;

	oCAnimaticsPlayer& GrabPlayer() { return m_oPlayer; }
	oCAnimaticsPlayer const& GetPlayer() const { return m_oPlayer; }
	oCWorldAnimPose const& GetWorldPose() const { return m_oWorldPose; }
	bool IsInUpdateStep() const { return m_pStepScene != nullptr; }

	// One frame: the cinematic's frame at the owner, the player, the pose.
	void _GameUpdate(oSTime const& time);
	void _UpdateWorldPose();

	oCAnimaticsPlayer m_oPlayer;
	bool m_bUpdateWorldPose = true; // false: the frame stops after the player

private:
	oCWorldAnimPose m_oWorldPose;
	oCGameScene* m_pStepScene = nullptr; // the scene whose step holds this component
};
