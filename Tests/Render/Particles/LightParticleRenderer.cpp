// The light renderer: which particles give light and in what order, the
// budget and its cap, the lights' fields and render path, their life
// across frames, and the stored forms.

#include <string>
#include <vector>

#include "ParticleRecordText.h"
#include "ParticleTestSupport.h"
#include "Render/ParticleRenderers/oLightParticleRenderer.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestSerialization.h"

namespace
{
	// A holder on a node of a graph, drawn by one light renderer.
	struct oSLightRig
	{
		// The settings record is a member with an initialiser, so it exists before this body makes
		// the renderer from it. The node is in the graph before the holder is attached to it.
		explicit oSLightRig(oCSceneGraph& graph)
		{
			m_pNode = oNew<oCBasic3dGraphNode>();
			graph.AttachToRootNode(*m_pNode);
			m_pNode->AttachObject(m_oHolder);
			m_pRenderer = static_cast<oC3dLightParticleRenderer*>(m_oSettings.CreateRuntimeInstance());
		}
		// Destroys the renderer first, while its settings, the holder and the node still exist.
		// The holder is a member and dies after this body, so it must leave the node here. The
		// node stays in the graph until TearDown destroys the root's children.
		~oSLightRig()
		{
			oIRsRuntime::Destroy(m_pRenderer);
			m_pNode->DetachObject(m_oHolder);
			oISerializable::DestroyObject(&m_oSettings);
		}
		// A particle at x along the X axis of that colour and half width.
		unsigned Add(float x, oCColor const& colour, float halfWidth = 0.5f)
		{
			// The slot index is returned so that a test can change the particle later. In a fresh
			// rig the slots count up from 0, which lets tests use x as the slot number.
			unsigned const i = m_oHolder.RequestParticle(oCVec3(x, 0.f, 0.f), halfWidth);
			oCParticleTankSprite& p = *m_oHolder.GrabParticle(i);
			p.m_oColor = colour;
			p.m_v2HalfSize = oCVec2(halfWidth, halfWidth);
			return i;
		}
		// The x of every attached light, in the renderer's order.
		std::vector<float> LitX() const
		{
			// A light without a parent is detached and left out, so this list can be shorter than
			// GetLights(). The node is never moved, and x is read in its space.
			std::vector<float> out;
			for (oC3dOmniLight const* l : m_pRenderer->GetLights())
				if (l->GetParent())
					out.push_back(l->GetTranslation().m_fX);
			return out;
		}
		// Success is expected even when no light results: the case with a budget of 0 also passes
		// through here.
		void Place() { EXPECT_TRUE(m_pRenderer->RenderToSceneGraph(m_oHolder)); }

		oC3dLightParticleRendererSettings& m_oSettings = oTestNewRecord<oC3dLightParticleRendererSettings>();
		oC3dLightParticleRenderer* m_pRenderer = nullptr;
		oCPartHolder3dObject m_oHolder;
		oCBasic3dGraphNode* m_pNode = nullptr;
	};

	// The alpha differs from the three colour parts, so a light that lost or replaced it would
	// fail the comparison.
	oCColor const c_oLit(1.f, 0.5f, 0.25f, 0.5f);
	// Opaque on purpose: a particle of this colour is skipped for its black colour parts, not for
	// its alpha.
	oCColor const c_oBlack(0.f, 0.f, 0.f, 1.f);

	class LightParticleRenderer : public oCParticleTest
	{
	protected:
		// The rigs are locals of the test bodies and are gone by now, but their nodes are still
		// children of the root and are destroyed here.
		void TearDown() override
		{
			m_oGraph.GrabRootNode().DestroyAllChildren();
			oCParticleTest::TearDown();
		}
		oCSceneGraph m_oGraph;
	};
} // namespace

// Lights go to the first particles that give light, in slot order; the
// others use none of the budget.
TEST_F(LightParticleRenderer, LitParticlesTakeTheBudgetInSlotOrder)
{
	struct oSParticle
	{
		oCColor m_oColor;
		float m_fHalfWidth;
	};
	struct oSCase
	{
		char const* m_szWhy;
		std::vector<oSParticle> m_aParticles; // at x = slot index
		int m_iBudget;
		std::vector<float> m_afLitX;
		// Counts attached and detached lights alike, so it also shows that no light was made
		// beyond those in use.
		unsigned m_uMade; // lights created
	};
	// Two more than the default budget of 10, so that slots 10 and 11 must go without a light.
	std::vector<oSParticle> const twelve(12, oSParticle{c_oLit, 0.5f});
	// In the second case slots 0 and 3 are black and slot 2 has no width. Slot 4 counts as lit by
	// its faint blue alone, although its alpha is 0. Slots 1 and 4 use up the budget of 2, so slot
	// 5 gets nothing although it is lit.
	oSCase const cases[] = {
		{"twelve lit particles, the default budget: the first ten", twelve, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
		{"black and zero-width particles are skipped without using the budget",
			{{c_oBlack, 0.5f}, {c_oLit, 0.5f}, {c_oLit, 0.f}, {oCColor(0.f, 0.f, 0.f, 0.f), 1.f}, {oCColor(0.f, 0.f, 0.1f, 0.f), 0.5f},
				{c_oLit, 0.5f}},
			2, {1, 4}, 2},
		{"a budget of 0 creates no light", twelve, 0, {}, 0},
		{"a negative budget is held to the cap, not unlimited", std::vector<oSParticle>(70, oSParticle{c_oLit, 0.5f}), -1,
			[] {
				// Built from the constant so that the case follows a changed cap. This works only
				// while the cap is no larger than the 70 particles of the case.
				std::vector<float> x;
				for (unsigned i = 0; i < oC3dLightParticleRendererSettings::c_uMaxLightsCap; ++i)
					x.push_back(float(i));
				return x;
			}(),
			oC3dLightParticleRendererSettings::c_uMaxLightsCap},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSLightRig rig(m_oGraph);
		// Written after the rig has made its renderer, so the budget has to be read when the
		// lights are placed, not when the renderer is created.
		rig.m_oSettings.m_iMaxLights = c.m_iBudget;
		for (unsigned i = 0; i < c.m_aParticles.size(); ++i)
			rig.Add(float(i), c.m_aParticles[i].m_oColor, c.m_aParticles[i].m_fHalfWidth);
		rig.Place();
		EXPECT_EQ(rig.LitX(), c.m_afLitX);
		EXPECT_EQ(rig.m_pRenderer->GetLights().GetLength(), c.m_uMade);
	}
}

TEST_F(LightParticleRenderer, TheCapIsReportedByTheSettingsCheck)
{
	oC3dLightParticleRendererSettings& s = oTestNewRecord<oC3dLightParticleRendererSettings>();
	oCTString<char> report;
	EXPECT_TRUE(s.CheckSettings(report));
	EXPECT_EQ(s.GetLightBudget(), 10u);
	// The nearest value below the valid range and the nearest above it. The cap is cast because
	// the stored budget is signed.
	for (int budget : {-1, int(oC3dLightParticleRendererSettings::c_uMaxLightsCap) + 1})
	{
		s.m_iMaxLights = budget;
		// A fresh report for each value, so that the text found below cannot come from the round
		// before.
		report = oCTString<char>();
		EXPECT_FALSE(s.CheckSettings(report)) << budget;
		EXPECT_NE(std::string(report.GetPtr()).find("held to"), std::string::npos) << report.GetPtr();
		EXPECT_EQ(s.GetLightBudget(), oC3dLightParticleRendererSettings::c_uMaxLightsCap);
	}
	oISerializable::DestroyObject(&s);
}

TEST_F(LightParticleRenderer, ALightTakesTheParticlesColourRangeAndTheDeferredPathOnly)
{
	oSLightRig rig(m_oGraph);
	rig.m_oSettings.m_fRangeFactor = 4.f;
	rig.m_oSettings.m_fDiffuseIntensity = 2.f;
	rig.m_oSettings.m_fAmbientIntensity = 0.25f;
	unsigned const i = rig.Add(3.f, c_oLit, 0.25f);
	// Only the X factor differs from 1. The range is 0.25 × 2 × 4 = 2, while taking the Y factor
	// would give 1.
	rig.m_oHolder.GrabParticle(i)->m_v2SizeFactor = oCVec2(2.f, 1.f);
	rig.Place();
	ASSERT_EQ(rig.m_pRenderer->GetLights().GetLength(), 1u);
	// This reference is read again after the second placement, which relies on the renderer
	// reusing the light instead of making a new one.
	oC3dOmniLight const& light = *rig.m_pRenderer->GetLights()[0];
	EXPECT_EQ(light.GetParent(), rig.m_pNode) << "in the holder's space";
	EXPECT_EQ(light.GetTranslation(), oCVec3(3.f, 0.f, 0.f));
	EXPECT_EQ(light.m_cColor, c_oLit) << "alpha included";
	EXPECT_EQ(light.m_fDistMax, 2.f) << "half width × size factor × range factor";
	EXPECT_EQ(light.m_fRange, 2.f) << "the culling radius";
	EXPECT_EQ(light.m_fDistMin, 0.f) << "the default minimum distance ratio is 0";
	EXPECT_EQ(light.m_fDiffuseIntensity, 2.f);
	EXPECT_EQ(light.m_fAmbientIntensity, 0.25f);
	EXPECT_EQ(light.m_eRenderPipeline, oSLightRenderPipeline::Deferred);
	EXPECT_FALSE(light.TakesPartIn(oSLightRenderPipeline::Forward)) << "forward view layers ignore it";
	EXPECT_EQ(m_oGraph.GrabOmniLights().GetFirst(), &light) << "one of the graph's omni lights";

	// The ratio applies to the full range: 0.5 × 2 = 1. The light already exists, so this also
	// shows that a kept light takes up changed settings.
	rig.m_oSettings.m_fMinDistanceRatio = 0.5f;
	rig.Place();
	EXPECT_EQ(light.m_fDistMin, 1.f);
	oCParticleDrawLog log;
	EXPECT_FALSE(rig.m_pRenderer->Render(log, rig.m_oHolder));
	EXPECT_TRUE(log.m_aPrimitives.empty()) << "no primitive of its own";
}

// Surplus lights wait detached; an empty tank, a clearing stop and a
// deactivation destroy them all.
TEST_F(LightParticleRenderer, LightsAreKeptWhileParticlesLiveAndGoWithTheLast)
{
	oSLightRig rig(m_oGraph);
	for (int i = 0; i < 3; ++i)
		rig.Add(float(i), c_oLit);
	rig.Place();
	EXPECT_EQ(rig.LitX(), (std::vector<float>{0, 1, 2}));
	// The particle stays alive but gives no light. Slots 1 and 2 now take the first two lights,
	// which leaves the third without a particle.
	rig.m_oHolder.GrabParticle(0)->m_oColor = c_oBlack;
	rig.Place();
	EXPECT_EQ(rig.LitX(), (std::vector<float>{1, 2})) << "every following light moves up one particle";
	EXPECT_EQ(rig.m_pRenderer->GetLights().GetLength(), 3u) << "the third light is kept";
	EXPECT_EQ(rig.m_pRenderer->GetLights()[2]->GetParent(), nullptr) << "... detached";

	rig.m_pRenderer->Update(rig.m_oHolder.GetTank(), oSTime());
	EXPECT_EQ(rig.m_pRenderer->GetLights().GetLength(), 3u) << "particles left: nothing destroyed";
	// Emptying the tank is followed by an Update, because that call receives the tank and has to
	// find it empty.
	rig.m_oHolder.ClearParticles();
	rig.m_pRenderer->Update(rig.m_oHolder.GetTank(), oSTime());
	EXPECT_TRUE(rig.m_pRenderer->GetLights().IsEmpty()) << "the last particle gone: every light destroyed";
	EXPECT_EQ(m_oGraph.GrabOmniLights().GetFirst(), nullptr);

	struct oSCase
	{
		char const* m_szWhy;
		void (*m_pEnd)(oC3dLightParticleRenderer&);
		bool m_bDestroys;
	};
	oSCase const cases[] = {
		{"a stop that clears", [](oC3dLightParticleRenderer& r) { r.Stop(true); }, true},
		{"a stop that lets particles die", [](oC3dLightParticleRenderer& r) { r.Stop(false); }, false},
		{"deactivation", [](oC3dLightParticleRenderer& r) { r.SetActive(false); }, true},
	};
	// All cases share the rig. One of them keeps its light, so each round ends by clearing both
	// the particles and the renderer.
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		rig.Add(0.f, c_oLit);
		rig.m_pRenderer->SetActive(true);
		// There must be a light before the ending is called, or the cases that destroy would pass
		// with nothing to destroy.
		rig.Place();
		c.m_pEnd(*rig.m_pRenderer);
		EXPECT_EQ(rig.m_pRenderer->GetLights().IsEmpty(), c.m_bDestroys);
		rig.m_oHolder.ClearParticles();
		rig.m_pRenderer->ClearAll();
	}
}

TEST_F(LightParticleRenderer, StoredForms)
{
	auto record = [](unsigned minor, std::string const& body) {
		return oTestParticleRecord("oC3dLightParticleRendererSettings", 114431041, minor, true, body);
	};
	// The stored order is diffuse, ambient, range factor, minimum distance ratio and budget. Each
	// value is different, so two swapped fields would show in the checks below.
	std::string const fields = oTestF(2.f) + oTestF(0.5f) + oTestF(3.f) + oTestF(0.25f) + oTestI(4);
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sText;
		bool m_bLoads;
		bool m_bLightFlag;
	};
	// The leading bool of minor 0 is stored as false while the flag is expected to be true, which
	// proves that it is not read as the light flag. The expected flag of a refused record is not
	// compared.
	oSCase const cases[] = {
		{"minor 0: a leading bool dropped, the light flag stays true", record(0, oTestB(false) + fields), true, true},
		{"minor 1: the light flag last", record(1, fields + oTestB(false)), true, false},
		{"minor 2", record(2, fields + oTestB(false)), true, false},
		{"a newer minor is refused", record(3, fields + oTestB(false)), false, true},
		{"a record cut before its budget is refused", record(2, oTestF(2.f) + oTestF(0.5f)), false, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oC3dLightParticleRendererSettings& s = oTestNewRecord<oC3dLightParticleRendererSettings>();
		// Keeps the messages of the refused records out of the test output. Each capture has to be
		// ended before the next one starts.
		testing::internal::CaptureStderr();
		bool const loaded = oTestLoadObject(s, c.m_sText, false);
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(loaded, c.m_bLoads);
		if (loaded)
		{
			EXPECT_EQ(s.m_fDiffuseIntensity, 2.f);
			EXPECT_EQ(s.m_fAmbientIntensity, 0.5f);
			EXPECT_EQ(s.m_fRangeFactor, 3.f);
			EXPECT_EQ(s.m_fMinDistanceRatio, 0.25f);
			EXPECT_EQ(s.m_iMaxLights, 4);
			EXPECT_EQ(s.m_bLightFlag, c.m_bLightFlag);
		}
		oISerializable::DestroyObject(&s);
	}
	oC3dLightParticleRendererSettings& s = oTestNewRecord<oC3dLightParticleRendererSettings>();
	// Both values differ from those of a new record, a budget of 10 and a true flag, so a field
	// that was not stored would be noticed.
	s.m_iMaxLights = 3;
	s.m_bLightFlag = false;
	for (bool binary : {false, true})
	{
		oC3dLightParticleRendererSettings& back = oTestNewRecord<oC3dLightParticleRendererSettings>();
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(s, binary), binary));
		EXPECT_EQ(back.m_iMaxLights, 3);
		EXPECT_FALSE(back.m_bLightFlag);
		oISerializable::DestroyObject(&back);
	}
	oISerializable::DestroyObject(&s);
}
