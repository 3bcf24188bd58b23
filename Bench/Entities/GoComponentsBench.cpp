// Transformed components: 10,000 objects with four following components
// each, every object moved once a frame through its transform signal,
// beside a loop that moves the same objects and calls the same
// GoTransformChanged of each component directly.
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oMetaClass.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
	constexpr unsigned c_uObjects = 10000;
	constexpr unsigned c_uComponentsPerObject = 4;

	class oCBenchMovedGo : public oCGameObject
	{
		oREFLECTED_VIRTUAL_CLASS(oCBenchMovedGo, oCGameObject, 95461)
	public:
		oCVec3 GetPos() const override { return m_v3Pos; }
		void SetPos(oCVec3 const& pos) override { m_v3Pos = pos; }
		oCVec3 m_v3Pos;
	};

	// Keeps the object's position as a component with a body would.
	class oCBenchFollower : public oITransformedGoCpt
	{
		oREFLECTED_VIRTUAL_CLASS(oCBenchFollower, oITransformedGoCpt, 95462)
	public:
		// Reads the owner only when the position bit is set and the call is not the initial one,
		// so m_v3Pos stays untouched by the initial call.
		void GoTransformChanged(unsigned int mask, bool initial) override
		{
			if (!initial && (mask & oCGameObject::c_uTransformPos))
				m_v3Pos = GetOwnerGo()->GetPos();
		}
		oCVec3 m_v3Pos;
	};

	// Members are destroyed in reverse order, so the followers go before the objects they were
	// added to.
	struct oSBenchObjects
	{
		std::vector<std::unique_ptr<oCBenchMovedGo>> m_apObjects;
		std::vector<std::unique_ptr<oCBenchFollower>> m_apFollowers;

		explicit oSBenchObjects(bool follow)
		{
			oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
			m_apObjects.reserve(c_uObjects);
			// Followers lie flat in object order: object i has entries i * 4 to i * 4 + 3, so
			// object 2 has 8 to 11. The direct loop relies on this.
			m_apFollowers.reserve(c_uObjects * c_uComponentsPerObject);
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				m_apObjects.push_back(std::make_unique<oCBenchMovedGo>());
				for (unsigned c = 0; c < c_uComponentsPerObject; ++c)
				{
					m_apFollowers.push_back(std::make_unique<oCBenchFollower>());
					m_apFollowers.back()->SetFollowGoTransform(follow);
					m_apObjects.back()->AddExistingComponent(*m_apFollowers.back(), oCTStr<char>());
				}
				m_apObjects.back()->_GameRegister();
			}
		}
		~oSBenchObjects()
		{
			// Runs before either vector is destroyed, so each object is unregistered while its
			// followers still exist.
			for (auto& object : m_apObjects)
				object->_GameUnregister();
		}
	};

	void BM_FollowingComponentsThroughSignals(benchmark::State& state)
	{
		oSBenchObjects objects(true);
		float x = 0.0f;
		for (auto _ : state)
		{
			// A new x each frame means no move repeats the position already held.
			x += 1.0f;
			for (auto& object : objects.m_apObjects)
				object->SetCurPos(oCVec3(x, 0.0f, 0.0f));
			benchmark::DoNotOptimize(objects.m_apFollowers.back()->m_v3Pos);
		}
		// An item is one object moved, not one component told: 10,000 items an iteration stand for
		// 40,000 followers.
		state.SetItemsProcessed(state.iterations() * c_uObjects);
	}
	BENCHMARK(BM_FollowingComponentsThroughSignals)->Unit(benchmark::kMicrosecond);

	// Reference: the same moves, each component told directly.
	void BM_FollowingComponentsDirectCalls(benchmark::State& state)
	{
		oSBenchObjects objects(false);
		float x = 0.0f;
		for (auto _ : state)
		{
			x += 1.0f;
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				// This override only stores the position. It must come before the calls below,
				// since each follower reads it back through GetPos.
				objects.m_apObjects[i]->SetPos(oCVec3(x, 0.0f, 0.0f));
				// The calls pass false for initial; with true the followers would skip the copy
				// and the loop would measure less work.
				for (unsigned c = 0; c < c_uComponentsPerObject; ++c)
					objects.m_apFollowers[i * c_uComponentsPerObject + c]->GoTransformChanged(oCGameObject::c_uTransformPos, false);
			}
			benchmark::DoNotOptimize(objects.m_apFollowers.back()->m_v3Pos);
		}
		state.SetItemsProcessed(state.iterations() * c_uObjects);
	}
	BENCHMARK(BM_FollowingComponentsDirectCalls)->Unit(benchmark::kMicrosecond);
} // namespace

// Members of a class in the unnamed namespace may be defined out here, because the global
// namespace encloses it.
void oCBenchMovedGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCBenchMovedGo)

void oCBenchFollower::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCBenchFollower)
