// 1, 10 and 50 characters in the sweep mode of the game's character physics
// over a plane, a 0.2 kerb and a 2 m wall, 240 frames of 1/60 s:
//   Tarn  capsule entities (radius 0.3, 1.8 tall) with their collision
//         volume and physics component; each frame every entity is moved
//         by its walk (as locomotion would), the physics world is stepped
//         (1/60 s, 3 sub-steps) and the entity phases run;
//   Raw   Bullet's own btKinematicCharacterController with a ghost capsule
//         of the same size and step height in a raw world over the same
//         boxes, each driven by setWalkDirection with the same walk, the
//         world stepped the same way.
// Every character walks 2 s at 4 m/s at 20 degrees to +X (onto the kerb,
// then along the wall) and 2 s back (off the kerb), on a lane of its own;
// the characters do not collide with each other. "us/char-frame" is one
// character's share of a frame, world step included; "queries/char-frame"
// the rays and sweeps of the Tarn component per character and frame;
// "x/y at turn" where the characters stand when they turn (both sides
// should be at the wall, x about 3.7, on the kerb, y about 0.2).

#include "PhysicsBench.h"
#include "Tarn/Character/CharacterWorld.h"

#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
	constexpr int c_iFrames = 240;
	constexpr int c_iHalf = 120;
	constexpr float c_fFrame = 1.f / 60.f;
	constexpr float c_fSpeed = 4.f;         // [Units: m/s]
	constexpr float c_fAngle = 0.34906585f; // 20 degrees
	constexpr float c_fStepHeight = 0.3f;   // the component's default
	constexpr float c_fCapsuleHeight = 1.8f;

	// Feet of character i at the start.
	oCVec3 BenchFeet(int i)
	{
		return oCVec3(-1.5f, 0.f, -40.f + 1.6f * float(i));
	}
	// The walk of one frame.
	oCVec3 BenchWalk(int frame)
	{
		float const sign = frame < c_iHalf ? 1.f : -1.f;
		return oCVec3(std::cos(c_fAngle), 0.f, std::sin(c_fAngle)) * (sign * c_fSpeed * c_fFrame);
	}
	// The boxes of both worlds: centre and half extents.
	struct oSBenchBox
	{
		oCVec3 m_v3Centre, m_v3Half;
	};
	oSBenchBox const c_aoBoxes[] = {
		{oCVec3(0.f, -1.f, 0.f), oCVec3(50.f, 1.f, 50.f)},   // the plane, top at 0
		{oCVec3(2.5f, 0.1f, 0.f), oCVec3(1.5f, 0.1f, 45.f)}, // the kerb, x = 1 to the wall, top at 0.2
		{oCVec3(4.5f, 1.f, 0.f), oCVec3(0.5f, 1.f, 45.f)},   // the wall, face at x = 4, 2 high
	};

	// The mean feet position at the turn, summed over characters and runs.
	void BenchTurnCounters(benchmark::State& state, oCVec3 const& sum, int count)
	{
		double const n = double(count) * double(state.iterations());
		state.counters["x at turn"] = double(sum.m_fX) / n;
		state.counters["y at turn"] = double(sum.m_fY) / n;
	}

	void BenchTarn(benchmark::State& state)
	{
		BenchStartRegistry();
		int const count = int(state.range(0));
		double seconds = 0;
		double queries = 0;
		oCVec3 turn(0.f, 0.f, 0.f);
		for (auto _ : state)
		{
			state.PauseTiming();
			auto world = std::make_unique<oCCharacterWorld>();
			for (oSBenchBox const& b : c_aoBoxes)
				world->Box(b.m_v3Centre, b.m_v3Half);
			std::vector<oCEntity*> entities;
			std::vector<oCK7EntityCpntPhysic*> physics;
			for (int i = 0; i < count; ++i)
			{
				world->Character(oSK7PhysicMode::SweepTest);
				physics.push_back(&world->Spawn(BenchFeet(i)));
				entities.push_back(&world->Entity());
			}
			world->Frame(); // lands everyone
			for (oCK7EntityCpntPhysic* p : physics)
				p->ResetQueryCount();
			oSTime time;
			state.ResumeTiming();
			auto const start = std::chrono::steady_clock::now();
			for (int f = 0; f < c_iFrames; ++f)
			{
				if (f == c_iHalf)
					for (oCEntity* e : entities)
						turn += e->GetPosition();
				oCVec3 const walk = BenchWalk(f);
				for (oCEntity* e : entities)
					e->MoveTo(e->GetPosition() + walk);
				time.Increment(c_fFrame);
				world->World().Update(time);
				world->Frame();
			}
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			state.PauseTiming();
			for (oCK7EntityCpntPhysic* p : physics)
				queries += double(p->GetQueryCount());
			world.reset();
			state.ResumeTiming();
		}
		double const characterFrames = double(c_iFrames) * double(count) * double(state.iterations());
		state.counters["us/char-frame"] = seconds * 1e6 / characterFrames;
		state.counters["queries/char-frame"] = queries / characterFrames;
		BenchTurnCounters(state, turn, count);
	}

	struct BenchRawCharacter
	{
		explicit BenchRawCharacter(oCVec3 const& feet)
			: m_oCapsule(oCharacterTest::c_fRadius, oCharacterTest::c_fCapHeight), m_oController(&m_oGhost, &m_oCapsule, c_fStepHeight, btVector3(0, 1, 0))
		{
			m_oGhost.setWorldTransform(
				btTransform(btQuaternion::getIdentity(), btVector3(feet.m_fX, feet.m_fY + 0.5f * c_fCapsuleHeight + 0.02f, feet.m_fZ)));
			m_oGhost.setCollisionShape(&m_oCapsule);
			m_oGhost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
			m_oController.setGravity(btVector3(0.f, -9.81f, 0.f));
			m_oController.setMaxSlope(1.0471976f); // the component's default
		}
		btPairCachingGhostObject m_oGhost;
		btCapsuleShape m_oCapsule;
		btKinematicCharacterController m_oController;
	};

	void BenchRaw(benchmark::State& state)
	{
		int const count = int(state.range(0));
		double seconds = 0;
		oCVec3 turn(0.f, 0.f, 0.f);
		for (auto _ : state)
		{
			state.PauseTiming();
			auto raw = std::make_unique<BenchRawBulletWorld>();
			btDiscreteDynamicsWorld* world = &raw->m_oWorld;
			std::vector<std::unique_ptr<btBoxShape>> shapes;
			std::vector<std::unique_ptr<btCollisionObject>> boxes;
			for (oSBenchBox const& b : c_aoBoxes)
			{
				shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.m_v3Half.m_fX, b.m_v3Half.m_fY, b.m_v3Half.m_fZ)));
				boxes.push_back(std::make_unique<btCollisionObject>());
				boxes.back()->setCollisionShape(shapes.back().get());
				boxes.back()->setWorldTransform(
					btTransform(btQuaternion::getIdentity(), btVector3(b.m_v3Centre.m_fX, b.m_v3Centre.m_fY, b.m_v3Centre.m_fZ)));
				boxes.back()->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
				world->addCollisionObject(boxes.back().get(), 1, 2);
			}
			std::vector<std::unique_ptr<BenchRawCharacter>> characters;
			for (int i = 0; i < count; ++i)
			{
				characters.push_back(std::make_unique<BenchRawCharacter>(BenchFeet(i)));
				world->addCollisionObject(&characters.back()->m_oGhost, 2, 1); // never each other
				world->addAction(&characters.back()->m_oController);
			}
			world->stepSimulation(c_fFrame, 3, c_fFrame); // lands everyone
			state.ResumeTiming();
			auto const start = std::chrono::steady_clock::now();
			for (int f = 0; f < c_iFrames; ++f)
			{
				if (f == c_iHalf)
					for (auto& c : characters)
					{
						btVector3 const& o = c->m_oGhost.getWorldTransform().getOrigin();
						turn += oCVec3(o.x(), o.y() - 0.5f * c_fCapsuleHeight, o.z());
					}
				oCVec3 const walk = BenchWalk(f);
				for (auto& c : characters)
					c->m_oController.setWalkDirection(btVector3(walk.m_fX, walk.m_fY, walk.m_fZ));
				world->stepSimulation(c_fFrame, 3, c_fFrame);
			}
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			state.PauseTiming();
			for (auto& c : characters)
			{
				world->removeAction(&c->m_oController);
				world->removeCollisionObject(&c->m_oGhost);
			}
			for (auto& b : boxes)
				world->removeCollisionObject(b.get());
			characters.clear();
			raw.reset();
			state.ResumeTiming();
		}
		state.counters["us/char-frame"] = seconds * 1e6 / (double(c_iFrames) * double(count) * double(state.iterations()));
		BenchTurnCounters(state, turn, count);
	}
} // namespace

BENCHMARK(BenchTarn)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRaw)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
