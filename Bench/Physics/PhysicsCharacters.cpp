// 100 characters walking on a floor of 10,000 triangles for 600 frames of
// 1/60 s, with the game's stepping (1/60 s, 3 sub-steps, adaptive, no forced
// bounding-box update):
//   World  oCBulletWorld::Update over characters and a static mesh made
//          through the world, each character driven by SetMove;
//   Raw    btDiscreteDynamicsWorld::stepSimulation over Bullet's own
//          kinematic controllers and a BVH mesh shape over the same data,
//          each controller driven by setVelocityForTimeInterval.
// Every character walks its own circle at 2 m/s. The time of one iteration
// is one 600-frame run, driving included; "ms/frame" is the mean frame.

#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletWorld.h"
#include "PhysicsBench.h"
#include "Physics/oPhysicCharacter.h"
#include "Spatial/oTriangleMesh.h"
#include "Threading/oScheduler.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
	// Runs the same crowd through two physics stacks and reports the mean cost of a frame. Both
	// benchmarks build a new world per iteration with the library's timer paused, then drive all
	// characters and step once per frame. Start positions and velocities come from two functions
	// of index and frame, so both sides get identical input. A steady clock, read just inside the
	// resumed section, sums the seconds behind the counter. Teardown runs paused again and empties
	// the world before freeing it.
	constexpr int c_iFrames = 600;
	constexpr float c_fFrame = 1.f / 60.f;
	constexpr int c_iCharacters = 100;
	constexpr float c_fRadius = 0.4f, c_fHeight = 1.8f, c_fStep = 0.35f, c_fGravity = 29.4f;
	constexpr int c_iGroup = 2, c_iMask = 0xFFFF;

	// Ten columns by ten rows, 3 m apart; the integer division picks the row. Character 37 gets
	// column 7 and row 3, so x = 6 and z = -6.
	btVector3 BenchStart(int i)
	{
		return btVector3(float(i % 10) * 3.f - 15.f, 1.f, float(i / 10) * 3.f - 15.f);
	}

	// The heading turns 0.02 rad per frame, or 1.2 rad/s, which at 2 m/s gives a circle of about
	// 1.67 m radius, walked almost twice in 600 frames. Adding i radians makes neighbours head
	// different ways.
	btVector3 BenchVelocity(int i, int frame)
	{
		float const a = float(frame) * 0.02f + float(i);
		return btVector3(2.f * std::cos(a), 0.f, 2.f * std::sin(a));
	}

	void BenchWorld(benchmark::State& state)
	{
		BenchStartRegistry();
		double seconds = 0;
		for (auto _ : state)
		{
			state.PauseTiming();
			auto world = std::make_unique<oCBulletWorld>(c_fFrame, 3);
			world->SetAdaptiveStep(true);
			world->SetForceUpdateAllAabbs(false);
			oIStaticTriangleMesh* floor = world->CreateStaticTriangleMesh(oCPhysicFilter(1, 0xFFFF), BenchFloor(), oSBulletCollisionObjectParam());
			floor->Activate(true);
			std::vector<oIPhysicCharacter*> characters;
			for (int i = 0; i < c_iCharacters; ++i)
			{
				oIPhysicCharacter* c = world->CreateCharacter(oCPhysicFilter(c_iGroup, c_iMask), c_fRadius, c_fHeight, c_fStep);
				c->SetGravity(c_fGravity);
				c->SetPosition(oBtVec3(BenchStart(i)));
				c->Activate(true);
				characters.push_back(c);
			}
			oSTime time;
			state.ResumeTiming();
			auto const start = std::chrono::steady_clock::now();
			for (int f = 0; f < c_iFrames; ++f)
			{
				// Moves are set before the step, so the velocity for frame f is in place when
				// Update runs.
				for (int i = 0; i < c_iCharacters; ++i)
					characters[size_t(i)]->SetMove(oBtVec3(BenchVelocity(i, f)), c_fFrame);
				time.Increment(c_fFrame);
				world->Update(time);
			}
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			state.PauseTiming();
			for (oIPhysicCharacter* c : characters)
				world->DestroyCharacter(*c);
			world->DestroyStaticTriangleMesh(*floor);
			world.reset();
			state.ResumeTiming();
		}
		// A total of 1.8 s over 3 iterations gives 1 ms/frame.
		state.counters["ms/frame"] = seconds * 1000.0 / double(c_iFrames) / double(state.iterations());
	}

	// Holds pointers to its own members, so it must not move once built; the callers' unique_ptr
	// keeps its address fixed while the vector grows.
	struct BenchRawCharacter
	{
		BenchRawCharacter(btVector3 const& feet)
			: m_oCapsule(c_fRadius, c_fHeight - 2.f * c_fRadius), m_oController(&m_oGhost, &m_oCapsule, c_fStep, btVector3(0, 1, 0))
		{
			// The ghost's origin is the capsule's centre, so feet at y = 1 put it at 1.9. Bullet's
			// capsule height excludes the two end caps: 1.8 - 0.8 = 1.0.
			m_oGhost.setWorldTransform(btTransform(btQuaternion::getIdentity(), feet + btVector3(0.f, c_fHeight * 0.5f, 0.f)));
			m_oGhost.setCollisionShape(&m_oCapsule);
			m_oGhost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
			m_oController.setGravity(btVector3(0.f, -c_fGravity, 0.f));
		}
		btPairCachingGhostObject m_oGhost;
		btCapsuleShape m_oCapsule;
		// Declared last because it is constructed from the addresses of the ghost and the capsule,
		// and so is destroyed before them.
		btKinematicCharacterController m_oController;
	};

	void BenchRaw(benchmark::State& state)
	{
		BenchFloorArrays const arrays;
		std::vector<float> vertices = arrays.m_aVertices;
		std::vector<int> indices = arrays.m_aIndices;
		double seconds = 0;
		for (auto _ : state)
		{
			state.PauseTiming();
			auto raw = std::make_unique<BenchRawBulletWorld>();
			btDiscreteDynamicsWorld* world = &raw->m_oWorld;
			// Bullet reads these buffers in place through non-const pointers, hence the mutable
			// copies, which must outlive the shape. Each stride of 12 bytes is three 4-byte
			// values.
			btTriangleIndexVertexArray data(int(indices.size() / 3), indices.data(), 12, int(vertices.size() / 3), vertices.data(), 12);
			btBvhTriangleMeshShape floorShape(&data, true, true);
			btCollisionObject floor;
			floor.setCollisionShape(&floorShape);
			floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
			world->addCollisionObject(&floor, 1, int(int16_t(0xFFFF)));
			std::vector<std::unique_ptr<BenchRawCharacter>> characters;
			for (int i = 0; i < c_iCharacters; ++i)
			{
				characters.push_back(std::make_unique<BenchRawCharacter>(BenchStart(i)));
				world->addCollisionObject(&characters.back()->m_oGhost, c_iGroup, int(int16_t(c_iMask)));
				// The controller moves its ghost as a world action; without this the velocities
				// set below would have no effect.
				world->addAction(&characters.back()->m_oController);
			}
			state.ResumeTiming();
			auto const start = std::chrono::steady_clock::now();
			for (int f = 0; f < c_iFrames; ++f)
			{
				for (int i = 0; i < c_iCharacters; ++i)
					characters[size_t(i)]->m_oController.setVelocityForTimeInterval(BenchVelocity(i, f), c_fFrame);
				// Frame and fixed step are equal, so each call runs exactly one sub-step.
				world->stepSimulation(c_fFrame, 3, c_fFrame);
			}
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			state.PauseTiming();
			for (auto& c : characters)
			{
				world->removeAction(&c->m_oController);
				world->removeCollisionObject(&c->m_oGhost);
			}
			// The world was declared before the floor and characters and would outlive them at
			// scope end, so they are removed and the world is freed explicitly.
			world->removeCollisionObject(&floor);
			raw.reset();
			state.ResumeTiming();
		}
		state.counters["ms/frame"] = seconds * 1000.0 / double(c_iFrames) / double(state.iterations());
	}
} // namespace

BENCHMARK(BenchWorld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BenchRaw)->Unit(benchmark::kMillisecond)->Iterations(3);
