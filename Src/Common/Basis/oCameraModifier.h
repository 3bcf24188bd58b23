#pragma once
// Camera modifiers: changes applied to a camera in place every frame, each
// weighted by a factor in [0, 1] that fades in and out over a transition.
// Modifiers form a tree: Update applies a modifier, then updates its
// children with the product of the weights above them, and drops a child
// that was stopped and has faded out.
//
//     oCTransformCameraModifier shake;
//     shake.Start(root, true);          // a child of the scene's root, weight 1
//     shake.m_fRoll = 0.02f;            // written by its owner every frame
//     root.Update(time, camera, 1.f);   // once per frame
//     shake.StopAndRemove(false);       // fades out, then leaves the tree
//
// Children are not owned; whoever starts a modifier keeps it alive until
// it has left its parent.

#include "Basis/oCamera.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"

struct oSTime;

// How the weight follows the transition time.
struct oECameraTransitionMode
{
	enum EType : unsigned
	{
		None = 0, // the weight stays as Start and StopAndRemove set it
		Linear = 1,
		EaseIn = 2,
		EaseOut = 3,
		EaseInOut = 4,
		Count = 5
	};
	// "None", "Linear", "EaseIn", "EaseOut", "EaseInOut"; empty out of range.
	static char const* GetLabel(unsigned index);
};

class oCCameraModifier
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCCameraModifier, 0x069BFE38)
	oREFLECTED_ABSTRACT public : oCCameraModifier() = default;
	oCCameraModifier(oCCameraModifier const&) = default;
	oCCameraModifier& operator=(oCCameraModifier const&) = default;
	virtual ~oCCameraModifier() = default;

	// Changes the camera; weight in (0, 1]. The base changes nothing.
	virtual void Apply(oSTime const& time, oCCamera& camera, float weight) {}

	// Appends to the parent's children and fades in (at once when immediate).
	void Start(oCCameraModifier& parent, bool immediate);
	// Fades out and leaves the parent once faded (at its next update when immediate).
	void StopAndRemove(bool immediate);
	void AddModifier(oCCameraModifier& child) { m_apChildren.AddCopy(&child); }
	// The first occurrence.
	void RemoveModifier(oCCameraModifier& child);
	bool HasModifier(oCCameraModifier const& child) const;
	// Transition, own Apply when the weight is above 0, then the children.
	void Update(oSTime const& time, oCCamera& camera, float weight);

	bool m_bActive = true;
	float m_fWeight = 1.f;
	bool m_bRemoveWhenFadedOut = true;
	float m_fElapsed = 0.f; // seconds into the transition
	oECameraTransitionMode::EType m_eTransitionMode = oECameraTransitionMode::None;
	float m_fDuration = 1.f; // seconds; 1e-7 or less: no transition
	oCTVector<oCCameraModifier*> m_apChildren;

private:
	void _UpdateTransition(float delta);
};

// Moves, turns, rolls and zooms the camera by offsets its owner (the camera
// shake) writes every frame. The move, the roll and the zoom follow the
// weight; the two turn angles apply at full strength whatever the weight.
class oCTransformCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCTransformCameraModifier, oCCameraModifier, 0x10943AFD)
public:
	// 1. Position and look-at point move by the offset in the camera's
	//    frame: x along the camera's right (−left), y down the screen,
	//    z along the view direction.
	// 2. The view vector turns about world X, then world Y.
	// 3. The required up rolls about the view direction (kept when it
	//    lies along the view direction).
	// 4. The field of view widens by the offset.
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;

	oCVec3 m_v3Move;          // in the camera's frame
	float m_fTurnX = 0.f;     // radians about world X
	float m_fTurnY = 0.f;     // radians about world Y
	float m_fRoll = 0.f;      // radians about the view direction
	float m_fFovOffset = 0.f; // degrees added to the height field of view
};
