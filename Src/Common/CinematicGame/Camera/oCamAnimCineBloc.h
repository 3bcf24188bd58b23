#pragma once
// oCCineBlocCamAnim ("Camera animation"): plays a keyed camera path for its
// span, from the block's own transform track ("Manual"), one bone track of
// an animation ("BoneMatrix": position and orientation), or two bone
// tracks' positions ("BonePositionAndBoneTarget": eye and target).
//
//     cam.m_eMode = oSCineCamAnimMode::Manual;
//     cam.m_oTrack.AddEndKey(0.f, from, false);  // a two-key path
//     cam.m_oTrack.AddEndKey(2.f, to, false);
//     cam.m_fSpeed = 2.f;                        // the 2 s path in 1 s
//
// The path is placed by a reference object (its transform at entry) or by
// the cinematic's transform. It drives a named camera object, or the
// cinematic camera through the same modifier host as the point animation
// (the game camera directly without a camera context). Its duration
// follows the animation: (length − start − end cut) / speed; a stored speed
// too close to 0 is raised at load. A bone index past the animation's
// tracks reports an error and leaves the block inert. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Cinematic/oCineBloc.h"
#include "Render/Animation/oAnimation.h"
#include "Render/Animation/oAnimationTrack.h"
#include "Resource/oLibrary.h"

class oCCameraGameObject;

struct oSCineCamAnimMode
{
	enum EType : unsigned
	{
		Manual = 0,
		BoneMatrix = 1,
		BonePositionAndBoneTarget = 2,
		Count = 3
	};
	static constexpr unsigned c_uFirstValueId = 277840862;
};

class oCCineBlocCamAnim : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocCamAnim, oICineBloc, 20908179)
public:
	static constexpr unsigned c_uMinor = 14;
	static constexpr int c_iNoBone = 2147483647;
	// Speeds are kept at least this far from 0, so the span stays finite.
	static constexpr float c_fMinSpeed = 0.01f;

	oCCineBlocCamAnim();
	oCCineBlocCamAnim(oCCineBlocCamAnim const&) = delete;

	// The block part, then the fields by stored minor (see the .cpp).
	bool Serialize(oISerializer& s) override;
	// The animation's path when set.
	void BuildShortName(oCTString<char>& out) const override;
	bool CanSetDuration() const override { return true; }
	// Moves the end cut only; a negative or not-a-number duration is ignored.
	void SetDuration(float seconds) override;
	float GetDuration() const override;
	// Adds the offset to every key of the own track.
	void OffsetBloc3dPosition(oCVec3 const& offset) override;
	void LoadData() override;
	// Leaves the host when unloaded while entered, and forgets it.
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	float ComputeAnimTimeFromLocalTime(float t) const { return t * m_fSpeed + m_fAnimStart; }
	void ComputeMatrixFromTrack(oCAnimationTrack const& track, float t, oCMatrix4& matrix) const;
	void ComputeCamValuesFromMatrix(oCMatrix4 const& matrix, oCVec3& eye, oCVec3& target, oCVec3& up) const;
	// The placed camera of block time t.
	void ComputeCamValues(float t, oCVec3& eye, oCVec3& target, oCVec3& up) const;
	float GetIntensityAt(float) const { return m_fIntensity; }
	float GetAnimLength() const { return m_fAnimLength; }
	bool IsInvalid() const { return m_bInvalid; }

	// Editor.
	void UiSetAnimRef(oCResourceRef const& ref);
	void UiSetCamera(oCTStr<char> const& cameraName);
	void SmoothAll() { _SmoothKeys(true, true); }
	void SmoothMove() { _SmoothKeys(false, true); }
	void SmoothRotation() { _SmoothKeys(true, false); }
	// Exactly two keys, at 0 and at the duration.
	void ConvertTo2PointsCurve();
	void Ui_SetStartPoint() { _SetPointFromView(0); }
	void Ui_SetEndPoint() { _SetPointFromView(1); }

	oCPositionCameraModifier const& GetPositionModifier() const { return m_oPositionModifier; }
	oCNearFarCameraModifier const& GetNearFarModifier() const { return m_oNearFarModifier; }

	oCTResourceRef<oCAnimation> m_rAnim;
	oCTGoPtr<oCCameraGameObject> m_oCamera;
	unsigned m_eMode = oSCineCamAnimMode::BoneMatrix; // [Limit: < 3]
	int m_iBone = c_iNoBone;
	int m_iTarget = c_iNoBone;
	oCAnimationTrack m_oTrack;
	float m_fAnimStart = 0.f; // [Units: s]
	float m_fEndCut = 0.f;    // [Units: s]
	float m_fIntensity = 1.f; // [Limit: 0 to 1]
	float m_fFov = 70.f;      // [Units: deg] vertical
	float m_fSpeed = 1.f;     // [Limit: >= 0.01]
	float m_fRoll = 0.f;      // [Units: rad] 0 keeps the path's own up
	oCTGoPtr<oCGameObject> m_oRefGo;
	bool m_bUseRefRotation = true;
	float m_fNear = 0.1f;  // [Units: m]
	float m_fFar = 5000.f; // [Units: m]
	float m_afSpare[2] = {0.f, 0.f};
	float m_fTargetDistance = 1.f; // [Units: m]
	bool m_bLoop = true;

private:
	void _Detach();
	void _SmoothKeys(bool rotation, bool position);
	void _SetPointFromView(unsigned index);
	bool _IsTrackIndex(int index) const;

	float m_fAnimLength = 0.f;           // [Units: s]
	oCCameraModifier* m_pHost = nullptr; // not owned
	oCPositionCameraModifier m_oPositionModifier;
	oCNearFarCameraModifier m_oNearFarModifier;
	oCMatrix4 m_m4Ref = oCMatrix4::Identity;
	bool m_bAttached = false;
	bool m_bInvalid = false;
};
