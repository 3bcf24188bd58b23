// The effectors that move particles, beside references doing the same work
// without the tank's records:
//   Noise            the noise effector over a tank of n particles /
//   NoiseReferenceSoA the same three oCPerlinNoise3d::Noise calls a
//                    particle over structure-of-arrays positions
// n = 10,000 is the compared figure, 100,000 is reported only.
//   PhysicCollision  the physic collision effector over 1,000 particles
//                    falling above a ground of 50 boxes /
//   PhysicRawRayTest raw btCollisionWorld::rayTest of the same segments
//                    with a closest-hit callback, bouncing the hits alike
// Both physics passes restore the starting particles each iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchStartupHooks.h"
#include "Basis/oGameScene.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Vectors/oNoise.h"
#include "Render/Particles/Motion/oParticleCollisionEffectors.h"
#include "Render/Particles/Motion/oParticlePlacementEffectors.h"

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;

	template <class T>
	T& NewSettings()
	{
		return *static_cast<T*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<T>::MetaClass()));
	}

	// A spread of positions in a 20 m cube, the same for both sides.
	oCVec3 PositionOf(unsigned i)
	{
		oCRandom r(i * 7919u + 1u);
		return oCVec3(r.GetFloat(-10.f, 10.f), r.GetFloat(-10.f, 10.f), r.GetFloat(-10.f, 10.f));
	}

	void BM_Noise(benchmark::State& state)
	{
		oBenchStartupHooks();
		unsigned const n = unsigned(state.range(0));
		oC3dParticleEffectorNoiseSettings& settings = NewSettings<oC3dParticleEffectorNoiseSettings>();
		auto* effector = static_cast<oI3dParticleEffector*>(settings.CreateRuntimeInstance());
		oCParticleTank tank;
		for (unsigned i = 0; i < n; ++i)
		{
			oCParticleTankSprite& p = tank.GrabParticle(tank.RequestParticle());
			p.m_fLife = p.m_fTotalLife = 1.f;
			p.m_v3Pos = PositionOf(i);
		}
		oCMatrix4 const emit;
		oCPartEffectorCtx context;
		context.m_pEmitMatrix = &emit;
		context.m_oTime.m_fDelta = c_fFrame;
		for (auto _ : state)
		{
			effector->UpdateTank(tank, context);
			benchmark::DoNotOptimize(tank.GetData());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
		oIRsRuntime::Destroy(effector);
		oISerializable::DestroyObject(&settings);
	}

	void BM_NoiseReferenceSoA(benchmark::State& state)
	{
		size_t const n = size_t(state.range(0));
		std::vector<float> x(n), y(n), z(n);
		for (size_t i = 0; i < n; ++i)
		{
			oCVec3 const p = PositionOf(unsigned(i));
			x[i] = p.m_fX;
			y[i] = p.m_fY;
			z[i] = p.m_fZ;
		}
		float const factor = 1.f, dt = c_fFrame;
		for (auto _ : state)
		{
			for (size_t i = 0; i < n; ++i)
			{
				float const a = oCPerlinNoise3d::Noise(x[i] + 100.f, y[i], z[i]) * factor;
				float const b = oCPerlinNoise3d::Noise(x[i], y[i] + 100.f, z[i]) * factor;
				float const c = oCPerlinNoise3d::Noise(x[i], y[i], z[i]) * factor;
				x[i] += (c - b) * dt;
				y[i] += (a - c) * dt;
				z[i] += (b - a) * dt;
			}
			benchmark::DoNotOptimize(x.data());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}

	// 50 boxes of 2 x 1 x 2 m, tops at y = 0, in a 10 x 5 grid; 1,000
	// particles between 0.05 and 0.6 m above them falling at 3 to 6 m/s
	// with some drift, so that a share of the rays hits in each frame.
	struct oSGround
	{
		oCBulletWorld m_oWorld{c_fFrame, 0};
		std::vector<oIStaticBox*> m_apBoxes;
		oIGameScene m_oScene;
		std::vector<oCParticleTankSprite> m_aStart;

		oSGround()
		{
			m_oWorld.SetGravity(oCVec3());
			for (int i = 0; i < 10; ++i)
				for (int k = 0; k < 5; ++k)
				{
					oIStaticBox* b = m_oWorld.CreateStaticBox(oCPhysicFilter(0x1, 0xFFFF), oCVec3(1.f, 0.5f, 1.f), {});
					b->SetPosition(oCVec3(2.f * float(i) - 9.f, -0.5f, 2.f * float(k) - 4.f));
					b->Activate(true);
					m_apBoxes.push_back(b);
				}
			m_oWorld.GetDynamicsWorld().updateAabbs();
			m_oScene._SetPhysicContext(nullptr, &m_oWorld);
			oCRandom r(3);
			m_aStart.resize(1000);
			for (oCParticleTankSprite& p : m_aStart)
			{
				p.m_fLife = p.m_fTotalLife = 1.f;
				p.m_v3Pos = oCVec3(r.GetFloat(-10.f, 10.f), r.GetFloat(0.05f, 0.6f), r.GetFloat(-5.f, 5.f));
				p.m_v3Speed = oCVec3(r.GetFloat(-1.f, 1.f), -r.GetFloat(3.f, 6.f), r.GetFloat(-1.f, 1.f));
			}
		}
		~oSGround()
		{
			m_oScene._SetPhysicContext(nullptr, nullptr);
			for (oIStaticBox* b : m_apBoxes)
				m_oWorld.DestroyStaticBox(*b);
		}
	};

	void BM_PhysicCollision(benchmark::State& state)
	{
		oBenchStartupHooks();
		oSGround ground;
		oC3dParticleEffectorPhysicCollisionSettings& settings = NewSettings<oC3dParticleEffectorPhysicCollisionSettings>();
		settings.m_oColliderFilter = oCPhysicFilter(0x2, 0xFFFF);
		auto* effector = static_cast<oI3dParticleEffector*>(settings.CreateRuntimeInstance());
		oCParticleTank tank;
		for (size_t i = 0; i < ground.m_aStart.size(); ++i)
			tank.RequestParticle();
		oCMatrix4 const emit;
		oCPartEffectorCtx context;
		context.m_pEmitMatrix = &emit;
		context.m_pContextScene = &ground.m_oScene;
		context.m_oTime.m_fDelta = c_fFrame;
		for (auto _ : state)
		{
			std::copy(ground.m_aStart.begin(), ground.m_aStart.end(), tank.GetData());
			effector->UpdateTank(tank, context);
			benchmark::DoNotOptimize(tank.GetData());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * int64_t(ground.m_aStart.size()));
		oIRsRuntime::Destroy(effector);
		oISerializable::DestroyObject(&settings);
	}

	void BM_PhysicRawRayTest(benchmark::State& state)
	{
		oSGround ground;
		btCollisionWorld& world = ground.m_oWorld.GetDynamicsWorld();
		size_t const n = ground.m_aStart.size();
		std::vector<oCVec3> speeds(n);
		float const radius = 0.1f, bounce = 1.5f;
		for (auto _ : state)
		{
			for (size_t i = 0; i < n; ++i)
			{
				oCParticleTankSprite const& p = ground.m_aStart[i];
				oCVec3 const v = p.m_v3Speed;
				float const sq = v.GetSquareNorm();
				oCVec3 const reach = (sq > 3e-6f ? v / std::sqrt(sq) : oCVec3(0.f, -1.f, 0.f)) * radius;
				oCVec3 const s = p.m_v3Pos - reach, e = p.m_v3Pos + reach + v * c_fFrame;
				btVector3 const from(s.m_fX, s.m_fY, s.m_fZ), to(e.m_fX, e.m_fY, e.m_fZ);
				btCollisionWorld::ClosestRayResultCallback callback(from, to);
				world.rayTest(from, to, callback);
				speeds[i] = v;
				if (callback.hasHit())
				{
					oCVec3 const nrm(callback.m_hitNormalWorld.x(), callback.m_hitNormalWorld.y(), callback.m_hitNormalWorld.z());
					speeds[i] = v - nrm * (v.Dot(nrm) * bounce);
				}
			}
			benchmark::DoNotOptimize(speeds.data());
			benchmark::ClobberMemory();
		}
		state.SetItemsProcessed(state.iterations() * int64_t(n));
	}
} // namespace

BENCHMARK(BM_Noise)->Arg(10000)->Arg(100000);
BENCHMARK(BM_NoiseReferenceSoA)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PhysicCollision);
BENCHMARK(BM_PhysicRawRayTest);
