// The split styles and the frame and gauge descriptions: older stored forms
// of the styles and descriptions typed as they were written, the split
// picture's splits and its border against its own size, the registered style
// replacing the embedded one at the next build, the gauges' built widgets,
// and every class through both formats.
#include "UiDescFixtures.h"
#include "UiRecording2d.h"

#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/Descriptions/oUIFrameDescs.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Runs each test against a 1920 × 1080 desktop, so that sizes and borders given as fractions
	// of the screen come out as pixel counts that can be checked by hand.
	class UiFrameDescs : public oCUiDrawTest
	{
	protected:
		void SetUp() override
		{
			// GoogleTest calls only the most derived SetUp, so the base one must be called here,
			// before m_pDesktop is used.
			oCUiDrawTest::SetUp();
			m_pDesktop->SetSize(1920, 1080, true);
		}
	};

	// Builds the head of a text save: the class table, then the object's opening brace. `count`
	// includes the Class0 row written here, and `object` is the table index of the stored object's
	// class. The text stops after the brace, so the caller must append the fields and the closing
	// brace.
	std::string StyleFile(std::string const& classes, unsigned count, unsigned object)
	{
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::to_string(count) + "\n*Class0=oISerializable[1941868](1.0)\n" + classes +
			   "*Objects=0\nObject=C" + std::to_string(object) + "\n{\n";
	}
	// Three table rows chained by parent id: serializable base, element style, then the class
	// under test as row 2. Only the last row's minor version varies, and it decides which stored
	// form the fields after it are read as.
	std::string StyleHeader(char const* className, unsigned id, unsigned minor)
	{
		return StyleFile("*Class1=oI2dElementStyle[12668469](1.0)<[1941868]\n*Class2=" + std::string(className) + "[" + std::to_string(id) + "](1." +
							 std::to_string(minor) + ")<[12668469]\n",
			3, 2);
	}
	// A texture reference, a split point and a border (spare, absolute, x, y).
	std::string const c_sSplitFields = "s|(null)=ui\ns|(null)=Panel.png\ni|(null)=12\ni|(null)=8\nb|(null)=0\nb|(null)=1\nf|(null)=0.05\nf|(null)=0.02\n";
} // namespace

TEST(UiSplitStyles, OlderFormsKeepTheDefaultsOfLaterFields)
{
	// The ids here are the ones the stored texts below spell out, and those texts use minor
	// versions up to the ones registered here.
	oSTestClassRegistration const rows[] = {
		{"oCUISplitPictureStyle", 191245370, "oI2dElementStyle", 1, 3, false},
		{"oCUISplitScrollBarStyle", 262099201, "oI2dElementStyle", 1, 3, false},
		{"oCUISplitPictureDesc", 191245379, "oC2dElementDesc", 1, 4, false},
		{"oCUIGaugeDesc", 208256776, "oC2dElementDesc", 1, 3, false},
		{"oCUICircularGaugeDesc", 216662160, "oC2dElementDesc", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	// Split style 1.1: no repeat counts, no colour.
	oCUISplitPictureStyle split;
	// (7, 7) differs from the default (1, 1), so a field the load leaves alone can be told from
	// one it resets.
	split.m_u2Repeat = oCUInt2(7u, 7u);
	split.m_cColor = oColors::Red;
	// The fields have no names, so they are matched by order alone: of the two border flags the
	// second is the absolute one, and 0.02 is the last float, hence Y. The final argument picks
	// the text format.
	ASSERT_TRUE(oTestLoadObject(split, StyleHeader("oCUISplitPictureStyle", 191245370, 1) + c_sSplitFields + "}\n", false));
	EXPECT_EQ(oStr(split.m_oTexture.GetPath()), "Panel.png");
	EXPECT_EQ(split.m_i2Split, oCInt2(12, 8));
	EXPECT_TRUE(split.m_oBorder.m_bAbsolute);
	EXPECT_EQ(split.m_oBorder.m_fY, 0.02f);
	EXPECT_EQ(split.m_u2Repeat, oCUInt2(7u, 7u)) << "a loaded object keeps what it had: the constructor's (1, 1) in a fresh one";
	oCUISplitPictureStyle fresh;
	ASSERT_TRUE(oTestLoadObject(fresh, StyleHeader("oCUISplitPictureStyle", 191245370, 1) + c_sSplitFields + "}\n", false));
	EXPECT_EQ(fresh.m_u2Repeat, oCUInt2(1u, 1u));
	EXPECT_EQ(fresh.m_cColor, oColors::White);

	// Scroll-bar style 1.0: the old layout is read and dropped.
	std::string const bar0 = StyleHeader("oCUISplitScrollBarStyle", 262099201, 0) + c_sSplitFields +
							 "b|(null)=0\nb|(null)=0\nf|(null)=0.3\nf|(null)=0.4\nf|(null)=9\nu|(null)=2\nu|(null)=2\n"
							 "f|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\ni|(null)=5\nb|(null)=1\n}\n";
	// The load must still consume all the old values in order to succeed. Several differ from the
	// defaults checked below, such as a stored 9 against a scroll speed of 0, so a value taken by
	// mistake would show.
	oCUISplitScrollBarStyle bar;
	ASSERT_TRUE(oTestLoadObject(bar, bar0, false));
	EXPECT_EQ(bar.m_uDirection, 1u) << "vertical";
	EXPECT_EQ(bar.m_fThicknessRatio, 1.f);
	EXPECT_EQ(bar.m_fStepRatio, 1.f);
	EXPECT_EQ(bar.m_fScrollSpeed, 0.f);
	EXPECT_TRUE(bar.m_aoTextures[0].IsEmpty()) << "the old texture is not taken";
	EXPECT_EQ(bar.m_ai2Corners[2], oCInt2(1, 1));
	EXPECT_EQ(bar.m_au2SliceModes[1], oCUInt2(1u, 1u));

	struct
	{
		char const* m_pWhy;
		float m_fReference, m_fRatio;
		int32_t m_iSize;
	} const sizes[] = {
		{"exactly half rounds down", 41.f, 0.5f, 20},
		{"above half rounds up", 41.2f, 0.5f, 21},
		{"below half rounds down", 40.8f, 0.5f, 20},
	};
	// The size is reference times ratio, rounded to the nearest integer with an exact half going
	// down: 41 × 0.5 = 20.5 gives 20, 41.2 × 0.5 = 20.6 gives 21, and 40.8 × 0.5 = 20.4 gives 20.
	for (auto const& row : sizes)
		EXPECT_EQ(oCUISplitScrollBarStyle::ComputeSize(row.m_fReference, row.m_fRatio), row.m_iSize) << row.m_pWhy;
}

TEST_F(UiFrameDescs, SplitPictureFromItsStyleAndBorderFromItsOwnSize)
{
	// Minor 2: texture, split point, a dropped float, the border.
	std::string const old = oUiDescHeader("oCUISplitPictureDesc", 191245379, 2) + oUiDescBase("FRAME") +
							"s|(null)=ui\ns|(null)=Panel.png\ni|(null)=12\ni|(null)=8\nf|(null)=3\n"
							"b|(null)=0\nb|(null)=0\nf|(null)=0.25\nf|(null)=0.25\n}\n";
	// The stored 3 sits between the split point and the border. If the reader did not skip it,
	// every later value would be read one place off.
	oCUISplitPictureDesc desc;
	ASSERT_TRUE(oTestLoadObject(desc, old, false));
	EXPECT_EQ(oStr(desc.m_oSplitPictureStyle.m_oTexture.GetPath()), "Panel.png");
	EXPECT_EQ(desc.m_oSplitPictureStyle.m_i2Split, oCInt2(12, 8));
	EXPECT_EQ(desc.m_oSplitPictureStyle.m_u2Repeat, oCUInt2(1u, 1u)) << "the style's default repeats";
	EXPECT_EQ(desc.m_oSplitPictureStyle.m_cColor, oColors::White) << "and colour";

	// Stand-in textures: the embedded style's, then a registered one's.
	desc.m_oSplitPictureStyle.m_oTexture.m_pResource = MakeTexture(64, 32, "own");
	// No style of this name is registered yet, so the first build has to fall back on the embedded
	// style and its "own" texture.
	desc.m_sSplitPictureStyleName = "Panel";
	// The size is a fraction of the desktop: 200 / 1920 of 1920 pixels is 200, and 100 / 1080 of
	// 1080 is 100.
	desc.m_v2Size = oCVec2(200.f / 1920.f, 100.f / 1080.f);
	oCUIWindow* window = desc.Build(*m_pDesktop);
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->GetMetaClass(), oCTRegisterClass<oCUISplitPicture>::MetaClass());
	EXPECT_FALSE(window->IsMouseTarget());
	// Turns the fractional size into pixels. It has to come after Build, once there is a window to
	// size, and before the size check and the render.
	desc.UpdateWindowsRectRec(m_pDesktop->GetRect());
	ASSERT_EQ(window->GetSize(), oCInt2(200, 100));
	std::vector<std::string> const split = Matching(Render(), "Split ");
	ASSERT_EQ(split.size(), 1u);
	// Splits (12, 8) and (64 - 12, 32 - 8); border (0.25 × 200, 0.25 × 100).
	EXPECT_NE(split[0].find("Split own 0,0 12,8 52,24 64,32 50,25 "), std::string::npos)
		<< "the embedded style while none of the name is registered: " << split[0];
	// Removes the first window, so that the next render logs a single "Split " line, from the
	// rebuilt one.
	desc.Destroy(false);

	oCUISplitPictureStyle shared;
	// The name is the link: it must equal the description's m_sSplitPictureStyleName for the build
	// to pick this style.
	shared.m_sName = "Panel";
	shared.m_oTexture.m_pResource = MakeTexture(40, 40, "shared");
	shared.m_i2Split = oCInt2(4, 4);
	shared.m_oBorder.m_bAbsolute = true;
	shared.m_oBorder.SetPosX(0.01f);
	shared.m_oBorder.SetPosY(0.01f);
	shared.m_u2Repeat = oCUInt2(2u, 3u);
	// Must precede Build, which is where the name is looked up. The embedded style stays as it
	// was, so the second log shows which of the two won.
	oC2dElementStyleMgr::Grab().Register2dElemStyle(shared);
	ASSERT_NE(desc.Build(*m_pDesktop), nullptr);
	desc.UpdateWindowsRectRec(m_pDesktop->GetRect());
	std::vector<std::string> const rebuilt = Matching(Render(), "Split ");
	// Done after the render but before the next ASSERT, which returns from the test on failure and
	// would leave the style in the shared manager for later tests.
	oC2dElementStyleMgr::Grab().Unregister2dElemStyle(shared);
	ASSERT_EQ(rebuilt.size(), 1u);
	// An absolute border is a fraction of the reference height: 10.8 → 11.
	EXPECT_NE(rebuilt[0].find("Split shared 0,0 4,4 36,36 40,40 11,11 "), std::string::npos) << rebuilt[0];
	// The repeats come from the registered style too; the embedded one would have given 1 and 1.
	EXPECT_NE(rebuilt[0].find(" t2,3"), std::string::npos) << rebuilt[0];
	desc.Destroy(false);
}

TEST_F(UiFrameDescs, GaugesBuildTheirWidgetsAndOldGaugesKeepTheirDefaults)
{
	// Minor 1: textures only.
	std::string const old = oUiDescHeader("oCUIGaugeDesc", 208256776, 1) + oUiDescBase("LIFE") + "s|(null)=\ns|(null)=\ns|(null)=\ns|(null)=\ns|(null)=\ns|(null)=\n}\n";
	// Preset away from the defaults for the load further down: a direction of 0 afterwards can
	// then only come from that load, not from a field left untouched.
	oCUIGaugeDesc gauge;
	gauge.m_uDirection = 3;
	gauge.m_bCut = true;
	oCUIGaugeDesc fresh;
	// The six strings are three texture references of two strings each. Colours, direction and cut
	// mode are absent from the text, so a fresh object shows its constructor's values for them.
	ASSERT_TRUE(oTestLoadObject(fresh, old, false));
	EXPECT_EQ(fresh.m_acColors[1], oColors::White);
	EXPECT_EQ(fresh.m_uDirection, 0u);
	EXPECT_FALSE(fresh.m_bCut) << "stretched";
	oCUIWindow* built = fresh.Build(*m_pDesktop);
	ASSERT_NE(built, nullptr);
	// The static_casts below rely on this check, so it has to be an ASSERT that ends the test.
	ASSERT_EQ(built->GetMetaClass(), oCTRegisterClass<oCUIGauge>::MetaClass());
	EXPECT_EQ(static_cast<oCUIGauge*>(built)->GetDirection(), oEUIGaugeDirection::LeftToRight);
	EXPECT_EQ(static_cast<oCUIGauge*>(built)->GetValue(), 1.f) << "the widget's default value";
	fresh.Destroy(false);

	// A stored direction outside the four reads as the first.
	std::string const wild = oUiDescHeader("oCUIGaugeDesc", 208256776, 3) + oUiDescBase("LIFE") +
							 "s|(null)=\ns|(null)=\ns|(null)=\ns|(null)=\ns|(null)=\ns|(null)=\n"
							 "f|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\n"
							 "f|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nu|(null)=9\nb|(null)=1\n}\n";
	// The twelve floats are three colours of four components. The second group, 1, 0, 0, 1, is the
	// red expected in m_acColors[1]. Then come the direction, 9, outside the valid 0 to 3, and the
	// cut flag. The load succeeds and mends the direction instead of failing.
	ASSERT_TRUE(oTestLoadObject(gauge, wild, false));
	EXPECT_EQ(gauge.m_uDirection, 0u);
	EXPECT_EQ(gauge.m_acColors[1], oColors::Red);
	EXPECT_TRUE(gauge.m_bCut);

	oCUICircularGaugeDesc ring;
	EXPECT_EQ(ring.m_oColorRamp.EvalAt(0.5f), oColors::White);
	// Only the end of the ramp changes. Reading red at 1 from the widget shows that Build hands
	// over the description's ramp and not a default white one.
	ring.m_oColorRamp.SetOrInsertAt(1.f, oColors::Red);
	oCUIWindow* ringWindow = ring.Build(*m_pDesktop);
	ASSERT_NE(ringWindow, nullptr);
	ASSERT_EQ(ringWindow->GetMetaClass(), oCTRegisterClass<oCUICircularGauge>::MetaClass());
	EXPECT_EQ(static_cast<oCUICircularGauge*>(ringWindow)->GetColorRamp().EvalAt(1.f), oColors::Red);
	ring.Destroy(false);
}

TEST(UiFrameDescsStored, EveryClassRoundTrips)
{
	// Direction 0, speed 3 and corner (6, 7) differ from the defaults 1, 0 and (1, 1), so a field
	// that is not saved or not read back fails its check.
	oCUISplitScrollBarStyle bar;
	bar.m_uDirection = 0;
	bar.m_bScreenRelative = true;
	bar.m_fScrollSpeed = 3.f;
	bar.m_bSplitDrawing = true;
	bar.m_ai2Corners[2] = oCInt2(6, 7);
	bar.m_acColors[1] = oColors::Red;
	oC2dElementDesc root;
	// The children are allocated with oNew and handed to the root by AddChild; the test does not
	// free them itself.
	oCUISplitPictureDesc* split = oNew<oCUISplitPictureDesc>();
	split->m_sSplitPictureStyleName = "Panel";
	// A repeat count of zero must survive as zero and not be raised to the default of one.
	split->m_oSplitPictureStyle.m_u2Repeat = oCUInt2(0u, 4u);
	split->m_oSplitPictureStyle.m_cColor = oColors::Red;
	oCUIGaugeDesc* gauge = oNew<oCUIGaugeDesc>();
	gauge->m_uDirection = 2;
	gauge->m_acColors[2] = oColors::Red;
	oCUICircularGaugeDesc* ring = oNew<oCUICircularGaugeDesc>();
	ring->m_oColorRamp.SetOrInsertAt(0.5f, oColors::Red);
	root.AddChild(*split);
	root.AddChild(*gauge);
	root.AddChild(*ring);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// A new target for each format: since a load keeps fields it does not read, reusing one
		// object would let the text pass hide a gap in the binary one.
		oCUISplitScrollBarStyle barBack;
		ASSERT_TRUE(oTestLoadObject(barBack, oTestSaveObject(bar, binary), binary));
		EXPECT_EQ(barBack.m_uDirection, 0u);
		EXPECT_TRUE(barBack.m_bScreenRelative);
		EXPECT_EQ(barBack.m_fScrollSpeed, 3.f);
		EXPECT_TRUE(barBack.m_bSplitDrawing);
		EXPECT_EQ(barBack.m_ai2Corners[2], oCInt2(6, 7));
		EXPECT_EQ(barBack.m_acColors[1], oColors::Red);
		oC2dElementDesc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(root, binary), binary));
		// Checked before indexing. The children must also come back in the order they were added,
		// as the casts below go by position.
		ASSERT_EQ(back.GetChildren().GetLength(), 3u);
		auto* s = static_cast<oCUISplitPictureDesc*>(back.GetChildren()[0]);
		auto* g = static_cast<oCUIGaugeDesc*>(back.GetChildren()[1]);
		auto* r = static_cast<oCUICircularGaugeDesc*>(back.GetChildren()[2]);
		// Each child's class is confirmed before any of its own fields is read through the cast
		// pointer.
		ASSERT_EQ(s->GetMetaClass(), oCTRegisterClass<oCUISplitPictureDesc>::MetaClass());
		EXPECT_EQ(oStr(s->m_sSplitPictureStyleName), "Panel");
		EXPECT_EQ(s->m_oSplitPictureStyle.m_u2Repeat, oCUInt2(0u, 4u));
		EXPECT_EQ(s->m_oSplitPictureStyle.m_cColor, oColors::Red);
		ASSERT_EQ(g->GetMetaClass(), oCTRegisterClass<oCUIGaugeDesc>::MetaClass());
		EXPECT_EQ(g->m_uDirection, 2u);
		EXPECT_EQ(g->m_acColors[2], oColors::Red);
		ASSERT_EQ(r->GetMetaClass(), oCTRegisterClass<oCUICircularGaugeDesc>::MetaClass());
		EXPECT_EQ(r->m_oColorRamp.EvalAt(0.5f), oColors::Red);
	}
}
