// Draw-primitive batches: 10,000 primitives over 50 materials (sorted by
// material, so one switch per run of a material) rendered through a back end
// that does nothing, beside a plain loop that copies the same records into a
// reserved vector and makes the same calls; and SortByDistance of 10,000
// entries beside std::sort of the same keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShader.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	struct oSRegistry
	{
		oSRegistry()
		{
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		}
	};
	// The function-local static runs the registration once per process, however many scenes the
	// benchmarks build.
	void StartRegistry() { static oSRegistry s_oRegistry; }

	// Gives variants a program and counts material switches; draws nothing.
	class oCNullRenderModule : public oIRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Null render module"); }
		void StepRun(oSTime const&) override {}
		bool InstallShaderVariant(oCShaderVariant& variant) override
		{
			// The module's own address serves as a non-null program token, so installing allocates
			// nothing and uninstalling only resets the pointer.
			variant.m_pApiData = this;
			return true;
		}
		bool UninstallShaderVariant(oCShaderVariant& variant) override
		{
			variant.m_pApiData = nullptr;
			return true;
		}
		void ApplyMaterial(oCMaterial const&, oCRenderEffect&) override { ++m_uSwitches; }
		void DrawPrimitive(oCDrawPrimitiveEx const& p, oCRenderContext*, oCRenderEffect*) override { m_uDrawn += p.m_uTriangleCount; }
		unsigned m_uSwitches = 0;
		unsigned m_uDrawn = 0;
	};

	constexpr unsigned c_uPrimitives = 10000, c_uMaterials = 50;

	struct oSScene
	{
		oSScene()
		{
			StartRegistry();
			// All 50 materials share this one shader, which lets the plain loop bind a single
			// effect for the whole run of records.
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			for (unsigned i = 0; i < c_uMaterials; ++i)
			{
				m_apMaterials.push_back(oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0)));
				m_apMaterials.back()->m_pShader = m_pShader;
			}
			// The fixed seed gives every scene the same boxes and eyes, so the two sort benchmarks
			// work on the same distances.
			std::mt19937 random(7);
			std::uniform_real_distribution<float> place(-100.f, 100.f);
			// Sized before the loop because SetWorldBounds receives the address of an element;
			// growing the vector inside the loop could move the boxes.
			m_aBoxes.resize(c_uPrimitives);
			for (unsigned i = 0; i < c_uPrimitives; ++i)
			{
				oCDrawPrimitiveEx p;
				// Multiplying before dividing yields runs of 200 records per material: i = 199
				// gives 9950 / 10000 = 0, i = 200 gives 1 and i = 9999 gives 49.
				p.m_pMaterial = m_apMaterials[i * c_uMaterials / c_uPrimitives].Get();
				p.m_uTriangleCount = 1;
				oCVec3 const c(place(random), place(random), place(random));
				m_aBoxes[i] = oCBox3(c - oCVec3(1.f), c + oCVec3(1.f));
				p.SetWorldBounds(&m_aBoxes[i]);
				// Needs the material set above. Selecting here keeps the choice of variant out of
				// the plain loop's timing, as the copied records already carry it.
				p.SelectShaderVariant(m_oContext, false, nullptr);
				m_aRecords.push_back(p);
			}
			for (unsigned i = 0; i < 64; ++i)
				m_aEyes.emplace_back(place(random), place(random), place(random));
		}
		// Users go before what they use: the records hold raw material pointers, and the materials
		// refer to the shader. This body runs before any member is destroyed, so the module whose
		// address the variants carry still exists while the libraries are cleared.
		~oSScene()
		{
			m_aRecords.clear();
			m_apMaterials.clear();
			m_pShader.Clear();
			g_oMaterialLibrary.Clear();
			g_oShaderLibrary.Clear();
			g_oShaderVariantLibrary.Clear();
		}

		oCNullRenderModule m_oModule;
		oCRenderContext m_oContext;
		oCTResourcePtr<oCShader> m_pShader;
		std::vector<oCTResourcePtr<oCMaterial>> m_apMaterials;
		std::vector<oCBox3> m_aBoxes;
		std::vector<oCDrawPrimitiveEx> m_aRecords;
		std::vector<oCVec3> m_aEyes;
	};
} // namespace

static void BM_BatchRender(benchmark::State& state)
{
	oSScene scene;
	oCDrawPrimitiveBatch batch;
	for (auto _ : state)
	{
		// Filling the batch is part of the timed work, just as the reference copies its records
		// inside its own loop.
		for (oCDrawPrimitiveEx const& p : scene.m_aRecords)
			batch.AddObject(p);
		batch.Render(scene.m_oContext);
	}
	state.counters["switches/run"] = double(scene.m_oModule.m_uSwitches) / double(state.iterations());
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uPrimitives);
}
BENCHMARK(BM_BatchRender)->Unit(benchmark::kMicrosecond);

// The reference: the same records copied into a reserved vector, the same
// calls in the same order, with the same material test.
static void BM_PlainLoopRender(benchmark::State& state)
{
	oSScene scene;
	oIRenderModule& module = scene.m_oModule;
	std::vector<oCDrawPrimitiveEx> copies;
	// With the capacity reserved here and kept by clear(), the assign in each iteration copies
	// without allocating.
	copies.reserve(c_uPrimitives);
	for (auto _ : state)
	{
		copies.assign(scene.m_aRecords.begin(), scene.m_aRecords.end());
		oCRenderEffect effect;
		// The first record's variant stands for all of them, since every record was selected with
		// the same shader, context and arguments.
		effect.m_pVariant = copies.front().GetVariant();
		if (effect.Bind())
		{
			// Starting from null makes the first record of each iteration apply its material, so
			// 50 runs give 50 switches per iteration.
			oCMaterial const* applied = nullptr;
			for (oCDrawPrimitiveEx const& p : copies)
			{
				if (p.m_pMaterial != applied)
				{
					if (applied)
						module.UnApplyMaterial(*applied);
					applied = p.m_pMaterial;
					module.ApplyMaterial(*applied, effect);
				}
				module.ApplyPrimitiveParams(*p.m_pMaterial, p, scene.m_oContext, effect);
				module.DrawPrimitive(p, &scene.m_oContext, &effect);
				module.UnApplyPrimitiveParams(*p.m_pMaterial, p);
			}
			// The loop unapplies a material only when the next one replaces it, so the last one is
			// released here, before the effect is unbound.
			if (applied)
				module.UnApplyMaterial(*applied);
			effect.Unbind();
		}
		copies.clear();
	}
	state.counters["switches/run"] = double(scene.m_oModule.m_uSwitches) / double(state.iterations());
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uPrimitives);
}
BENCHMARK(BM_PlainLoopRender)->Unit(benchmark::kMicrosecond);

static void BM_BatchSortByDistance(benchmark::State& state)
{
	oSScene scene;
	oCDrawPrimitiveBatch batch;
	for (oCDrawPrimitiveEx const& p : scene.m_aRecords)
		batch.AddObject(p);
	// The batch is filled once and stays filled; moving to another eye each iteration changes the
	// distances, so the sort is not handed the order it has just produced. The index wraps from 63
	// to 0.
	unsigned eye = 0;
	for (auto _ : state)
	{
		batch.SortByDistance(scene.m_aEyes[eye], oERenderSortType::FarthestFirst);
		eye = (eye + 1) % unsigned(scene.m_aEyes.size());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uPrimitives);
}
BENCHMARK(BM_BatchSortByDistance)->Unit(benchmark::kMicrosecond);

// The reference: std::sort of the squared distances of the same boxes from
// the same eyes (the keys alone, nothing relinked).
static void BM_StdSortSameKeys(benchmark::State& state)
{
	oSScene scene;
	std::vector<float> keys(c_uPrimitives);
	unsigned eye = 0;
	for (auto _ : state)
	{
		oCVec3 const e = scene.m_aEyes[eye];
		for (unsigned i = 0; i < c_uPrimitives; ++i)
		{
			oCVec3 const d = scene.m_aBoxes[i].GetCenter() - e;
			// Negating makes the ascending sort put the farthest first: distances 3 and 5 become
			// -9 and -25, and -25 sorts ahead. Squares keep the order of the distances without a
			// square root.
			keys[i] = -d.Dot(d);
		}
		std::sort(keys.begin(), keys.end());
		// Nothing reads the sorted keys, so this keeps the compiler from discarding the work.
		benchmark::DoNotOptimize(keys.data());
		eye = (eye + 1) % unsigned(scene.m_aEyes.size());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * c_uPrimitives);
}
BENCHMARK(BM_StdSortSameKeys)->Unit(benchmark::kMicrosecond);
