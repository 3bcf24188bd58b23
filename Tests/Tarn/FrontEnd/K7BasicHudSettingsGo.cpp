// The HUD settings object: what each stored minor holds (typed fixtures,
// with the fields older data carries and this object drops), both object
// formats at the current minor, a fresh object's defaults and the combo
// level lookup.

#include <gtest/gtest.h>

#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"

#include <regex>
#include <string>

namespace
{
	oCResourceRef Ref(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(path)); }

	// A fresh object's text with the class table at 1.minor and its own
	// fields replaced by the typed ones: the game-object base stays as the
	// program writes it.
	std::string Fixture(unsigned minor, std::string const& fields)
	{
		oCK7BasicHudSettingsGo marked;
		marked.m_fComboGaugeFillTime = 7.25f; // the first own field
		std::string const text = oTestSaveObject(marked, false);
		std::regex const version("oCK7BasicHudSettingsGo\\[(\\d+)\\]\\(1\\.\\d+\\)");
		std::string const table = std::regex_replace(text, version, "oCK7BasicHudSettingsGo[$1](1." + std::to_string(minor) + ")");
		size_t const cut = table.find("f|(null)=7.25\n");
		size_t const end = table.rfind("}\n");
		EXPECT_NE(cut, std::string::npos);
		return table.substr(0, cut) + fields + table.substr(end);
	}

	// A straight curve from (0, 0) to (1, 1) over [0, 1], as stored: the
	// version, two points (centre, handles, flags), the range flags, the x
	// range and the step.
	std::string const c_sCurve = "u|(null)=2\nu|Vector.Length=2\n"
								 "f|(null)=0\nf|(null)=0\nf|(null)=-0.1\nf|(null)=0\nf|(null)=0.1\nf|(null)=0\nb|(null)=1\ni|(null)=1\n"
								 "f|(null)=1\nf|(null)=1\nf|(null)=0.9\nf|(null)=1\nf|(null)=1.1\nf|(null)=1\nb|(null)=1\ni|(null)=1\n"
								 "b|(null)=1\nb|(null)=0\nf|(null)=0\nf|(null)=1\nf|(null)=0.0166666675\n";

	std::string F(float v) { return "f|(null)=" + std::to_string(v) + "\n"; }
	std::string S(char const* v) { return std::string("s|(null)=") + v + "\n"; }
	std::string Pic(char const* path) { return S("Ui") + S(path); }
	std::string Colour(float r, float g, float b, float a) { return F(r) + F(g) + F(b) + F(a); }

	// Fields 1 to 13 as minors 5 to 13 store them: three discarded floats
	// after the third.
	std::string Head()
	{
		return F(2) + F(3) + F(4) + F(91) + F(92) + F(93) + F(0.25f) + F(0.75f) + c_sCurve + F(5) + F(6) + F(0.125f) + F(20);
	}
}

TEST(K7BasicHudSettingsGo, EachStoredMinorReadsItsFields)
{
	// Minor 0: nothing of its own; every field keeps its default.
	{
		oCK7BasicHudSettingsGo read;
		ASSERT_TRUE(oTestLoadObject(read, Fixture(0, ""), false));
		EXPECT_EQ(read.m_fComboGaugeFillTime, 1.f);
		EXPECT_EQ(read.m_fComboCounterFadeRatio, 0.5f);
		EXPECT_EQ(read.m_fQuestPanelDisplayTime, 15.f);
	}
	// Minor 6: two curves and two floats after field 13, read and dropped.
	{
		oCK7BasicHudSettingsGo read;
		std::string const dropped = c_sCurve + c_sCurve + F(81) + F(82);
		ASSERT_TRUE(oTestLoadObject(read, Fixture(6, Head() + dropped), false));
		EXPECT_EQ(read.m_fComboGaugeFillTime, 2.f);
		EXPECT_EQ(read.m_fComboGaugePreviewTime, 3.f);
		EXPECT_EQ(read.m_fGhostGaugeDisplayTime, 4.f);
		EXPECT_EQ(read.m_fComboCounterFadeRatio, 0.25f) << "past the three dropped floats";
		EXPECT_EQ(read.m_fComboGaugeDelay, 0.75f);
		EXPECT_EQ(read.m_fComboRewardDisplayTime, 5.f);
		EXPECT_EQ(read.m_fDiscoveryMessageDisplayTime, 6.f);
		EXPECT_EQ(read.m_fDiscoveryMessageGapTime, 0.125f);
		EXPECT_EQ(read.m_fQuestPanelDisplayTime, 20.f);
		EXPECT_NEAR(read.m_oComboRewardZoomCurve.EvalAtLinear(0.5f).m_fY, 0.5f, 1e-3f);
		EXPECT_EQ(read.m_fComboGaugeCostTime, 1.f) << "minor 9";
		// The same data without the dropped part ends short: refused.
		oCK7BasicHudSettingsGo shorter;
		EXPECT_FALSE(oTestLoadObject(shorter, Fixture(6, Head()), false));
	}
	// Minor 13: every field up to the queued quest panel time, the three
	// dropped floats still there.
	{
		oCK7BasicHudSettingsGo read;
		std::string const fields = Head() + S("Hurt") + S("Ghost") + Colour(0.1f, 0.2f, 0.3f, 1) + Colour(0.4f, 0.5f, 0.6f, 1) + F(1.5f) +
								   "u|(null)=9\n" + Pic("P1L1.png") + Pic("P1L2.png") + Pic("P2L1.png") + Pic("P2L2.png") + F(2.5f);
		ASSERT_TRUE(oTestLoadObject(read, Fixture(13, fields), false));
		EXPECT_EQ(read.m_fComboCounterFadeRatio, 0.25f);
		EXPECT_EQ(oTestStr(read.m_sHurtAnimation), "Hurt");
		EXPECT_EQ(oTestStr(read.m_sGhostGaugeAnimation), "Ghost");
		EXPECT_FLOAT_EQ(read.m_oMainObjectiveDoneColor.m_fG, 0.2f);
		EXPECT_FLOAT_EQ(read.m_oMainObjectiveColor.m_fB, 0.6f);
		EXPECT_EQ(read.m_fComboGaugeCostTime, 1.5f);
		EXPECT_EQ(read.m_uComboGaugeMaxBlocCount, 9u);
		EXPECT_EQ(read.m_rP2ComboGaugeLevel2Texture, Ref("P2L2.png"));
		EXPECT_EQ(read.m_fQuestPanelQueuedDisplayTime, 2.5f);
		EXPECT_EQ(read.m_fComboCounterDelay, 0.5f) << "minor 14";
		EXPECT_EQ(read.m_uComboCounterLoopThreshold, 30u) << "minor 15";
	}
	// A minor from the future is refused.
	oCK7BasicHudSettingsGo future;
	EXPECT_FALSE(oTestLoadObject(future, Fixture(26, ""), false));
}

TEST(K7BasicHudSettingsGo, TheCurrentMinorComesBackInBothFormats)
{
	oCK7BasicHudSettingsGo full;
	full.m_fComboCounterDelay = 0.25f;
	full.m_sComboCounterLoopAnimation = oCTStrLiteral<char>("ComboLoop");
	full.m_uComboCounterLoopThreshold = 40;
	full.m_rCharacterHintAltTexture = Ref("HintAlt.png");
	full.m_arSpareTextures[3] = Ref("Spare3.png");
	full.m_rP2ComboGaugeLevel3Texture = Ref("P2L3.png");
	full.m_aoSpareSentences[3].Set(oCResourceRef(), oCTStrLiteral<char>("Spare4"));
	full.m_oSecondaryObjectiveColor = oCColor(0.5f, 0.25f, 0.125f, 1.f);
	full.m_rDiceIcon = Ref("Dice.png");
	for (unsigned skin = 0; skin < 3; ++skin)
		full.m_aHudSkinItems[skin].m_rP2GorvaldDeadPic = Ref(("Dead" + std::to_string(skin) + ".png").c_str());
	for (unsigned level = 0; level < 2; ++level)
		full.m_aComboLevels.Add().m_arDigits[9] = Ref(("Nine" + std::to_string(level) + ".png").c_str());
	for (bool binary : {false, true})
	{
		std::string const data = oTestSaveObject(full, binary);
		oCK7BasicHudSettingsGo read;
		ASSERT_TRUE(oTestLoadObject(read, data, binary)) << binary;
		EXPECT_EQ(oTestSaveObject(read, binary), data) << (binary ? "binary" : "text");
		EXPECT_EQ(read.m_uComboCounterLoopThreshold, 40u);
		EXPECT_EQ(read.GetHudSkinItemDesc(2).m_rP2GorvaldDeadPic, Ref("Dead2.png"));
		EXPECT_EQ(read.GetComboLevelTexture(1, 9), Ref("Nine1.png"));
		EXPECT_EQ(oTestStr(read.m_aoSpareSentences[3].GetId()), "Spare4");
	}
}

TEST(K7BasicHudSettingsGo, AFreshObjectHasItsDefaults)
{
	oCK7BasicHudSettingsGo const fresh;
	EXPECT_EQ(fresh.m_uComboGaugeMaxBlocCount, 12u);
	EXPECT_EQ(fresh.m_uComboCounterLoopThreshold, 30u);
	EXPECT_EQ(fresh.m_fQuestPanelDisplayTime, 15.f);
	for (oCColor const* c : {&fresh.m_oMainObjectiveDoneColor, &fresh.m_oMainObjectiveColor, &fresh.m_oSecondaryObjectiveDoneColor,
			 &fresh.m_oSecondaryObjectiveColor})
		EXPECT_TRUE(c->m_fR == 1.f && c->m_fG == 1.f && c->m_fB == 1.f && c->m_fA == 1.f);
	EXPECT_NEAR(fresh.m_oComboRewardZoomCurve.EvalAtLinear(0.25f).m_fY, 0.25f, 1e-3f) << "straight from (0, 0) to (1, 1)";
}

TEST(K7BasicHudSettingsGo, AComboLevelPastTheListGivesTheFirstAndAnEmptyListNothing)
{
	oCK7BasicHudSettingsGo settings;
	EXPECT_TRUE(settings.GetComboLevelTexture(0, 3).IsEmpty()) << "no level: the empty picture, not element 0 of nothing";
	for (unsigned level = 0; level < 3; ++level)
		settings.m_aComboLevels.Add().m_arDigits[3] = Ref(("Three" + std::to_string(level) + ".png").c_str());
	struct Row
	{
		unsigned m_uLevel, m_uDigit;
		char const* m_sExpected; // null: empty
		char const* m_sWhy;
	};
	for (Row const& row : {Row{2, 3, "Three2.png", "the last level"}, Row{3, 3, "Three0.png", "one past the end: the first"},
			 Row{99, 3, "Three0.png", "far past"}, Row{1, 4, nullptr, "a digit without a picture"},
			 Row{1, 10, nullptr, "a digit past 9"}})
	{
		oTK7HudTextureRef const& got = settings.GetComboLevelTexture(row.m_uLevel, row.m_uDigit);
		if (row.m_sExpected)
			EXPECT_EQ(got, Ref(row.m_sExpected)) << row.m_sWhy;
		else
			EXPECT_TRUE(got.IsEmpty()) << row.m_sWhy;
	}
}
