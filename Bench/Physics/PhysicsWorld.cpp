// 125 and 1000 dynamic boxes dropped onto a static floor, 600 frames of
// 1/60 s each, with the game's stepping (1/60 s, 3 sub-steps, adaptive, no
// forced bounding-box update):
//   World/N  oCBulletWorld::Update over objects made through the world;
//   Raw/N    btDiscreteDynamicsWorld::stepSimulation over the same bodies
//            built by hand with the same configuration.
// The time of one iteration is one 600-frame run; the "ms/frame" counter
// is the mean time of one frame.

#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletWorld.h"
#include "PhysicsBench.h"
#include "Threading/oScheduler.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
	// Times a falling and settling pile of boxes in the engine's world and in a hand-built Bullet
	// world. Both get their box count from the benchmark argument and their positions from one
	// shared function, so the piles start alike. Every iteration starts from a new world, because
	// a settled pile would be cheaper to step than a falling one. Building and teardown happen
	// while the timer is paused, and a separate steady clock around the frame loop feeds the
	// counter.
	constexpr int c_iFrames = 600;
	constexpr float c_fFrame = 1.f / 60.f;

	// Boxes of half size 0.5 in a cube of side n, 1.2 m apart, above the floor.
	btVector3 BenchBoxPosition(int i, int n)
	{
		// Fills x first, then z, then the next layer up. With n = 5, box 37 gets x = 2, z = 2, y =
		// 1, which places it at (-0.6, 2.2, -0.6).
		int const x = i % n, z = (i / n) % n, y = i / (n * n);
		// Boxes 1 m wide at 1.2 m spacing start 0.2 m apart, and the lowest layer starts 0.5 m
		// above the floor's top at y = 0.
		return btVector3(float(x) * 1.2f - float(n) * 0.6f, 1.f + float(y) * 1.2f, float(z) * 1.2f - float(n) * 0.6f);
	}

	void BenchWorld(benchmark::State& state)
	{
		BenchStartRegistry();
		int const count = int(state.range(0));
		// The side must be the cube root of the count for a full cube. Any count other than 125
		// gets side 10, so a new argument needs its own case here and in BenchRaw.
		int const side = count == 125 ? 5 : 10;
		double seconds = 0;
		for (auto _ : state)
		{
			state.PauseTiming();
			auto world = std::make_unique<oCBulletWorld>(c_fFrame, 3);
			world->SetAdaptiveStep(true);
			world->SetForceUpdateAllAabbs(false);
			oIStaticBox* floor = world->CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(50.f, 0.5f, 50.f), oSBulletCollisionObjectParam());
			floor->SetPosition(oCVec3(0.f, -0.5f, 0.f));
			floor->Activate(true);
			std::vector<oIDynamicBox*> boxes;
			for (int i = 0; i < count; ++i)
			{
				oIDynamicBox* box = world->CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
				box->SetPosition(oBtVec3(BenchBoxPosition(i, side)));
				box->Activate(true);
				boxes.push_back(box);
			}
			oSTime time;
			state.ResumeTiming();
			auto const start = std::chrono::steady_clock::now();
			for (int f = 0; f < c_iFrames; ++f)
			{
				// Time advances before the update, so the first Update already sees one frame
				// elapsed.
				time.Increment(c_fFrame);
				world->Update(time);
			}
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			state.PauseTiming();
			for (oIDynamicBox* box : boxes)
				world->DestroyDynamicBox(*box);
			world->DestroyStaticBox(*floor);
			world.reset();
			state.ResumeTiming();
		}
		state.counters["ms/frame"] = seconds * 1000.0 / double(c_iFrames) / double(state.iterations());
	}

	void BenchRaw(benchmark::State& state)
	{
		int const count = int(state.range(0));
		int const side = count == 125 ? 5 : 10;
		double seconds = 0;
		for (auto _ : state)
		{
			state.PauseTiming();
			auto raw = std::make_unique<BenchRawBulletWorld>();
			btDiscreteDynamicsWorld* world = &raw->m_oWorld;
			btBoxShape floorShape(btVector3(50.f, 0.5f, 50.f));
			btCollisionObject floor;
			floor.setCollisionShape(&floorShape);
			floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
			floor.getWorldTransform().setOrigin(btVector3(0.f, -0.5f, 0.f));
			// As a 16-bit value 0xFFFE is -2, a mask with every bit set but the lowest. The boxes'
			// group 2 passes it, while group 1, the floor's own, does not.
			world->addCollisionObject(&floor, 1, int(int16_t(0xFFFE)));
			std::vector<std::unique_ptr<btBoxShape>> shapes;
			std::vector<std::unique_ptr<btDefaultMotionState>> states;
			// Declared after the shapes and motion states, so the bodies are destroyed before what
			// they point to.
			std::vector<std::unique_ptr<btRigidBody>> bodies;
			for (int i = 0; i < count; ++i)
			{
				shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
				states.push_back(std::make_unique<btDefaultMotionState>());
				btVector3 inertia(0, 0, 0);
				// Gives 1/6 per axis for a 1 kg cube of side 1 m. Left at zero, Bullet would treat
				// the inertia as infinite and the boxes would never tumble.
				shapes.back()->calculateLocalInertia(1.f, inertia);
				bodies.push_back(std::make_unique<btRigidBody>(1.f, states.back().get(), shapes.back().get(), inertia));
				// The body takes its first transform from the motion state, which is at the
				// origin, so the real position is set afterwards and before the body joins the
				// world.
				bodies.back()->getWorldTransform().setOrigin(BenchBoxPosition(i, side));
				world->addRigidBody(bodies.back().get(), 2, -1);
			}
			state.ResumeTiming();
			auto const start = std::chrono::steady_clock::now();
			for (int f = 0; f < c_iFrames; ++f)
				world->stepSimulation(c_fFrame, 3, c_fFrame);
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			state.PauseTiming();
			// Bodies and floor leave the world while they still exist; the world holds plain
			// pointers to them.
			for (auto& body : bodies)
				world->removeRigidBody(body.get());
			world->removeCollisionObject(&floor);
			raw.reset();
			state.ResumeTiming();
		}
		state.counters["ms/frame"] = seconds * 1000.0 / double(c_iFrames) / double(state.iterations());
	}
} // namespace

BENCHMARK(BenchWorld)->Arg(125)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BenchRaw)->Arg(125)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
