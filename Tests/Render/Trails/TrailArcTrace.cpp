// A stick emitter driven along the scripted arc (Support/TestTrailScripts.h)
// for 120 frames of 1/60 s, from settings typed by hand (TrailArc.ot) and
// from their binary twin: one line a frame of the point counts, the head's
// half-width, the vertex count and the bounds, against the golden trace
// TrailArc.trace. Both files and the trace are rewritten only by
//     TARN_REGENERATE_GOLDENS=1 build/test/Tests/Render/TestRender --gtest_filter='TrailArcTrace.*'

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Trails/oTrailEffect.h"
#include "ShaderTestSupport.h"
#include "Support/TestSerialization.h"
#include "Support/TestTrailScripts.h"

namespace
{
	std::string Trace(oC3dTrailEffectSetting& settings, oCMaterial* material)
	{
		oCSceneGraph graph;
		graph.SetEditorMode();
		oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
		graph.AttachToRootNode(*node);
		// The material is supplied here because a trail effect without one starts no emitter.
		settings.m_pMaterial = material;
		std::string trace;
		{
			// The inner scope ends the effect's life before the node it is attached to is deleted,
			// and before the graph goes.
			oC3dTrailEffect effect;
			settings.SynchronizeRuntime(effect);
			effect.Attach(*node);
			effect.StartEmit(oSTime());
			oSTime time;
			char line[512];
			for (unsigned i = 0; i < oTrailArc::c_uFrames; ++i)
			{
				// Emission starts with the node unturned, so frame 0 already uses the first step
				// of the arc and the last frame uses step c_uFrames.
				node->SetRotation(oTrailArc::Rotation(i + 1));
				time.Increment(oTrailArc::c_fStep);
				// One run moves the emitters and then feeds and meshes the trails, so the values
				// read below belong to the same frame.
				graph.GrabScheduler()->Run(time);
				std::string counts;
				// Trails that were let go but are still in the tank are listed too, separated by
				// commas.
				for (oCTrail const* t : effect.GetGraphicObject().GetTank().GetTrails())
					counts += (counts.empty() ? "" : ",") + std::to_string(t->GetPointCount());
				oI3dTrailEmitter const& emitter = *effect.m_oEmitters.GetRuntime(0);
				// The dash stays when the emitter holds no emit point, so there is no head to
				// read.
				char head[96] = "-";
				if (emitter.m_pEmitPoint)
				{
					oCVec3 const& h = emitter.m_pEmitPoint->m_oPoint.m_v3HalfWidth;
					std::snprintf(head, sizeof(head), "%.4f %.4f %.4f", h.m_fX, h.m_fY, h.m_fZ);
				}
				oCTrailGraphic3dObject const& object = effect.GetGraphicObject();
				oCBox3 const& b = object.GetLocalBounds();
				// Empty bounds are written as a word, because their corners describe no box.
				if (object.IsLocalBoundsEmpty())
					std::snprintf(line, sizeof(line), "%3u points [%s] head %s vertices %u bounds empty\n", i, counts.c_str(), head,
						object.GetMeshBuffer()->GetVertexCount());
				else
					std::snprintf(line, sizeof(line), "%3u points [%s] head %s vertices %u bounds %.4f %.4f %.4f  %.4f %.4f %.4f\n", i, counts.c_str(), head,
						object.GetMeshBuffer()->GetVertexCount(), b.m_v3Min.m_fX, b.m_v3Min.m_fY, b.m_v3Min.m_fZ, b.m_v3Max.m_fX, b.m_v3Max.m_fY,
						b.m_v3Max.m_fZ);
				trace += line;
			}
		}
		// The node can go now that the effect has been destroyed.
		oDelete(node);
		return trace;
	}
} // namespace

class TrailArcTrace : public oCParticleTest
{
protected:
	void TearDown() override
	{
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(TrailArcTrace, TheArcThroughBothSettingsFormatsMatchesItsGoldenTrace)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	oC3dTrailEffectSetting typed, twin;
	ASSERT_TRUE(ShaderTestLoadTypedAndTwin(typed, twin, "TrailArc.ot", "TrailArc.ob"));
	// This trace is written out before the golden file is read, so a regenerating run compares the
	// new trace with itself.
	std::string const fromText = Trace(typed, material.Get());
	if (ShaderTestRegenerating())
		ShaderTestWriteData("TrailArc.trace", fromText);
	// The twin is compared with the text run and not with the golden file, so a failure here alone
	// points to the two settings formats.
	EXPECT_EQ(Trace(twin, material.Get()), fromText) << "both formats drive the same trails";
	std::string const golden = ShaderTestReadData("TrailArc.trace");
	// An empty result is stopped here, which keeps the failure short instead of printing a whole
	// trace as the difference.
	ASSERT_FALSE(golden.empty());
	EXPECT_EQ(fromText, golden);
}
