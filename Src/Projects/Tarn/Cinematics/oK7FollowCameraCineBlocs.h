#pragma once
// The follow-camera blocks: while the camera of a cinematic wanders from the
// heroes, they let the game scene follow the camera instead.
//
// - oCK7SectorizationFollowCameraCineBloc hands the scene two positions
//   (each an offset in the camera's frame, or a world position) towards
//   which it moves the heroes' sectorization activators;
// - oCK7AudioListenerFollowCameraCineBloc hands it one camera-relative
//   position for the 3D audio listener.
//
// Each pushes its positions and a linear fade weight every frame, and holds
// one count on the scene's matching counter from its entry to its exit (or
// unload), so the scene knows the values are live; counts are taken and
// given back only while the scene is started, never twice by one block.
// A camera looking along its required up has no frame: every relative
// position is then the camera position itself. Main thread only.

#include "Cinematic/oCineBloc.h"

class oCK7GameScene;

// The position of the camera-frame offset for the game's camera of the
// scene, as the follow blocks hand it over.
oCVec3 oK7FollowCameraPosition(oCK7GameScene& scene, oCVec3 const& offset);

class oCK7SectorizationFollowCameraCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SectorizationFollowCameraCineBloc, oIDurationCineBloc, 304417262)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7SectorizationFollowCameraCineBloc() : oIDurationCineBloc(1.f) {}
	oCK7SectorizationFollowCameraCineBloc(oCK7SectorizationFollowCameraCineBloc const&) = delete;
	~oCK7SectorizationFollowCameraCineBloc() override;

	// The duration block part, both positions, both fades, the absolute
	// flags (minor 1), a spare flag (2).
	bool Serialize(oISerializer& s) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override { GetFadeInOutPoints(points, m_fFadeIn, m_fFadeOut); }
	bool IgnoreBlocOnSkip() const override { return true; }
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;
	// Gives the count back without a base step (the scene goes).
	void _RemoveFromScene();
	bool HoldsCount() const { return m_bCounted; }

	oCVec3 m_v3FirstPos = oCVec3(0.f, 0.f, 0.f);  // [Units: m]
	oCVec3 m_v3SecondPos = oCVec3(0.f, 0.f, 0.f); // [Units: m]
	float m_fFadeIn = 0.f;                        // [Limit: >= 0] [Units: s]
	float m_fFadeOut = 0.f;                       // [Limit: >= 0] [Units: s]
	bool m_bFirstPosAbsolute = false;
	bool m_bSecondPosAbsolute = false;
	bool m_bSpare = false;

private:
	bool m_bCounted = false;
};

class oCK7AudioListenerFollowCameraCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7AudioListenerFollowCameraCineBloc, oIDurationCineBloc, 304417265)
public:
	oCK7AudioListenerFollowCameraCineBloc() : oIDurationCineBloc(1.f) {}
	oCK7AudioListenerFollowCameraCineBloc(oCK7AudioListenerFollowCameraCineBloc const&) = delete;
	~oCK7AudioListenerFollowCameraCineBloc() override;

	// The duration block part, the offset, both fades.
	bool Serialize(oISerializer& s) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override { GetFadeInOutPoints(points, m_fFadeIn, m_fFadeOut); }
	bool IgnoreBlocOnSkip() const override { return true; }
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void _RemoveFromScene();
	bool HoldsCount() const { return m_bCounted; }

	oCVec3 m_v3Offset = oCVec3(0.f, 0.f, 0.f); // [Units: m] in the camera's frame
	float m_fFadeIn = 0.f;                     // [Limit: >= 0] [Units: s]
	float m_fFadeOut = 0.f;                    // [Limit: >= 0] [Units: s]

private:
	bool m_bCounted = false;
};
