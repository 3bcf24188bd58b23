/*
 * Runs shadow map layers and the cache that lends them against a render module that writes each
 * call as a line of text. A test fills a light record and asks the cache for a layer; on success
 * the layer sits in the fixture's use object and the record points to it, and reclaiming moves it
 * back to the cache. The tests check map sizes, the limit of four layers, light matrices worked
 * out by hand, polygon offsets and the exact order of calls in a map's rendering. Settings are
 * global, so the fixture saves them before each test and puts them back after.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Recording3dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Views/oShadowLayer.h"

namespace
{
	class oCShadowRecordingModule : public oCRecording3dRenderModule
	{
	public:
		void PrepareRender(oIRenderLayer&, oCUInt2 const& size) override
		{
			// The size is part of the line, so an expected list also pins the map's resolution, as
			// in "PrepareRender 2048x2048".
			m_asCalls.push_back("PrepareRender " + std::to_string(size.m_uX) + "x" + std::to_string(size.m_uY));
		}
		void Clear(oCColor const&, bool colour, bool depth, bool) override
		{
			// Names just the buffers that are cleared, so a depth-only clear reads "Clear depth".
			// The stencil flag is left out of the line.
			m_asCalls.push_back(std::string("Clear") + (colour ? " colour" : "") + (depth ? " depth" : ""));
		}
		void EndRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("EndRender"); }
		bool DecompressDepth(oCTexture&) override
		{
			m_asCalls.push_back("DecompressDepth");
			return true;
		}
		// Reports success and writes no line, so expected call lists have no entry for installing
		// a target.
		bool InstallRenderTarget(oCRenderTarget&) override { return true; }
		// Reads the member at the time of the call, so a test can lower the limit between two
		// layers.
		void FillCaps(oSRenderModuleCaps& caps) override { caps.m_uMaxTextureSize = m_uMaxTexture; }
		unsigned m_uMaxTexture = 8192;
	};

	class ShadowLayer : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oSaved = oCRenderSettings::Get();
			m_oView.SetSize(oCUInt2(1280, 720));
		}
		void TearDown() override
		{
			// Frees the layers held by the cache while the base fixture is still up. The tests
			// that lend layers reclaim them before they end, so the layers are back in the cache
			// by now.
			m_oCache.Dealloc();
			oCRenderSettings::Grab() = m_oSaved;
			oCGraphicResourceTest::TearDown();
		}
		// A spot record at the origin looking down -Z.
		oCRenderLight SpotRecord(float angle, float range)
		{
			oCRenderLight r;
			r.m_uType = oSRenderLightType::Spot;
			r.m_v3Direction = oCVec3(0.f, 0.f, -1.f);
			// This is half of the cone's opening: 0.5 here gives a field of view of 1 radian.
			r.m_fConeAngle = angle;
			r.m_fMaxDistance = range;
			return r;
		}
		// Asks the cache for a layer for the light and passes on its answer. On true the layer is
		// in m_oUse and record.m_pShadow is set; on false the record carries no shadow.
		bool Lend(oC3dLightBase const& light, oCRenderLight& record, unsigned format = 3)
		{
			return m_oCache.CreateOrDeleteShadowLayer(m_oPipeline, light, record, m_oCamera, m_oView, m_oUse, false, format);
		}

		oCRenderSettings m_oSaved;
		oCShadowRecordingModule m_oModule;
		oCRenderPipeline m_oPipeline;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCShadowLayerCache m_oCache;
		oCShadowLayerUse m_oUse;
		oC3dSpotLight m_oSpot;
	};

	// The spot tests need the division by w. With the spot's projection w is -z, so a point at z
	// -10 is divided by 10.
	oCVec3 Project(oCMatrix4 const& m, oCVec3 const& p) { return m.TransformPointH(p); }
	void ExpectNear(oCVec3 const& a, oCVec3 const& b, char const* why)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f) << why;
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f) << why;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f) << why;
	}
}

// A module default other than 0 is the size itself; otherwise the size is the configured size
// times the factor, cut to the module's largest texture. For the second row 1024 x 16 = 16384,
// which becomes 8192.
TEST_F(ShadowLayer, MapSizes)
{
	struct
	{
		unsigned m_uConfigured, m_uFactor, m_uModuleDefault, m_uMaxTexture, m_uSize;
		char const* m_szWhy;
	} const rows[] = {
		{1024, 2, 0, 8192, 2048, "factor 2 of 1024"},
		{1024, 16, 0, 8192, 8192, "factor 16: 16384 capped at the largest texture"},
		{1024, 2, 512, 8192, 512, "the module's default wins over factor and configuration"},
		{oCRenderSettings::c_uDefaultShadowMapSize, 1, 0, 8192, 2048, "no \"ShadowMapSize\": 2048"},
		{1024, 1, 0, 512, 512, "a module that takes textures of 512 at most"},
	};
	for (auto const& row : rows)
	{
		oCRenderSettings::Grab().m_uShadowMapSize = row.m_uConfigured;
		// Set in every row, zeros included, since the module outlives the row: the 512 of the
		// third row would otherwise decide the fourth.
		m_oModule.SetDefaultShadowMapSize(row.m_uModuleDefault);
		m_oModule.m_uMaxTexture = row.m_uMaxTexture;
		oCShadowRenderLayer* layer = oNew<oCShadowRenderLayer>();
		// Settings, default size and texture limit must all be in place by now, because the map's
		// size is worked out in this call.
		layer->CreateShadow(0, oCShadowRenderLayerSpecs{row.m_uFactor, 3});
		EXPECT_EQ(layer->GetShadowSize(), oCUInt2(row.m_uSize, row.m_uSize)) << row.m_szWhy;
		EXPECT_NE(layer->GetSurface().m_pDepthTexture.Get(), nullptr) << row.m_szWhy;
		// The specs keep the factor that was asked for even where the size was capped: the second
		// row still says 16 for a map of 8192. The cache compares specs to find a free layer.
		EXPECT_EQ(layer->GetSpecs().m_uSizeFactor, row.m_uFactor);
		oDelete(layer);
	}
	m_oModule.SetDefaultShadowMapSize(0);
}

TEST_F(ShadowLayer, FourLayersAtMostAndOtherSpecsRemade)
{
	oCRenderLight records[5];
	for (oCRenderLight& r : records)
		r = SpotRecord(0.5f, 10.f);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_TRUE(Lend(m_oSpot, records[i])) << i;
		EXPECT_TRUE(records[i].m_bCastsShadowsNow);
		EXPECT_NE(records[i].m_pShadow, nullptr);
	}
	// The fifth request comes while all four layers are lent. It must fail without making a layer
	// and without marking the record as a shadow caster.
	EXPECT_FALSE(Lend(m_oSpot, records[4])) << "four lent, none free";
	EXPECT_EQ(records[4].m_pShadow, nullptr);
	EXPECT_FALSE(records[4].m_bCastsShadowsNow);
	EXPECT_EQ(m_oCache.GetCreatedCount(), 4u);
	EXPECT_EQ(m_oUse.GetLayerCount(), 4u);

	// Back to the cache: the next frame reuses them.
	oCShadowRenderLayer* first = m_oUse.GrabLayers().GetFirst();
	// The first layer was noted before this call, because the use's list is empty afterwards.
	m_oCache.RecclaimShadowLayers(m_oUse);
	EXPECT_EQ(m_oUse.GetLayerCount(), 0u);
	EXPECT_EQ(m_oCache.GetFreeLayers().GetFirst(), first) << "moved in use order";
	EXPECT_TRUE(Lend(m_oSpot, records[0]));
	EXPECT_EQ(m_oCache.GetCreatedCount(), 4u) << "a free layer of equal specs is taken";

	// A directional light's depth format fits no free layer while four exist.
	m_oCache.RecclaimShadowLayers(m_oUse);
	oC3dDirectionalLight sun;
	oCRenderLight sunRecord;
	sunRecord.m_uType = oSRenderLightType::Directional;
	sunRecord.m_fExtent = 100.f;
	sunRecord.m_fNear = 1.f;
	sunRecord.m_fFar = 100.f;
	EXPECT_TRUE(Lend(sun, sunRecord, 32));
	// The count falls from 4 to 1, so it tells how many layers exist now, not how many were ever
	// made.
	EXPECT_EQ(m_oCache.GetCreatedCount(), 1u) << "the four free layers destroyed, one made";
	EXPECT_EQ(m_oUse.GrabLayers().GetFirst()->GetSpecs().m_uDepthFormat, 32u);
	m_oCache.RecclaimShadowLayers(m_oUse);
}

TEST_F(ShadowLayer, AnOmniLightWithoutFrustumOverrideGetsNoLayer)
{
	oC3dOmniLight omni;
	oCRenderLight record;
	record.m_uType = oSRenderLightType::Omni;
	record.m_fMaxDistance = 10.f;
	// Set beforehand so the check below shows that a refused request clears the flag, not merely
	// that it leaves it alone.
	record.m_bCastsShadowsNow = true;
	EXPECT_FALSE(Lend(omni, record)) << "no direction to look along: no stale matrices lent";
	EXPECT_EQ(record.m_pShadow, nullptr);
	EXPECT_FALSE(record.m_bCastsShadowsNow);
	EXPECT_EQ(m_oCache.GetCreatedCount(), 0u);
	// With an override it looks along the override's direction.
	omni.m_bShadowFrustumOverride = true;
	omni.m_v3OverrideDirection = oCVec3(0.f, 0.f, -1.f);
	omni.m_fOverrideAngle = 0.5f;
	record.m_pLight = &omni;
	EXPECT_TRUE(Lend(omni, record));
	oCMatrix4 const& projection = m_oUse.GrabLayers().GetFirst()->GetPass().m_m4LightProjection;
	// The override angle is a half angle too, so the vertical scale is 1 / tan(0.5), about 1.83.
	EXPECT_NEAR(projection.m_af[1][1], 1.f / std::tan(0.5f), 1e-5f);
	m_oCache.RecclaimShadowLayers(m_oUse);
}

TEST_F(ShadowLayer, SpotAngleFloorAndOverride)
{
	struct
	{
		float m_fAngle;
		bool m_bOverride;
		float m_fFov;
		char const* m_szWhy;
	} const rows[] = {
		{0.05f, false, 0.2f, "raised to the 0.1 radian floor"},
		{0.05f, true, 0.1f, "an override's angle as it is"},
		{0.5f, false, 1.f, "above the floor"},
	};
	for (auto const& row : rows)
	{
		oC3dSpotLight light;
		oCRenderLight record = SpotRecord(row.m_fAngle, 10.f);
		// ComputeSpotMatrices receives just the record, so it can reach the light's override
		// through this pointer alone.
		record.m_pLight = &light;
		light.m_bShadowFrustumOverride = row.m_bOverride;
		light.m_v3OverrideDirection = oCVec3(0.f, 0.f, -1.f);
		light.m_fOverrideAngle = row.m_fAngle;
		oCMatrix4 view, projection;
		oCShadowRenderLayer::ComputeSpotMatrices(record, view, projection);
		// The field of view is twice the angle. An angle of 0.05 is raised to 0.1 and gives 0.2, a
		// scale of about 10; with the override it stays 0.05 and gives 0.1, a scale of about 20.
		EXPECT_NEAR(projection.m_af[1][1], 1.f / std::tan(row.m_fFov * 0.5f), 1e-3f) << row.m_szWhy;
	}
}

TEST_F(ShadowLayer, SpotAndDirectionalShadowMatricesByHand)
{
	// Spot at the origin down -Z, half angle 45 degrees, range 10: the light
	// view is the identity; near 0.01 and far 10 map to depths 0 and 1.
	oCRenderLight spot = SpotRecord(0.78539816f, 10.f);
	oCMatrix4 view, projection;
	oCShadowRenderLayer::ComputeSpotMatrices(spot, view, projection);
	EXPECT_EQ(view, oCMatrix4::Identity);
	EXPECT_NEAR(projection.m_af[0][0], 1.f, 1e-5f);
	EXPECT_NEAR(projection.m_af[2][2], -10.01f / 9.99f, 1e-5f);
	EXPECT_NEAR(projection.m_af[3][2], -0.2f / 9.99f, 1e-5f);
	// This element makes w equal to -z, which turns the matrix into a perspective one.
	EXPECT_EQ(projection.m_af[2][3], -1.f);
	oCMatrix4 const spotShadow = oCShadowRenderLayer::ComputeShadowMatrix(view, projection);
	ExpectNear(Project(spotShadow, oCVec3(0.f, 0.f, -10.f)), oCVec3(0.5f, 0.5f, 1.f), "the far centre");
	// At z -10 w is 10, so x = 10 becomes 1 after the division, and the bias 0.5 x 1 + 0.5 puts it
	// on the map's border at 1.
	ExpectNear(Project(spotShadow, oCVec3(10.f, 0.f, -10.f)), oCVec3(1.f, 0.5f, 1.f), "the cone's edge at the far plane");
	ExpectNear(Project(spotShadow, oCVec3(0.f, 0.f, -0.01f)), oCVec3(0.5f, 0.5f, 0.f), "the near centre");
	// A zero direction looks along +Z.
	spot.m_v3Direction = oCVec3(0.f, 0.f, 0.f);
	oCShadowRenderLayer::ComputeSpotMatrices(spot, view, projection);
	ExpectNear(view.TransformPoint(oCVec3(0.f, 0.f, 5.f)), oCVec3(0.f, 0.f, -5.f), "+Z is in front");

	// Directional 10 m above the origin looking down with up +Z: 100 x 100,
	// depth 1 to 100 mapped to 0..1 then biased to 0.5..1.
	oCRenderLight sun;
	sun.m_uType = oSRenderLightType::Directional;
	sun.m_v3Position = oCVec3(0.f, 10.f, 0.f);
	sun.m_v3Direction = oCVec3(0.f, -1.f, 0.f);
	sun.m_v3Up = oCVec3(0.f, 0.f, 1.f);
	sun.m_fExtent = 100.f;
	sun.m_fNear = 1.f;
	sun.m_fFar = 100.f;
	oCShadowRenderLayer::ComputeDirectionalMatrices(sun, view, projection);
	oCMatrix4 const sunShadow = oCShadowRenderLayer::ComputeShadowMatrix(view, projection);
	// The origin is 10 m from the light: (10 - 1) / (100 - 1) is about 0.091, and the bias turns
	// that into about 0.545.
	float const depth = 0.5f * (9.f / 99.f) + 0.5f;
	ExpectNear(Project(sunShadow, oCVec3(0.f, 0.f, 0.f)), oCVec3(0.5f, 0.5f, depth), "10 m below the light");
	// The extent is the full width, so 50 is the half width and lands exactly on the border: -1
	// after projection, 0 after the bias.
	ExpectNear(Project(sunShadow, oCVec3(50.f, 0.f, 0.f)), oCVec3(0.f, 0.5f, depth), "right is -X with up +Z looking down");
	ExpectNear(Project(sunShadow, oCVec3(0.f, 0.f, 50.f)), oCVec3(0.5f, 1.f, depth), "the up axis");
}

TEST_F(ShadowLayer, DepthBias)
{
	struct
	{
		bool m_bFront;
		float m_fBias, m_fFactor, m_fUnits;
		char const* m_szWhy;
	} const rows[] = {
		{false, 1.f, 40.f, 12.f, "back faces culled, bias 1: (20, 6) x 2"},
		{false, 0.f, 20.f, 6.f, "no bias"},
		{true, 1.f, 0.f, 0.f, "front faces culled: no offset"},
	};
	for (auto const& row : rows)
	{
		oCRenderLight record = SpotRecord(0.5f, 10.f);
		record.m_bShadowFrontFaceCulling = row.m_bFront;
		record.m_fShadowBias = row.m_fBias;
		// An assertion, because the next lines use the first lent layer without a null check.
		ASSERT_TRUE(Lend(m_oSpot, record));
		oCShadowRenderLayer const& layer = *m_oUse.GrabLayers().GetFirst();
		EXPECT_EQ(layer.GetPass().m_oStates.m_fPolygonOffsetFactor, row.m_fFactor) << row.m_szWhy;
		EXPECT_EQ(layer.GetPass().m_oStates.m_fPolygonOffsetUnits, row.m_fUnits) << row.m_szWhy;
		EXPECT_EQ(layer.GetSurface().m_bFrontFaceCulling, row.m_bFront);
		// The next row gets this same free layer again, as its specs are equal. The rows therefore
		// also show that the offsets and the culling are written at each lending and do not linger
		// from the one before.
		m_oCache.RecclaimShadowLayers(m_oUse);
	}
}

TEST_F(ShadowLayer, RenderDrawsDepthOnlyAndNothingWithShadowsOff)
{
	oCRenderLight record = SpotRecord(0.5f, 10.f);
	ASSERT_TRUE(Lend(m_oSpot, record));
	// Drops the lines written while the layer was made and lent, so the list below holds the
	// rendering alone.
	m_oModule.m_asCalls.clear();
	m_oUse.Render(m_oPipeline, m_oView);
	EXPECT_EQ(m_oModule.m_asCalls,
		(std::vector<std::string>{"InstallMaterial", "PrepareRender 2048x2048", "Clear depth", "EndRender", "DecompressDepth"}))
		<< "back faces culled: the shadow material changes once; no caster: no batch, no states";
	m_oModule.m_asCalls.clear();
	m_oUse.Render(m_oPipeline, m_oView);
	EXPECT_EQ(m_oModule.m_asCalls.front(), "PrepareRender 2048x2048") << "unchanged culling: the material stays unlocked";
	EXPECT_TRUE(oCRenderSettings::Get().m_bShadows) << "restored after the map";
	oCRenderSettings::Grab().m_bShadows = false;
	m_oModule.m_asCalls.clear();
	// Calls the layer itself and not the use object, so it is the layer's own check of the setting
	// that is tested.
	m_oUse.GrabLayers().GetFirst()->Render(m_oPipeline, m_oView);
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "shadows off renders nothing";
	m_oCache.RecclaimShadowLayers(m_oUse);
}
