#pragma once
// oCCamAnimPointsCineBloc ("Camera point animation"): the main camera block
// of a cinematic. Over its span it moves the camera from a start shot (eye,
// target) to an end shot along one of eight motions, eased by one curve,
// with roll and vertical field of view interpolated, optional fades over
// the camera that was there before, and optional near/far, fog and forced
// shadow-extent values.
//
//     shot.m_eShot = oSCamAnimShot::Orbit;          // eye turns about the start target
//     shot.m_v3StartEye = oCVec3(5, 2, 0);
//     shot.m_v3EndEye = oCVec3(0, 2, 5);
//     shot.m_fFadeIn = 0.5f;                        // blends in over half a second
//
// The block writes through its position modifier (and near/far and fog
// modifiers) under the first camera root block's modifier, else under the
// camera context's root; in a scene without a camera context it writes the
// game camera directly, without fades. A block read with a shot or ease out
// of range, or a field of view that is not a finite number, reports an
// error and does nothing for its span. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Cinematic/oCineBloc.h"
#include "CinematicGame/Camera/oFogCameraModifier.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oInterval.h"

class oCCurve3dGo;

struct oSCamAnimShot
{
	enum EType : unsigned
	{
		Linear = 0,                  // eye and target each on a straight line
		Orbit = 1,                   // eye turns around the fixed start target
		Rotation = 2,                // eye stays; the view pans to the end target
		LateralTrackingShot = 3,     // eye moves parallel to the target
		DistanceTrackingShot = 4,    // eye travels along its start view
		Static = 5,                  // start shot held
		OrbitWithTargetMovement = 6, // orbit while the target moves
		Spline = 7,                  // along curve objects
		Count = 8
	};
	// "Linear" ... "Spline"; empty out of range.
	static char const* GetLabel(unsigned value);
	static constexpr unsigned c_uFirstValueId = 295196309;
};

class oCCamAnimPointsCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCamAnimPointsCineBloc, oIDurationCineBloc, 133883579)
public:
	static constexpr unsigned c_uMinor = 15;

	oCCamAnimPointsCineBloc();
	oCCamAnimPointsCineBloc(oCCamAnimPointsCineBloc const&) = delete;
	// Leaves the force-extent count it holds.
	~oCCamAnimPointsCineBloc() override;

	// The duration block part, then the fields by stored minor (older
	// files: see the .cpp).
	bool Serialize(oISerializer& s) override;
	// "oCCineBlocCamAnimPoints" 1.1 reads as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override { GetFadeInOutPoints(points, m_fFadeIn, m_fFadeOut); }
	// Adds the offset to the four stored positions.
	void OffsetBloc3dPosition(oCVec3 const& offset) override;
	bool IgnoreBlocOnSkip() const override { return true; }
	void LoadData() override;
	// An entered block leaves its modifiers and its force-extent count too.
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	// World positions of the four shot points.
	oCVec3 GetCamStartEye() const;
	oCVec3 GetCamStartTgt() const;
	oCVec3 GetCamEndEye() const;
	oCVec3 GetCamEndTgt() const;
	// A stored position to the world: through the reference object, else
	// the cinematic's transform when relative to it, else as it is.
	oCVec3 _ComputePos(oCVec3 const& local) const;

	// The camera of progress W in [0, 1] (eased and clamped), before fades.
	void ComputeShot(float W, oCVec3& eye, oCVec3& target) const;
	// The eased, clamped progress at block time t.
	float ComputeProgress(float t) const;
	// The position modifier's weight at block time t (the fade-out weight
	// replaces the fade-in's).
	float ComputeFadeWeight(float t) const;
	// True when the stored data was refused in part: the block stays inert.
	bool IsInvalid() const { return m_bInvalid; }

	// Editor: from the game's view camera (the free camera when enabled).
	void UiSetStartEyeAndTarget();
	void UiSetEndEyeAndTarget();
	// Asks first, then writes the stored vectors into the assigned objects'
	// initial positions.
	void UiCopyPositionV3ToGo();
	void UiSetStartFov();
	void UiSetEndFov();

	oCPositionCameraModifier const& GetPositionModifier() const { return m_oPositionModifier; }
	oCNearFarCameraModifier const& GetNearFarModifier() const { return m_oNearFarModifier; }
	oCFogCameraModifier const& GetFogModifier() const { return m_oFogModifier; }
	oCCameraModifier* GetHost() const { return m_pHost; }

	oCVec3 m_v3StartEye = oCVec3(5.f, 0.f, 0.f);
	oCVec3 m_v3StartTarget = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3EndEye = oCVec3(0.f, 0.f, 5.f);
	oCVec3 m_v3EndTarget = oCVec3(0.f, 0.f, 0.f);
	oSEase::EType m_eEase = oSEase::InOutSine;
	float m_fStartFov = 70.f; // [Units: deg] vertical
	float m_fStartRoll = 0.f; // [Units: rad]
	float m_fEndRoll = 0.f;   // [Units: rad]
	bool m_bOverrideNearFar = false;
	oCFloatInterval m_oNearFar = oCFloatInterval(1.f, 5000.f); // [Units: m]
	float m_fFadeIn = 0.f;                                     // [Limit: >= 0] [Units: s]
	oCTriBool m_bFog;                                          // unset leaves the fog alone
	oCFloatInterval m_oFogRange = oCFloatInterval(0.f, 0.f);   // [Units: m]
	oCColor m_oFogColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fFadeOut = 0.f; // [Limit: >= 0] [Units: s]
	bool m_bRelativeToCinematic = false;
	oCTGoPtr<oCGameObject> m_oRefGo;
	oCTGoPtr<oCGameObject> m_oStartEyeGo;
	oCTGoPtr<oCGameObject> m_oStartTargetGo;
	oCTGoPtr<oCGameObject> m_oEndEyeGo;
	oCTGoPtr<oCGameObject> m_oEndTargetGo;
	oSCamAnimShot::EType m_eShot = oSCamAnimShot::Linear;
	bool m_bKeepStartDistance = false;
	float m_fDistance = 5.f; // [Units: m]
	float m_fEndFov = 70.f;  // [Units: deg] vertical
	bool m_bUseGoPositions = false;
	oSEase::EType m_eFadeInEase = oSEase::InOutSine;
	oSEase::EType m_eFadeOutEase = oSEase::InOutSine;
	bool m_bFadeInFromGameCamera = false;
	bool m_bForceExtentValues = false;
	oCVec2 m_v2Extent = oCVec2(50.f, 50.f);                         // [Units: m]
	oCFloatInterval m_oExtentNearFar = oCFloatInterval(1.f, 100.f); // [Units: m]
	oCTGoPtr<oCCurve3dGo> m_oEyeCurveGo;
	oCTGoPtr<oCCurve3dGo> m_oTargetCurveGo;
	bool m_bEyeFollowsTargetCurve = false;
	bool m_bOrbitToEndEye = false;

private:
	oCVec3 _BasePos(oCTGoPtr<oCGameObject> const& go, oCVec3 const& stored) const;
	void _Detach();
	void _WriteCameraPoint(bool start);

	oCCameraModifier* m_pHost = nullptr; // not owned
	oCPositionCameraModifier m_oPositionModifier;
	oCNearFarCameraModifier m_oNearFarModifier;
	oCFogCameraModifier m_oFogModifier;
	oCVec3 m_v3SavedEye = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SavedTarget = oCVec3(0.f, 0.f, 0.f);
	float m_fSavedFov = 70.f;
	bool m_bAttached = false; // the modifiers hang under the host
	bool m_bCounted = false;  // holds one force-extent count
	bool m_bInvalid = false;
};
