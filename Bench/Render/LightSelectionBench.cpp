// Light selection: 1,000 primitive boxes each asking which of 128 omni lights
// reach it (FindLights: the four first, overflow counted), beside a plain
// loop over the same spheres that keeps the same four first lights. Each
// light reaches about 1 % of the boxes, so most primitives take 0 to 2.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Materials/oMaterial.h"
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

	constexpr unsigned c_uPrimitives = 1000, c_uLights = 128;

	struct oSSphere
	{
		float m_fX, m_fY, m_fZ, m_fR;
	};

	struct oSScene
	{
		oSScene()
		{
			static oSRegistry s_oRegistry;
			// The fixed seed gives each run of one build the same lights and boxes.
			std::mt19937 random(7);
			std::uniform_real_distribution<float> place(0.f, 200.f), size(0.5f, 3.f), range(3.f, 12.f);
			for (unsigned i = 0; i < c_uLights; ++i)
			{
				oCRenderLight* r = m_oConfig.AddLight(m_oLight);
				// The third coordinate is scaled to 0..10, so the lights and box centres lie in a
				// flat slab of 200 x 200 x 10.
				r->m_v3Position = oCVec3(place(random), place(random), place(random) * 0.05f);
				r->m_fMaxDistance = range(random);
				// Copies position and range from the render light itself, so PlainLoop tests the
				// same spheres.
				m_aSpheres.push_back({r->m_v3Position.m_fX, r->m_v3Position.m_fY, r->m_v3Position.m_fZ, r->m_fMaxDistance});
			}
			// Sized before the loop, as SetWorldBounds takes the address of a box and growing the
			// vector later could move the boxes.
			m_aBoxes.resize(c_uPrimitives);
			m_aPrimitives.resize(c_uPrimitives);
			for (unsigned i = 0; i < c_uPrimitives; ++i)
			{
				oCVec3 const c(place(random), place(random), place(random) * 0.05f);
				float const h = size(random);
				m_aBoxes[i] = oCBox3(c - oCVec3(h, h, h), c + oCVec3(h, h, h));
				m_aPrimitives[i].SetWorldBounds(&m_aBoxes[i]);
			}
		}
		oC3dOmniLight m_oLight;
		oCRenderLightConfig m_oConfig{c_uLights};
		oCMaterial m_oMaterial;
		std::vector<oCBox3> m_aBoxes;
		std::vector<oCDrawPrimitive> m_aPrimitives;
		std::vector<oSSphere> m_aSpheres;
	};

	oSScene& Scene()
	{
		static oSScene s_oScene;
		return s_oScene;
	}

	void FindLights(benchmark::State& state)
	{
		oSScene& scene = Scene();
		oCLightsParams lights;
		unsigned total = 0;
		for (auto _ : state)
		{
			for (oCDrawPrimitive const& p : scene.m_aPrimitives)
			{
				// Init comes before each search, so that GetLightCount stands for one primitive.
				lights.Init(nullptr, false, nullptr);
				lights.FindLights(scene.m_oConfig, scene.m_oMaterial, p);
				total += lights.GetLightCount();
			}
			benchmark::DoNotOptimize(total);
		}
		state.SetItemsProcessed(state.iterations() * c_uPrimitives);
		state.counters["lights"] = double(total) / double(state.iterations());
	}
	BENCHMARK(FindLights);

	// The same test and the same four first lights over a flat array of spheres.
	void PlainLoop(benchmark::State& state)
	{
		oSScene& scene = Scene();
		unsigned total = 0;
		// Four lights and one slot for the fifth, which marks an overflow: n reaches 5 at most,
		// because the loop breaks there.
		oSSphere const* chosen[5];
		for (auto _ : state)
		{
			for (oCBox3 const& b : scene.m_aBoxes)
			{
				unsigned n = 0;
				for (oSSphere const& s : scene.m_aSpheres)
				{
					// The centre clamped to the box is the box's nearest point; dx is 0 when the
					// centre lies within the box on that axis, and 2 for a centre at 10 and a box
					// from 12 to 14. Squares are compared, so no root is needed, and a sphere that
					// just touches the box counts.
					float const dx = std::fmin(std::fmax(s.m_fX, b.m_v3Min.m_fX), b.m_v3Max.m_fX) - s.m_fX;
					float const dy = std::fmin(std::fmax(s.m_fY, b.m_v3Min.m_fY), b.m_v3Max.m_fY) - s.m_fY;
					float const dz = std::fmin(std::fmax(s.m_fZ, b.m_v3Min.m_fZ), b.m_v3Max.m_fZ) - s.m_fZ;
					if (dx * dx + dy * dy + dz * dz <= s.m_fR * s.m_fR)
					{
						chosen[n++] = &s;
						if (n > 4)
							break;
					}
				}
				benchmark::DoNotOptimize(chosen);
				total += n > 4 ? 5 : n;
			}
			benchmark::DoNotOptimize(total);
		}
		state.SetItemsProcessed(state.iterations() * c_uPrimitives);
		// Lights found per pass over the 1,000 boxes, as total runs on through the iterations.
		state.counters["lights"] = double(total) / double(state.iterations());
	}
	BENCHMARK(PlainLoop);
}
