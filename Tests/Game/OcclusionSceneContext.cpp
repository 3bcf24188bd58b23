// Culling by quad occluders: the volumes the scene's context keeps for a
// view (none for a rectangle hidden by a nearer one in either registration
// order, none outside the frustum, none from a degenerate eye), what the
// culler then rejects, when an occluder takes part, and its stored form.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Basis/oCamera.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Occlusion/oOcclusionSceneContext.h"
#include "Reflection/oMetaClass.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	oCVec3 const c_v3Eye(0.f, 0.f, 10.f);

	// From (0, 0, 10) towards the origin, 90 degrees, near 1, far 100: at the
	// origin the view spans -10..10 on x and y.
	oCFrustum TestFrustum()
	{
		oCCamera camera;
		camera.SetPos(c_v3Eye);
		camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
		camera.SetHeightFovInDegree(90.f);
		camera.SetNear(1.f);
		camera.SetFar(100.f);
		oCFrustum frustum;
		camera.ComputeFrustum(frustum, oCUInt2(100, 100));
		return frustum;
	}

	// A scene with an occlusion context and occluders facing the eye.
	struct oSOcclusionScene
	{
		oSOcclusionScene()
		{
			m_pContext = oNew<oCOcclusionSceneContext>();
			m_oRun.GrabScene().AddSceneContext(*m_pContext);
		}
		~oSOcclusionScene()
		{
			m_oRun.RemoveLevel(m_oLevel);
			m_oRun.GrabScene().DestroySceneContext(*m_pContext);
		}
		oCQuadOccluderGo* Add(oCVec3 const& at, oCVec2 const& half)
		{
			oCQuadOccluderGo* occluder = oNew<oCQuadOccluderGo>();
			occluder->m_v2HalfSize = half;
			occluder->SetInitialPos(at);
			m_oLevel.AddGameObject(*occluder);
			return occluder;
		}
		void Setup(oCVec3 const& eye = c_v3Eye)
		{
			m_pContext->GrabCuller().Setup(oCMatrix4(), TestFrustum(), eye, 1.f, 100.f);
		}
		unsigned VolumeCount() const { return m_pContext->GetCuller().GetOccluders().GetLength(); }

		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		oCOcclusionSceneContext* m_pContext = nullptr;
	};
} // namespace

TEST(OcclusionSceneContext, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCOcclusionSceneContext", 0xBE736D0, "oIGameSceneContext", 1, 0, false},
		{"oCQuadOccluderGo", 0xBE73868, "oCMatrixGo", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oCQuadOccluderGo>::MetaClass()->GetLabel() == "Quad occluder");
}

// Which occluders give a volume: one hidden by a nearer one gives none
// whichever came first, one outside the frustum none, one seen from a
// degenerate eye none.
TEST(OcclusionSceneContext, KeptVolumes)
{
	struct oSQuad
	{
		float m_fX, m_fZ, m_fHalfX, m_fHalfY;
	};
	struct oSCase
	{
		std::vector<oSQuad> m_aQuads; // registration order
		oCVec3 m_v3Eye;
		unsigned m_uVolumes;
		char const* m_szWhy;
	};
	oSQuad const nearer{0.f, 5.f, 4.f, 2.f}, hidden{0.f, 0.f, 2.f, 1.f}, aside{0.f, 0.f, 9.f, 1.f};
	oSCase const cases[] = {
		{{nearer, hidden}, c_v3Eye, 1u, "the farther one registered after: dropped at once"},
		{{hidden, nearer}, c_v3Eye, 1u, "registered before: its volume is removed"},
		{{nearer, aside}, c_v3Eye, 2u, "wider than the nearer one's shadow: both kept"},
		{{nearer, {50.f, 0.f, 1.f, 1.f}}, c_v3Eye, 1u, "outside the frustum: none"},
		{{nearer}, oCVec3(-4.f, 10.f, 5.f), 0u, "the eye on the line of an edge: skipped"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSOcclusionScene scene;
		for (oSQuad const& q : c.m_aQuads)
			scene.Add(oCVec3(q.m_fX, 0.f, q.m_fZ), oCVec2(q.m_fHalfX, q.m_fHalfY));
		scene.m_oRun.AddLevel(scene.m_oLevel);
		scene.Setup(c.m_v3Eye);
		EXPECT_EQ(scene.VolumeCount(), c.m_uVolumes);
		scene.Setup(c.m_v3Eye);
		EXPECT_EQ(scene.VolumeCount(), c.m_uVolumes) << "filled afresh, not added to";
	}
}

// Behind a rectangle of half size (4, 2) at z = 5 seen from z = 10 the
// shadow at z = 0 spans x -8..8 and y -4..4: only boxes wholly inside it
// are culled, and the frustum test holds as before.
TEST(OcclusionSceneContext, CullsOnlyBoxesWhollyInside)
{
	oSOcclusionScene scene;
	scene.Add(oCVec3(0.f, 0.f, 5.f), oCVec2(4.f, 2.f));
	scene.m_oRun.AddLevel(scene.m_oLevel);
	scene.Setup();
	struct oSCase
	{
		oCBox3 m_oBox;
		bool m_bCulled;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)}, true, "wholly behind"},
		{{oCVec3(7.f, -1.f, -1.f), oCVec3(9.f, 1.f, 1.f)}, false, "straddling the shadow's side"},
		{{oCVec3(-1.f, -1.f, 4.f), oCVec3(1.f, 1.f, 6.f)}, false, "through the rectangle's plane"},
		{{oCVec3(-1.f, -1.f, 6.f), oCVec3(1.f, 1.f, 7.f)}, false, "in front of it"},
		{{oCVec3(200.f, 0.f, 0.f), oCVec3(201.f, 1.f, 1.f)}, true, "outside the frustum"},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(scene.m_pContext->GetCuller().IsBoxCulled(c.m_oBox), c.m_bCulled) << c.m_szWhy;
	EXPECT_TRUE(scene.m_pContext->GetCuller().IsSphereCulled(oCVec3(0.f, 0.f, 0.f), 1.f));
	EXPECT_FALSE(scene.m_pContext->GetCuller().IsSphereCulled(oCVec3(8.f, 0.f, 0.f), 1.f));
}

// An occluder takes part from registration when active in edition, else
// only between start and stop; switching the flag off and on registers it
// once, so one unregistration leaves no entry behind.
TEST(OcclusionSceneContext, WhenAnOccluderTakesPart)
{
	oSOcclusionScene scene;
	oCQuadOccluderGo* always = scene.Add(oCVec3(0.f, 0.f, 5.f), oCVec2(4.f, 2.f));
	oCQuadOccluderGo* inPlay = scene.Add(oCVec3(0.f, 0.f, 5.f), oCVec2(1.f, 1.f));
	inPlay->_UiSetActiveInEdition(false);
	scene.m_oRun.AddLevel(scene.m_oLevel);
	oCTVector<oCQuadOccluderGo*> const& list = scene.m_pContext->GetOccluders();
	EXPECT_EQ(list.GetLength(), 1u) << "registered, not started";
	scene.m_oRun.Start();
	EXPECT_EQ(list.GetLength(), 2u);
	scene.m_oRun.Stop();
	ASSERT_EQ(list.GetLength(), 1u);
	EXPECT_EQ(list[0], always);
	always->_UiSetActiveInEdition(false);
	always->_UiSetActiveInEdition(true);
	always->_RegisterToContext();
	EXPECT_EQ(list.GetLength(), 1u) << "once, however often it asks";
	always->_UnregisterFromContext();
	EXPECT_EQ(list.GetLength(), 0u);
	EXPECT_EQ(always->GetContext(), nullptr);

	// A scene without a context: the occluder stays unregistered.
	oCGameLevel level;
	oCSceneRunner bare;
	oCQuadOccluderGo* lone = oNew<oCQuadOccluderGo>();
	level.AddGameObject(*lone);
	bare.AddLevel(level);
	EXPECT_FALSE(lone->_RegisterToContext());
	EXPECT_EQ(lone->GetContext(), nullptr);
	bare.RemoveLevel(level);
}

// The stored form: a 1.0 file keeps active in edition; 1.1 stores it; a
// half size that is not a number is refused.
TEST(OcclusionSceneContext, StoredForm)
{
	oCQuadOccluderGo saved;
	saved.m_v2HalfSize = oCVec2(3.f, 1.5f);
	saved._UiSetActiveInEdition(false);
	saved.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCQuadOccluderGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(back.m_v2HalfSize.m_fX, 3.f);
		EXPECT_EQ(back.m_v2HalfSize.m_fY, 1.5f);
		EXPECT_FALSE(back._UiGetActiveInEdition());
		EXPECT_EQ(back.GetWorldBox().m_v3Min.m_fX, -2.f) << "the world box follows the read";
	}
	std::string const text = oTestSaveObject(saved, false);
	size_t const at = text.find("oCQuadOccluderGo[");
	ASSERT_NE(at, std::string::npos) << text;
	std::string old = text;
	old.replace(old.find("(1.1)", at), 5, "(1.0)");
	size_t const close = old.rfind("\n}");
	old.erase(old.rfind('\n', close - 1) + 1, close - old.rfind('\n', close - 1));
	oCQuadOccluderGo back;
	ASSERT_TRUE(oTestLoadObject(back, old, false)) << old;
	EXPECT_TRUE(back._UiGetActiveInEdition()) << "a 1.0 file keeps the default";

	saved.m_v2HalfSize = oCVec2(std::numeric_limits<float>::quiet_NaN(), 1.f);
	oCQuadOccluderGo refused;
	EXPECT_FALSE(oTestLoadObject(refused, oTestSaveObject(saved, false), false));
}
