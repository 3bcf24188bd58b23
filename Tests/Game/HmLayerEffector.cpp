// Layer effectors: their stored forms, the flags they give a contact, and
// which one the terrain finds under a point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oHmLayerEffector.h"
#include "Render/Materials/oTexture.h"
#include "HmTestParts.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string const c_sEffectorData = TARN_TEST_DATA "/";

	oCHmCharacterInteractionLayerEffector* oNewEffector(uint32_t layer, uint32_t subLayer, int surface)
	{
		oCHmCharacterInteractionLayerEffector* e = oHmNewOwned<oCHmCharacterInteractionLayerEffector>();
		e->GrabSelector() = oCHmInputLayerSelector(layer, subLayer);
		e->m_iSurfaceFlag = surface;
		return e;
	}

	// A 2 × 2 ground over 20 × 10 at (100, 0, 200): points (0, 0) none,
	// (1, 0) red, (0, 1) red, green and alpha, (1, 1) blue.
	struct oSGround
	{
		oCBasicHeightMapGo m_oHm;
		// Heights go in first and become layer 0, colours layer 1; the numbers given to
		// oNewEffector depend on this order. Two points a side over 20 x 10 give a spacing of (10,
		// 5), so the last point stands at (110, 205).
		explicit oSGround(std::vector<oIHmLayerEffector*> effectors)
		{
			m_oHm.SetSize(oCVec2(20.f, 10.f));
			m_oHm.SetInitialPos(oCVec3(100.f, 0.f, 200.f));
			oCHmInputLayerHeight* height = oHmNewOwned<oCHmInputLayerHeight>();
			std::vector<float> const h(4, 0.f);
			EXPECT_TRUE(height->SetHeights(oCUInt2(2, 2), oCTBuffer<float const>(h.data(), 4)));
			oCHmInputLayerColor* color = oHmNewOwned<oCHmInputLayerColor>();
			std::vector<oCColor4u> const c = {oCColor4u(0, 0, 0, 0), oCColor4u(10, 0, 0, 0), oCColor4u(10, 20, 0, 1), oCColor4u(0, 0, 5, 0)};
			EXPECT_TRUE(color->SetColors(oCUInt2(2, 2), oCTBuffer<oCColor4u const>(c.data(), 4)));
			m_oHm.GrabInputLayers().AddCopy(height);
			m_oHm.GrabInputLayers().AddCopy(color);
			for (oIHmLayerEffector* e : effectors)
				m_oHm.GrabEffectors().AddCopy(e);
			m_oHm.SetupAll();
			m_oHm.GenMeshes(oCHmGenerationOptions());
		}
		// The body runs before m_oHm is destroyed, so the library is emptied while the terrain
		// still exists.
		~oSGround() { g_oTextureLibrary.Clear(); }
	};

	// World points over the four ground points.
	oCVec2 const c_av2Points[4] = {oCVec2(100.f, 200.f), oCVec2(110.f, 200.f), oCVec2(100.f, 205.f), oCVec2(110.f, 205.f)};
} // namespace

TEST(HmLayerEffector, GroundSubLayersUnderPoints)
{
	oSGround g({});
	// A sub-layer number is the channel's position plus one, and 0 means no channel. Any value
	// above zero is enough and the last such channel wins: in (10, 20, 0, 1) alpha's 1 beats
	// green's 20 and gives 4.
	int const want[4] = {0, 1, 4, 3};
	for (unsigned i = 0; i < 4; ++i)
		EXPECT_EQ(g.m_oHm.GetHmGroundSubLayerIndex(c_av2Points[i]), want[i]) << i;
	EXPECT_EQ(g.m_oHm.GetColorAt(c_av2Points[2]), oCColor4u(10, 20, 0, 1));
}

TEST(HmLayerEffector, WhichEffectorIsFound)
{
	// The surface flags all differ, so the 13 read at the end can only come from redFirst.
	oCHmCharacterInteractionLayerEffector* onHeights = oNewEffector(0, 1, 11);
	oCHmCharacterInteractionLayerEffector* never = oNewEffector(1, 2, 12); // green alone is under no point
	oCHmCharacterInteractionLayerEffector* redFirst = oNewEffector(1, 1, 13);
	oCHmCharacterInteractionLayerEffector* redSecond = oNewEffector(1, 1, 14);
	oCHmCharacterInteractionLayerEffector* alpha = oNewEffector(1, 4, 15);
	oSGround g({onHeights, never, redFirst, redSecond, alpha});
	struct oSCase
	{
		unsigned m_uPoint;
		oCHmCharacterInteractionLayerEffector const* m_pWant;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{0, nullptr, "no channel: sub-layer 0 has no effector"},
		{1, redFirst, "two on red: the first in the list wins; the one on layer 0 is never returned"},
		{2, alpha, "alpha before green and red"},
		{3, nullptr, "blue has none"},
	};
	// The points are world positions, whatever the method's name suggests: (110, 205) lies far
	// outside a 20 x 10 terrain until the terrain's position is subtracted.
	for (oSCase const& c : cases)
		EXPECT_EQ(g.m_oHm.GetEffectorAtLocalPos(c_av2Points[c.m_uPoint]), c.m_pWant) << c.m_szWhy;
	for (oCVec2 const& p : c_av2Points)
	{
		// onHeights asks for sub-layer 1 just as the red ones do, but of layer 0, so it would turn
		// up if the search compared sub-layers alone.
		EXPECT_NE(g.m_oHm.GetEffectorAtLocalPos(p), onHeights);
		EXPECT_NE(g.m_oHm.GetEffectorAtLocalPos(p), never);
	}
	// Point 0 has no effector, so oHmGetSurfaceFlag is given null here and has to answer -1.
	EXPECT_EQ(oHmGetSurfaceFlag(g.m_oHm.GetEffectorAtLocalPos(c_av2Points[0])), -1);
	EXPECT_EQ(oHmGetSurfaceFlag(g.m_oHm.GetEffectorAtLocalPos(c_av2Points[1])), 13);
}

TEST(HmLayerEffector, StoredFormsAndFlags)
{
	oCHmCharacterInteractionLayerEffector old;
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(c_sEffectorData + "HmEffector.m0.ot"), false));
	EXPECT_EQ(old.m_iSurfaceFlag, 3);
	EXPECT_EQ(old.m_iUserFlag, 5);
	EXPECT_TRUE(old.m_bUseUserFlag) << "minor 0 turns the user flag on";
	EXPECT_EQ(old.GetSelector().m_uLayerIndex, 0u) << "minor 0 stores no selector";
	// A surface flag is moved up by 8 bits and a user flag is used as it is: 3 gives bit 11, 5
	// gives bit 5. HasSurfaceFlag takes the number before the move, HasGameUserFlag the bit after
	// it, so 11 is found and 3 is not.
	EXPECT_EQ(old.ComputeUserFlags(), (1u << 11) | (1u << 5));
	EXPECT_TRUE(old.HasSurfaceFlag(3));
	EXPECT_TRUE(old.HasGameUserFlag(11));
	EXPECT_FALSE(old.HasGameUserFlag(3));

	oCHmCharacterInteractionLayerEffector cur;
	std::string const text = oTestReadFile(c_sEffectorData + "HmEffector.m1.ot");
	ASSERT_TRUE(oTestLoadObject(cur, text, false));
	EXPECT_EQ(cur.GetSelector().m_uLayerIndex, 1u);
	EXPECT_EQ(cur.GetSelector().m_uSubLayerIndex, 2u);
	EXPECT_FALSE(cur.m_bUseUserFlag);
	EXPECT_EQ(cur.ComputeUserFlags(), 1u << 11);
	// The match is character for character, so a change to the text format means updating
	// HmEffector.m1.ot as well.
	EXPECT_EQ(oTestSaveObject(cur, false), text) << "the current form is the hand-written one";
	for (bool binary : {false, true})
	{
		std::string const saved = oTestSaveObject(cur, binary);
		oCHmCharacterInteractionLayerEffector back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
	}
	// Flags outside a 32-bit set give no bit rather than an undefined shift.
	cur.m_iSurfaceFlag = 40;
	// Turned on so that the negative user flag is really considered. The surface flag would land
	// on bit 40 + 8 = 48, past bit 31.
	cur.m_bUseUserFlag = true;
	cur.m_iUserFlag = -3;
	EXPECT_EQ(cur.ComputeUserFlags(), 0u);
}
