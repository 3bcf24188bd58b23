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
// Children are not owned: whoever starts a modifier keeps it alive. A
// modifier destroyed while still in a tree leaves it (its parents drop it,
// its children forget it).

#include "Basis/oCamera.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oInterval.h"
#include "Reflection/oRegisterClass.h"

struct oSTime;
class oISerializer;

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
	oREFLECTED_ABSTRACT
public:
	oCCameraModifier() = default;
	// A copy takes the settings and the transition, never a place in a tree.
	oCCameraModifier(oCCameraModifier const& other);
	oCCameraModifier& operator=(oCCameraModifier const& other);
	// Leaves every parent it is a child of, and its children forget it.
	virtual ~oCCameraModifier();

	// Changes the camera; weight in (0, 1]. The base changes nothing.
	virtual void Apply(oSTime const& time, oCCamera& camera, float weight) {}

	// Appends to the parent's children and fades in (at once when immediate).
	void Start(oCCameraModifier& parent, bool immediate);
	// Fades out and leaves the parent once faded (at its next update when immediate).
	void StopAndRemove(bool immediate);
	// Appends without touching the child's flags (twice: a child twice).
	void AddModifier(oCCameraModifier& child);
	// The first occurrence.
	void RemoveModifier(oCCameraModifier& child);
	bool HasModifier(oCCameraModifier const& child) const;
	oCTVector<oCCameraModifier*> const& GetModifiers() const { return m_apChildren; }
	// Transition, own Apply when the weight is above 0, then the children.
	void Update(oSTime const& time, oCCamera& camera, float weight);

	bool m_bActive = true;
	float m_fWeight = 1.f;
	bool m_bRemoveWhenFadedOut = true;
	float m_fElapsed = 0.f; // seconds into the transition
	oECameraTransitionMode::EType m_eTransitionMode = oECameraTransitionMode::None;
	float m_fDuration = 1.f; // seconds; 1e-7 or less: no transition

private:
	void _UpdateTransition(float delta);
	// Takes the child out of the list at that place and forgets this parent.
	void _RemoveChildAt(unsigned index);
	void _CopySettings(oCCameraModifier const& other);

	oCTVector<oCCameraModifier*> m_apChildren; // not owned; application order
	// One entry per place this modifier holds in a parent's list.
	oCTVector<oCCameraModifier*> m_apParents;
};

// Blends the camera towards a stored placement: position, look-at point,
// required up and field of view, all taken at full weight.
class oCPositionCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCPositionCameraModifier, oCCameraModifier, 0x06E6646F)
public:
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;
	// Stores the camera's position, look-at point, required up and field of view.
	void CopyCamPosition(oCCamera const& camera);

	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3LookAt = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Up = oCVec3(0.f, 1.f, 0.f);
	float m_fFov = 70.f; // degrees, vertical
};

// Pans the look-at point towards a target; the position follows, so the
// camera keeps its offset to what it looks at.
class oCPanToLookAtCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCPanToLookAtCameraModifier, oCCameraModifier, 0x06E22F0F)
public:
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;

	oCVec3 m_v3Target = oCVec3(0.f, 0.f, 0.f);
};

// Shakes the position and look-at point along the camera's axes, turns the
// view and rolls the up with 1D Perlin noise of the scene time. Zero
// amplitudes leave the camera as it is.
class oCNoiseCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCNoiseCameraModifier, oCCameraModifier, 0x069BFE4E)
public:
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;
	// The four vectors in field order. A read that fails (or finds a value
	// that is not finite) leaves the modifier as it was.
	bool Serialize(oISerializer& s, char const* name);

	oCVec3 m_v3PosAmplitude = oCVec3(0.f, 0.f, 0.f); // along right, up, back
	oCVec3 m_v3PosFrequency = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3RotAmplitude = oCVec3(0.f, 0.f, 0.f); // radians
	oCVec3 m_v3RotFrequency = oCVec3(0.f, 0.f, 0.f);
};

// Offsets the position and the look-at point.
class oCDecalCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCDecalCameraModifier, oCCameraModifier, 0x06E8498E)
public:
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;

	oCVec3 m_v3Offset = oCVec3(0.f, 0.f, 0.f);
};

// Moves the position along the view; at full weight the distance to the
// look-at point becomes factor times what it was.
class oCZoomCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCZoomCameraModifier, oCCameraModifier, 0x115FA237)
public:
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;

	float m_fFactor = 1.f;
};

// Blends the vertical field of view.
class oCFovCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCFovCameraModifier, oCCameraModifier, 0x118059E5)
public:
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;

	float m_fFov = 70.f; // degrees, vertical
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

// Blends the near and far plane distances towards an interval (minimum:
// near, maximum: far); both come from the camera's values before either is
// set.
class oCNearFarCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCNearFarCameraModifier, oCCameraModifier, 173020085)
public:
	void Apply(oSTime const& time, oCCamera& camera, float weight) override;

	oCFloatInterval m_oNearFar = oCFloatInterval(0.1f, 5000.f); // [Units: m]
};
