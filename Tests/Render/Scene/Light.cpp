/*
 * Checks the scene lights: registration, default values, graph lists, culling, layer and render
 * path filters, shadow sizes and the render record. Place puts a new light into a scene graph and
 * updates the graph, so tests that depend on a world position get one; tests of plain values use
 * lights on the stack, outside any graph. Lights join and leave the graph's per-kind lists by
 * attaching, detaching and destruction, and the tests read those lists back through the Grab
 * calls. The render settings object is shared, so the test that changes it puts the old value
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Geometry/oPlane.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Render/Scene/oLight.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

namespace
{
	// The box -10..10 on every axis: an orthographic view whose far plane is z = 10.
	oCFrustum CubeFrustum()
	{
		// Only the three scale terms are set; the rest comes from the default matrix, which has to
		// be the identity for w to stay 1. A factor of 0.1 maps a coordinate of 10 to 1, the edge
		// of clip space, hence planes at 10 units.
		oCMatrix4 viewProjection;
		viewProjection.m_af[0][0] = viewProjection.m_af[1][1] = viewProjection.m_af[2][2] = 0.1f;
		oCFrustum frustum;
		frustum.ComputePlanesFromMatrix(viewProjection);
		return frustum;
	}

	// A light placed at the position, its world transform computed.
	template <class T>
	T& Place(oCSceneGraph& graph, oCVec3 const& position)
	{
		// The light comes from oNew, so a test that destroys one itself uses oDelete; those left
		// attached stay with the graph.
		T* light = oNew<T>();
		graph.AttachToRootNode(*light);
		light->SetTranslation(position);
		// Must come after SetTranslation: this update computes the world transform that the
		// culling test and the render record depend on.
		graph._UpdateSceneGraph();
		return *light;
	}
}

TEST(Light, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oC3dLightBase", 22075330, "oCBasic3dGraphNode", 1, 0, true},
		{"oC3dAmbientLight", 279368646, "oC3dLightBase", 1, 0, false},
		{"oC3dDirectionalLight", 23906768, "oC3dLightBase", 1, 0, false},
		{"oC3dSpotLight", 22084100, "oC3dLightBase", 1, 0, false},
		{"oC3dOmniLight", 5804, "oC3dLightBase", 1, 0, false},
	};
	for (oSTestClassRegistration const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* base = oCTRegisterClass<oC3dLightBase>::MetaClass();
	EXPECT_EQ(oTestStr(base->GetLabel()), "Light base");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oC3dOmniLight>::MetaClass()->GetLabel()), "Omni light");
	oIMetaClass const* omni = oCTRegisterClass<oC3dOmniLight>::MetaClass();
	// Ends the test on failure, because the next line reads the label through this pointer.
	ASSERT_NE(omni->FindAttribute(2577170, false), nullptr);
	EXPECT_EQ(oTestStr(omni->FindAttribute(2577170, false)->GetLabel()), "Min distance");
	EXPECT_EQ(oTestStr(omni->FindAttribute(2577171, false)->GetLabel()), "Max distance");
	EXPECT_TRUE(omni->FindField(2577589, false) != nullptr) << "the position property";

	// Each kind's type and defaults.
	oC3dAmbientLight ambient;
	oC3dDirectionalLight directional;
	oC3dSpotLight spot;
	oC3dOmniLight omniLight;
	EXPECT_EQ(ambient.GetLightType(), oSLightType::Ambient);
	EXPECT_EQ(directional.GetLightType(), oSLightType::Directional);
	EXPECT_EQ(spot.GetLightType(), oSLightType::Spot);
	EXPECT_EQ(omniLight.GetLightType(), oSLightType::Omni);
	EXPECT_EQ(directional.GetExtent(), oCVec2(100.f, 100.f));
	EXPECT_EQ(spot.m_fRange, 20.f) << "a spot's range is its far distance";
	EXPECT_EQ(omniLight.m_fDistMax, 20.f);
	EXPECT_EQ(omniLight.m_eRenderPipeline, oSLightRenderPipeline::Both);
}

TEST(Light, EachKindJoinsItsGraphListFirstAndLeavesIt)
{
	oCSceneGraph graph;
	oC3dOmniLight& first = Place<oC3dOmniLight>(graph, oCVec3(0.f));
	oC3dOmniLight& second = Place<oC3dOmniLight>(graph, oCVec3(1.f, 0.f, 0.f));
	oC3dSpotLight& spot = Place<oC3dSpotLight>(graph, oCVec3(0.f));
	Place<oC3dAmbientLight>(graph, oCVec3(0.f));
	Place<oC3dDirectionalLight>(graph, oCVec3(0.f));
	// Five lights were placed, two of them omnis. A length of 2 shows that the other kinds did not
	// join the omni list.
	EXPECT_EQ(graph.GrabOmniLights().GetLength(), 2u);
	EXPECT_EQ(graph.GrabOmniLights().GetFirst(), &second) << "the light that joined last comes first";
	EXPECT_EQ(graph.GrabSpotLights().GetFirst(), &spot);
	EXPECT_EQ(graph.GrabAmbientLights().GetLength(), 1u);
	EXPECT_EQ(graph.GrabDirectionalLights().GetLength(), 1u);
	// second is the head of the list, so its removal has to move the head on to first. Detaching
	// does not destroy the light, hence the oDelete below.
	graph.DetachFromRootNode(second);
	EXPECT_EQ(graph.GrabOmniLights().GetLength(), 1u);
	EXPECT_EQ(graph.GrabOmniLights().GetFirst(), &first);
	oDelete(&second);
	// A light under another node joins the lists with its subtree.
	oCBasic3dGraphNode* holder = oNew<oCBasic3dGraphNode>();
	// The child goes under the holder while the holder is still free, so attaching the holder
	// later has to visit the whole subtree and not just the node it is given.
	oC3dSpotLight* child = oNew<oC3dSpotLight>();
	holder->AttachChild(*child);
	EXPECT_FALSE(child->oCTNodeListNode<oC3dSpotLight>::IsInList()) << "a free subtree is in no graph";
	graph.AttachToRootNode(*holder);
	// The spot placed earlier is still in this list, so finding child at the front shows again
	// that a newcomer goes first.
	EXPECT_EQ(graph.GrabSpotLights().GetFirst(), child);
	// The graph's destructor takes the rest out of the lists.
}

// Destroyed while attached, or with the subtree that holds it, a light of any
// kind leaves its graph's list: walking the list afterwards meets only the
// lights still there.
template <class T>
void ExpectDestroyedLightLeavesItsList(oCTNodeList<T>& (oCSceneGraph::*grab)(), char const* kind)
{
	oCSceneGraph graph;
	// kept is placed first and so ends up behind: the list reads gone, kept. Once gone is deleted,
	// kept has to be both the first and the last entry, which the GetNext check confirms.
	T& kept = Place<T>(graph, oCVec3(0.f));
	T& gone = Place<T>(graph, oCVec3(1.f, 0.f, 0.f));
	// No detach comes before this. The destructor alone has to unlink the light, or the list would
	// keep a pointer to freed memory.
	oDelete(&gone);
	EXPECT_EQ((graph.*grab)().GetLength(), 1u) << kind;
	EXPECT_EQ((graph.*grab)().GetFirst(), &kept) << kind;
	EXPECT_EQ(oCTNodeList<T>::GetNext(&kept), nullptr) << kind;
	oCBasic3dGraphNode* holder = oNew<oCBasic3dGraphNode>();
	graph.AttachToRootNode(*holder);
	// Here the holder is already in the graph, so the child joins the list at AttachChild. The
	// count goes from 1 to 2, and DestroyAllChildren has to bring it back to 1 without touching
	// kept, which hangs under the root.
	holder->AttachChild(*oNew<T>());
	EXPECT_EQ((graph.*grab)().GetLength(), 2u) << kind;
	holder->DestroyAllChildren();
	EXPECT_EQ((graph.*grab)().GetLength(), 1u) << kind << ", destroyed with its holder's children";
	EXPECT_EQ((graph.*grab)().GetFirst(), &kept) << kind;
}

TEST(Light, DestroyedWhileAttachedLeavesItsGraphList)
{
	// The template argument and the member pointer have to name the same light type; a mismatched
	// pair does not compile.
	ExpectDestroyedLightLeavesItsList<oC3dAmbientLight>(&oCSceneGraph::GrabAmbientLights, "ambient");
	ExpectDestroyedLightLeavesItsList<oC3dDirectionalLight>(&oCSceneGraph::GrabDirectionalLights, "directional");
	ExpectDestroyedLightLeavesItsList<oC3dSpotLight>(&oCSceneGraph::GrabSpotLights, "spot");
	ExpectDestroyedLightLeavesItsList<oC3dOmniLight>(&oCSceneGraph::GrabOmniLights, "omni");
}

TEST(Light, IsActiveOnLayerAndRenderPaths)
{
	oC3dOmniLight light;
	EXPECT_TRUE(light.IsActiveOnLayer(oCTStrLiteral<char>("Opaque"))) << "no layer name: every layer";
	EXPECT_TRUE(light.IsActiveOnLayer(oCTStrLiteral<char>("Transparent")));
	light.m_sLayerName = oCTStrLiteral<char>("Opaque");
	EXPECT_TRUE(light.IsActiveOnLayer(oCTStrLiteral<char>("Opaque")));
	EXPECT_FALSE(light.IsActiveOnLayer(oCTStrLiteral<char>("Transparent")));
	EXPECT_FALSE(light.IsActiveOnLayer(oCTStrLiteral<char>("opaque"))) << "names compare case-sensitively";

	// The paths are bits, and TakesPartIn is true when the light's value contains the path asked
	// for. Both contains Forward and Deferred, so it passes both questions, while None contains
	// neither.
	struct
	{
		oSLightRenderPipeline::EType m_ePath;
		bool m_bForward, m_bDeferred;
		char const* m_szLabel;
	} const rows[] = {
		{oSLightRenderPipeline::None, false, false, "None"},
		{oSLightRenderPipeline::Forward, true, false, "Forward"},
		{oSLightRenderPipeline::Deferred, false, true, "Deferred"},
		{oSLightRenderPipeline::Both, true, true, ""}, // both bits: no label of its own
	};
	for (auto const& row : rows)
	{
		light.m_eRenderPipeline = row.m_ePath;
		EXPECT_EQ(light.TakesPartIn(oSLightRenderPipeline::Forward), row.m_bForward) << row.m_ePath;
		EXPECT_EQ(light.TakesPartIn(oSLightRenderPipeline::Deferred), row.m_bDeferred) << row.m_ePath;
		EXPECT_EQ(oTestStr(oSLightRenderPipeline::GetLabel(row.m_ePath)), row.m_szLabel);
	}
	EXPECT_EQ(oTestStr(oSLightRenderPipeline::GetLabel(7)), "") << "an unknown value";
}

TEST(Light, CullingTable)
{
	oCFrustum const frustum = CubeFrustum();
	oCCamera const camera;
	struct Row
	{
		char const* m_szWhy;
		int m_iKind; // 0 omni, 1 spot, 2 bounded directional, 3 unbounded directional, 4 ambient
		oCVec3 m_v3Position;
		float m_fRange;
		bool m_bVisible;
	};
	// The far plane at z = 10 decides the rows about position. An omni of range 5 at z = 20 starts
	// at z = 15 and is outside; at z = 14 it starts at 9 and is visible. Comparisons with NaN are
	// false, so a plain check for range <= 0 would not reject the NaN row.
	Row const rows[] = {
		{"omni of range 5 ten units past the far plane", 0, oCVec3(0.f, 0.f, 20.f), 5.f, false},
		{"omni whose sphere reaches over the far plane", 0, oCVec3(0.f, 0.f, 14.f), 5.f, true},
		{"omni inside", 0, oCVec3(0.f), 1.f, true},
		{"omni of range 0 lights nothing", 0, oCVec3(0.f), 0.f, false},
		{"omni of negative range", 0, oCVec3(0.f), -3.f, false},
		{"omni of NaN range", 0, oCVec3(0.f), std::nanf(""), false},
		{"spot ten units past the far plane: spots are culled elsewhere", 1, oCVec3(0.f, 0.f, 20.f), 5.f, true},
		{"bounded directional whose box lies past the far plane", 2, oCVec3(0.f, 0.f, 40.f), 5.f, false},
		{"bounded directional whose box reaches into the view", 2, oCVec3(0.f, 0.f, 5.f), 5.f, true},
		{"bounded directional of depth below its near distance", 2, oCVec3(0.f), 0.5f, false},
		{"unbounded directional far away", 3, oCVec3(0.f, 0.f, 400.f), 5.f, true},
		{"ambient far away", 4, oCVec3(0.f, 0.f, 400.f), 5.f, true},
	};
	// The lights of all rows gather in this one graph. The rows do not mix, since each calls
	// CullingTest on its own light.
	oCSceneGraph graph;
	for (Row const& row : rows)
	{
		oC3dLightBase* light = nullptr;
		switch (row.m_iKind)
		{
		case 0: light = &Place<oC3dOmniLight>(graph, row.m_v3Position); break;
		case 1: light = &Place<oC3dSpotLight>(graph, row.m_v3Position); break;
		case 2:
		case 3:
		{
			oC3dDirectionalLight& d = Place<oC3dDirectionalLight>(graph, row.m_v3Position);
			// Kinds 2 and 3 differ only in this flag. Without bounds the light stays visible even
			// at z = 400.
			d.m_bBounded = row.m_iKind == 2;
			d.m_bUseRangeAsDepth = true; // the box from z 1 to the range, 100 x 100 wide
			light = &d;
			break;
		}
		default: light = &Place<oC3dAmbientLight>(graph, row.m_v3Position); break;
		}
		// Set after Place has updated the graph, with no second update, so CullingTest has to use
		// the present range and not a bound stored during the update.
		light->m_fRange = row.m_fRange;
		EXPECT_EQ(light->CullingTest(frustum, camera), row.m_bVisible) << row.m_szWhy;
	}
}

TEST(Light, ShadowMapSizeExtentAndCentreDistance)
{
	oCRenderSettings& settings = oCRenderSettings::Grab();
	// Grab hands out the shared settings, so the size is saved here and restored below. The
	// default is checked on a fresh oCRenderSettings, as the shared one may hold another size.
	unsigned const saved = settings.m_uShadowMapSize;
	EXPECT_EQ(oCRenderSettings().m_uShadowMapSize, 2048u) << "the size without a configured key";
	settings.m_uShadowMapSize = 1024;
	oC3dSpotLight light;
	light.m_uShadowMapSizeFactor = 2;
	// The size is the setting times the factor: 1024 x 2 = 2048 from the light's own factor, and
	// 1024 x 3 = 3072 through the static overload.
	EXPECT_EQ(light.GetShadowMapSize(), 2048u);
	EXPECT_EQ(oC3dLightBase::GetShadowMapSize(3), 3072u);
	settings.m_uShadowMapSize = saved;

	struct
	{
		oCVec2 m_v2In, m_v2Out;
		char const* m_szWhy;
	} const extents[] = {
		{oCVec2(0.f, 0.f), oCVec2(1.f, 1.f), "both zero become one"},
		{oCVec2(0.5f, 0.f), oCVec2(1.f, 1.f), "a zero makes every component below one one"},
		{oCVec2(0.5f, 2.f), oCVec2(0.5f, 2.f), "all positive: kept"},
		{oCVec2(-3.f, 7.f), oCVec2(1.f, 7.f), "negative counts as not positive"},
	};
	oC3dDirectionalLight directional;
	for (auto const& e : extents)
	{
		// If either component is not above zero, each component below one becomes one: (-3, 7)
		// gives (1, 7), since 7 is large enough. In (0.5, 2) both are positive, so 0.5 stays.
		directional.SetExtent(e.m_v2In);
		EXPECT_EQ(directional.GetExtent(), e.m_v2Out) << e.m_szWhy;
	}
	// (1 - tan(pi/2 - 2a) tan(a)) x range.
	float const a = light.m_fAngle;
	// This equals range x (1 + tan(a)^2) / 2: the point on the axis of a cone with half-angle a
	// that is as far from the tip as from the rim of its base. For a = pi/8 and range 20 it is
	// about 11.72. The 20 is the spot's default range.
	EXPECT_NEAR(light.ComputeCenterDist(), (1.f - std::tan(1.5707963f - 2.f * a) * std::tan(a)) * 20.f, 1e-4f);
}

TEST(Light, RenderSettingsCopyTheLight)
{
	oCSceneGraph graph;
	oC3dOmniLight& light = Place<oC3dOmniLight>(graph, oCVec3(1.f, 2.f, 3.f));
	light.m_cColor = oCColor(0.5f, 0.25f, 1.f);
	light.m_bCastsShadows = true;
	light.m_fRange = 7.f;
	light.m_fDiffuseIntensity = 3.f;
	light.m_u8MaterialSlot = 4;
	light.m_u8Priority = 9;
	// Range 7, intensity 3, slot 4 and priority 9 all differ, so a value copied into the wrong one
	// of these fields shows up.
	oSLightRenderSettings const record(light);
	EXPECT_EQ(record.m_pLight, &light);
	EXPECT_EQ(record.m_cColor.m_fG, 0.25f);
	EXPECT_TRUE(record.m_bCastsShadows);
	EXPECT_EQ(record.m_v3Position, oCVec3(1.f, 2.f, 3.f)) << "row 3 of the world transform";
	EXPECT_EQ(record.m_fRange, 7.f);
	EXPECT_EQ(record.m_fDiffuseIntensity, 3.f);
	EXPECT_EQ(record.m_eLightType, oSLightType::Omni);
	EXPECT_EQ(record.m_u8MaterialSlot, 4);
	EXPECT_EQ(record.m_u8Priority, 9);
	// The light was given no material, so the record carries null.
	EXPECT_EQ(record.m_pLightMaterial, nullptr);
}
