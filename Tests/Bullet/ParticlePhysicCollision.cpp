// The particle physic collision over a real Bullet world: particles falling
// on a static box ground leave it with their normal speed times the bounce
// ratio and lose the damping share, the ray reaches one radius behind and
// beyond, misses leave particles alone, and an effect holding the effector
// stays on the main thread.

#include <gtest/gtest.h>

#include <cmath>

#include "Basis/oGameScene.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Physics/oPhysicFilter.h"
#include "Spatial/oTriangleMesh.h"
#include "Render/Particles/Motion/oParticleCollisionEffectors.h"
#include "Render/Particles/Motion/oParticlePlacementEffectors.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Scene/oSceneGraph.h"

namespace
{
	template <class T>
	T& NewRecord()
	{
		return *static_cast<T*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<T>::MetaClass()));
	}

	// A ground box of top y = 0 spanning x and z in [-5, 5], in the physics
	// world of a bare scene, and one physic collision effector over a tank.
	class ParticlePhysicCollision : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oWorld.SetGravity(oCVec3());
			m_pGround = m_oWorld.CreateStaticBox(oCPhysicFilter(0x1, 0xFFFF), oCVec3(5.f, 0.5f, 5.f), {});
			m_pGround->SetPosition(oCVec3(0.f, -0.5f, 0.f));
			m_pGround->Activate(true);
			m_oWorld.GetDynamicsWorld().updateAabbs();
			m_oScene._SetPhysicContext(nullptr, &m_oWorld);
			m_oSettings.m_oColliderFilter = oCPhysicFilter(0x2, 0xFFFF);
			m_pEffector = static_cast<oI3dParticleEffector*>(m_oSettings.CreateRuntimeInstance());
			m_oContext.m_pEmitMatrix = &m_m4Emit;
			m_oContext.m_pContextScene = &m_oScene;
			m_oContext.m_oTime.m_fDelta = 1.f / 60.f;
		}
		void TearDown() override
		{
			oIRsRuntime::Destroy(m_pEffector);
			oISerializable::DestroyObject(&m_oSettings);
			m_oScene._SetPhysicContext(nullptr, nullptr);
			m_oWorld.DestroyStaticBox(*m_pGround);
		}
		oCParticleTankSprite& Add(oCVec3 const& position, oCVec3 const& speed)
		{
			oCParticleTankSprite& p = m_oTank.GrabParticle(m_oTank.RequestParticle());
			p.m_fLife = p.m_fTotalLife = 1.f;
			p.m_v3Pos = position;
			p.m_v3Speed = speed;
			return p;
		}

		oCBulletWorld m_oWorld{1.f / 60.f, 0};
		oIStaticBox* m_pGround = nullptr;
		oIGameScene m_oScene;
		oC3dParticleEffectorPhysicCollisionSettings& m_oSettings = NewRecord<oC3dParticleEffectorPhysicCollisionSettings>();
		oI3dParticleEffector* m_pEffector = nullptr;
		oCParticleTank m_oTank;
		oCMatrix4 m_m4Emit;
		oCPartEffectorCtx m_oContext;
	};

	void ExpectRelative(oCVec3 const& got, oCVec3 const& want, char const* why)
	{
		float const scale = std::max(want.GetNorm(), 1e-6f);
		EXPECT_LE((got - want).GetNorm() / scale, 1e-4f) << why << ": got (" << got.m_fX << ", " << got.m_fY << ", " << got.m_fZ << ")";
	}
} // namespace

TEST_F(ParticlePhysicCollision, BouncesOffTheGround)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fBounce, m_fDamping;
		oCVec3 m_v3Pos, m_v3Speed;
		oCVec3 m_v3Want;
	} const cases[] = {
		{"bounce 1 mirrors the speed", 1.f, 0.f, oCVec3(0.f, 0.05f, 0.f), oCVec3(1.f, -2.f, 0.f), oCVec3(1.f, 2.f, 0.f)},
		{"bounce 0.5 keeps half the normal speed", 0.5f, 0.f, oCVec3(1.f, 0.05f, 1.f), oCVec3(0.f, -4.f, 3.f), oCVec3(0.f, 2.f, 3.f)},
		{"bounce 0 slides", 0.f, 0.f, oCVec3(0.f, 0.05f, 0.f), oCVec3(2.f, -1.f, 0.f), oCVec3(2.f, 0.f, 0.f)},
		{"damping 0.2 takes a fifth of the whole speed", 0.5f, 0.2f, oCVec3(0.f, 0.05f, 0.f), oCVec3(1.f, -2.f, 0.f), oCVec3(0.8f, 0.8f, 0.f)},
		{"a damping above 1 stops, never reverses", 1.f, 3.f, oCVec3(0.f, 0.05f, 0.f), oCVec3(1.f, -2.f, 0.f), oCVec3(0.f)},
		{"a frame's fall reaches the ground", 1.f, 0.f, oCVec3(0.f, 0.25f, 0.f), oCVec3(0.f, -10.f, 0.f), oCVec3(0.f, 10.f, 0.f)},
		{"out of reach this frame: left alone", 1.f, 0.f, oCVec3(0.f, 0.3f, 0.f), oCVec3(0.f, -10.f, 0.f), oCVec3(0.f, -10.f, 0.f)},
		{"beside the ground: left alone", 1.f, 0.f, oCVec3(6.f, 0.05f, 0.f), oCVec3(0.f, -2.f, 0.f), oCVec3(0.f, -2.f, 0.f)},
	};
	for (oSCase const& c : cases)
	{
		m_oTank.ClearParticles();
		m_oSettings.m_fBounceRatio = c.m_fBounce;
		m_oSettings.m_fBounceDampingRatio = c.m_fDamping;
		oCParticleTankSprite& p = Add(c.m_v3Pos, c.m_v3Speed);
		m_pEffector->UpdateTank(m_oTank, m_oContext);
		ExpectRelative(p.m_v3Speed, c.m_v3Want, c.m_szWhy);
		EXPECT_EQ(p.m_v3Pos, c.m_v3Pos) << c.m_szWhy << ": the position is the tank's to move";
	}
}

TEST_F(ParticlePhysicCollision, TheRayReachesOneRadiusBehindAndBeyond)
{
	// A thin quad facing +Y at y = 3 over x in [19, 21], seen from both sides.
	oSTriangleMesh quad;
	quad.AddTriangleAndVertices(oCVec3(-1, 0, -1), oCVec3(-1, 0, 1), oCVec3(1, 0, 1));
	quad.AddTriangleAndVertices(oCVec3(-1, 0, -1), oCVec3(1, 0, 1), oCVec3(1, 0, -1));
	oIStaticTriangleMesh* sheet = m_oWorld.CreateStaticTriangleMesh(oCPhysicFilter(0x1, 0xFFFF), quad, {});
	oCMatrix4 at;
	at.SetTranslation(oCVec3(20.f, 3.f, 0.f));
	sheet->SetTransform(at);
	sheet->Activate(true);
	m_oWorld.GetDynamicsWorld().updateAabbs();
	m_oSettings.m_fRayCastRadius = 0.1f;
	m_oSettings.m_fBounceRatio = 0.5f;
	m_oSettings.m_fBounceDampingRatio = 0.5f;
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Pos, m_v3Speed;
		oCVec3 m_v3Want;
	} const cases[] = {
		// Nearly at rest (|v|^2 <= 3e-6) the ray is vertical, 2 radii long and
		// centred: a hit keeps the sideways speed, less the damping share.
		{"at rest just above the ground", oCVec3(0.f, 0.09f, 0.f), oCVec3(0.001f, 0.f, 0.f), oCVec3(0.0005f, 0.f, 0.f)},
		{"at rest beyond the radius", oCVec3(0.f, 0.11f, 0.f), oCVec3(0.001f, 0.f, 0.f), oCVec3(0.001f, 0.f, 0.f)},
		{"at rest just below the sheet", oCVec3(20.f, 2.91f, 0.f), oCVec3(0.001f, 0.f, 0.f), oCVec3(0.0005f, 0.f, 0.f)},
		// Falling at 1 just under the sheet: the ray starts a radius behind,
		// above it; v - n (v . n) 1.5 = (0, 0.5, 0), halved.
		{"a surface within a radius behind", oCVec3(20.f, 2.95f, 0.f), oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.25f, 0.f)},
		{"a surface more than a radius behind", oCVec3(20.f, 2.85f, 0.f), oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, -1.f, 0.f)},
	};
	for (oSCase const& c : cases)
	{
		m_oTank.ClearParticles();
		oCParticleTankSprite& p = Add(c.m_v3Pos, c.m_v3Speed);
		m_pEffector->UpdateTank(m_oTank, m_oContext);
		ExpectRelative(p.m_v3Speed, c.m_v3Want, c.m_szWhy);
	}
	m_oWorld.DestroyStaticTriangleMesh(*sheet);
}

TEST_F(ParticlePhysicCollision, TheFilterChoosesWhatIsHit)
{
	m_oSettings.m_oColliderFilter = oCPhysicFilter(0x2, 0x4); // the ground is group 1
	oCParticleTankSprite& p = Add(oCVec3(0.f, 0.05f, 0.f), oCVec3(0.f, -2.f, 0.f));
	m_pEffector->UpdateTank(m_oTank, m_oContext);
	EXPECT_EQ(p.m_v3Speed, oCVec3(0.f, -2.f, 0.f));
	m_oContext.m_pContextScene = nullptr;
	m_oSettings.m_oColliderFilter = oCPhysicFilter(0x2, 0xFFFF);
	m_pEffector->UpdateTank(m_oTank, m_oContext);
	EXPECT_EQ(p.m_v3Speed, oCVec3(0.f, -2.f, 0.f)) << "no scene, no world: nothing";
}

TEST(ParticlePhysicCollisionEffect, NeverUpdatesOnAWorker)
{
	for (bool physic : {false, true})
	{
		SCOPED_TRACE(physic ? "with the physic collision" : "with the noise alone");
		oCSceneGraph graph;
		graph.SetEditorMode();
		oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
		graph.AttachToRootNode(*node);
		oC3dParticleEffectSetting settings;
		settings.m_oEmitters.AddSetting(NewRecord<oC3dParticleEmitterSettings>());
		settings.m_oModifiers.AddSetting(NewRecord<oC3dParticleEffectorNoiseSettings>());
		if (physic)
			settings.m_oModifiers.AddSetting(NewRecord<oC3dParticleEffectorPhysicCollisionSettings>());
		{
			oC3dParticleEffect effect;
			ASSERT_TRUE(settings.SynchronizeRuntime(effect));
			effect.Attach(*node);
			effect.StartEmit(oSTime());
			EXPECT_EQ(effect.IsUpdateMultiThreaded(), !physic);
		}
		oDelete(node);
	}
}
