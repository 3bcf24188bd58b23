#pragma once
// The camera blocks that act only when entered and exited, and where the
// cinematic's camera blocks hang their modifiers.
//
// - oCCamRootCineBloc ("Camera Root") is the blend root of the cinematic
//   camera: while entered its modifier sits under the camera context's
//   root and blends in (and, after its exit, out) with its transition; the
//   point and track animation blocks of the same cinematic hang their
//   modifiers under the first such block, so the whole cinematic camera
//   fades over the gameplay camera as one.
// - oCCameraActiveLightCineBloc ("Force light activation") switches one
//   light on or off for the camera for its span; at its exit the current
//   camera object's own light choice takes over again.
//
//     cine.AddBloc(root);   // Linear, 1 s: weight 0.5 half a second in
//     cine.AddBloc(shot);   // its position modifier goes under root's
//
// In a scene without a camera context the root block does nothing and the
// other camera blocks write the game camera directly, as without a root
// block. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Cinematic/oCineBloc.h"
#include "Math/Geometry/oInterval.h"

class oCBaseLightGo;
class oCCameraSceneContext;

// The camera context of the block's scene, or null.
oCCameraSceneContext* oCineCameraContextOf(oICineBloc const& bloc);
// The game's camera of the block's scene, or null without a scene or game.
oCCamera* oCineGameCameraOf(oICineBloc const& bloc);
// Where a point or track animation block hangs its modifiers: the modifier
// of the cinematic's first camera root block, else the camera context's
// root; null without a camera context (the block writes the game camera).
oCCameraModifier* oCineCameraHostOf(oICineBloc const& bloc);

class oCCamRootCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCamRootCineBloc, oIDurationCineBloc, 182098394)
public:
	oCCamRootCineBloc() : oIDurationCineBloc(1.f) {}
	oCCamRootCineBloc(oCCamRootCineBloc const&) = delete;

	// The duration block part, the transition mode (an int), its time; a
	// mode out of range or a time that is not a number reads as a cut.
	bool Serialize(oISerializer& s) override;
	void LoadData() override;
	// Detaches the modifier at once.
	void UnloadData() override;
	// Starts the modifier under the parent from its current blend position.
	void Entering(oSTime const& time) override;
	// The modifier fades out over the transition time, then leaves.
	void Exiting(oSTime const& time) override;

	oCCameraModifier& GrabModifier() { return m_oModifier; }
	oCCameraModifier* GetParent() const { return m_pParent; }

	unsigned m_eTransitionMode = oECameraTransitionMode::None; // [Limit: < 5]
	float m_fTransitionTime = 1.f;                             // [Limit: >= 0] [Units: s]

private:
	oCCameraModifier* m_pParent = nullptr; // the camera context's root; not owned
	oCCameraModifier m_oModifier;
};

class oCCameraActiveLightCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraActiveLightCineBloc, oIDurationCineBloc, 141391080)
public:
	oCCameraActiveLightCineBloc();
	oCCameraActiveLightCineBloc(oCCameraActiveLightCineBloc const&) = delete;

	// The duration block part, the light, the tri-state.
	bool Serialize(oISerializer& s) override;
	// The light's target name.
	void BuildShortName(oCTString<char>& out) const override;
	// Warns when the light cannot be found.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	// Sets the light again, then lets the current camera object re-apply
	// its own lights.
	void Exiting(oSTime const& time) override;

	oCTGoPtr<oCBaseLightGo> m_pLight;
	oCTriBool m_bEnable = oCTriBool(true);
};
