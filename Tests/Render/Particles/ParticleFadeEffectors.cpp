// The fade effectors on particle records: the life fade, and the
// near-camera fade through the scene's game camera, alone and after the
// life fade, with the camera brought into a moved holder's space.

#include "Basis/oCamera.h"
#include "Basis/oGameScene.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleFadeEffectors.h"
#include "Render/Scene/o3dGraphNode.h"

namespace
{
	// A scene whose game camera stands where a test puts it.
	class oCCameraScene : public oIGameScene
	{
	public:
		oCCamera const* GetGameCamera() const override { return m_bHasGame ? &m_oCamera : nullptr; }
		oCCamera m_oCamera;
		bool m_bHasGame = true;
	};
} // namespace

TEST(ParticleFadeEffectors, LifeFade)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fLife, m_fTotal, m_fWant;
	} const cases[] = {
		{"just born: 1", 4.f, 4.f, 1.f},
		{"at three quarters of its life: 0.25", 1.f, 4.f, 0.25f},
		{"no life left: 0", 0.f, 4.f, 0.f},
		{"a total life of 0: 0, not a NaN", 0.f, 0.f, 0.f},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorFadeWithLifeSettings> rig;
		unsigned const i = rig.Add(c.m_fLife, c.m_fTotal);
		rig.P(i).m_oColor = oCColor(0.5f, 0.5f, 0.5f, 0.7f);
		rig.Update();
		EXPECT_FLOAT_EQ(rig.P(i).m_oColor.m_fA, c.m_fWant) << c.m_szWhy;
		EXPECT_EQ(rig.P(i).m_oColor.m_fR, 0.5f) << "the colour stays";
	}
}

TEST(ParticleFadeEffectors, NearCameraFade)
{
	// The camera at the origin; a particle of alpha 0.8 at a distance along x.
	struct oSCase
	{
		char const* m_szWhy;
		float m_fMin, m_fMax, m_fDistance, m_fWant;
	} const cases[] = {
		{"inside the minimum: invisible", 1.f, 3.f, 0.5f, 0.f},
		{"exactly at the minimum: invisible", 1.f, 3.f, 1.f, 0.f},
		{"halfway through the band: half", 1.f, 3.f, 2.f, 0.4f},
		{"exactly at the maximum: unchanged", 1.f, 3.f, 3.f, 0.8f},
		{"beyond: unchanged", 1.f, 3.f, 7.f, 0.8f},
		{"equal bounds, closer: invisible", 2.f, 2.f, 1.9f, 0.f},
		{"equal bounds, at them: unchanged", 2.f, 2.f, 2.f, 0.8f},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorFadeNearCamSettings> rig;
		oCCameraScene scene;
		scene.m_oCamera.SetPosition(oCVec3(0.f, 0.f, 0.f));
		rig.m_oContext.m_pContextScene = &scene;
		rig.m_oSettings.m_oFadeInterval = oCFloatInterval(c.m_fMin, c.m_fMax);
		unsigned const i = rig.Add(1.f, 1.f);
		rig.P(i).m_v3Pos = oCVec3(c.m_fDistance, 0.f, 0.f);
		rig.P(i).m_oColor.m_fA = 0.8f;
		rig.Update();
		EXPECT_NEAR(rig.P(i).m_oColor.m_fA, c.m_fWant, 1e-6f) << c.m_szWhy;
	}
}

TEST(ParticleFadeEffectors, NoSceneOrNoGameNeverFades)
{
	oSTEffectorRig<oC3dParticleEffectorFadeNearCamSettings> rig;
	unsigned const i = rig.Add(1.f, 1.f);
	rig.P(i).m_oColor.m_fA = 0.8f;
	rig.Update();
	EXPECT_EQ(rig.P(i).m_oColor.m_fA, 0.8f) << "played without a scene";
	oCCameraScene scene;
	scene.m_bHasGame = false;
	rig.m_oContext.m_pContextScene = &scene;
	rig.Update();
	EXPECT_EQ(rig.P(i).m_oColor.m_fA, 0.8f) << "a scene without a game";
	oIGameScene plain;
	rig.m_oContext.m_pContextScene = &plain;
	rig.Update();
	EXPECT_EQ(rig.P(i).m_oColor.m_fA, 0.8f) << "the base scene has no camera";
}

TEST(ParticleFadeEffectors, LifeFadeThenNearFadeInAMovedHolder)
{
	// The holder's node at (10, 0, 0); the camera 2 units from a particle at
	// mid-life in the node's space.
	oSTEffectorRig<oC3dParticleEffectorFadeWithLifeSettings> life;
	oSTEffectorRig<oC3dParticleEffectorFadeNearCamSettings> near;
	oCBasic3dGraphNode node;
	node.SetTranslation(oCVec3(10.f, 0.f, 0.f));
	node.ComputeWorldTransform();
	oCCameraScene scene;
	scene.m_oCamera.SetPosition(oCVec3(10.f, 0.f, 2.f));
	near.m_oContext.m_pContextScene = &scene;
	near.m_oContext.m_pNode = &node;
	unsigned const i = life.Add(1.f, 2.f);
	life.P(i).m_v3Pos = oCVec3(0.f, 0.f, 0.f);
	life.Update();
	near.m_pEffector->UpdateTank(life.m_oTank, near.m_oContext);
	EXPECT_NEAR(life.P(i).m_oColor.m_fA, 0.25f, 1e-6f) << "0.5 from the life, half of it from the camera";
}
