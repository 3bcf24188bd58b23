/*
 * Checks the shadow settings' filtering level, an integer: how it is blended and truncated, when
 * it raises a game report entry, how it is stored, and how it travels through the settings stack.
 * The blend, check and storage tests work on the object directly. The stack test gives an owner's
 * settings to a user, pushes that user and reads the levels that ApplySettings recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Basis/oGameReport.h"
#include "Basis/oGameAtom.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oShadowRenderSettings.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A reflected object for the check to name: the report entry has to point back at it.
	class oCShadowTestAtom : public oIGameLeaf
	{
		oREFLECTED_VIRTUAL_CLASS(oCShadowTestAtom, oIGameLeaf, 280915901)
	public:
		oCShadowTestAtom() = default;
	};

	// Keeps the level of every shadow setting the stack hands over.
	class oCShadowLevelPipeline : public oCRenderPipeline
	{
	public:
		void ApplySettings(oIRenderPipelineSettings const& settings) override
		{
			// The class id is compared before the cast, so other kinds pass through unrecorded.
			if (settings.GetClassId() == oCShadowRenderSettings::c_uClassId)
				m_aiLevels.push_back(static_cast<oCShadowRenderSettings const&>(settings).m_iFilteringLevel);
			oCRenderPipeline::ApplySettings(settings);
		}
		std::vector<int> m_aiLevels;
	};

	class oCShadowSettingsOwner : public oIRenderPipelineSettingsOwner
	{
	public:
		// AddCopy stores the address, not a clone: a level set on m_oShadow after construction is
		// what the stack blends. A copied owner would still point at the first one's member.
		oCShadowSettingsOwner() { m_apSettings.AddCopy(&m_oShadow); }
		oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }
		oCShadowRenderSettings m_oShadow;
		oCTVector<oIRenderPipelineSettings*> m_apSettings;
	};
}

void oCShadowTestAtom::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCShadowTestAtom)

TEST(ShadowRenderSettings, LevelsBlendInDoubleAndTruncate)
{
	// A NaN weight has to be caught before the blend becomes an int again, since converting a NaN
	// to int is undefined in C++.
	float const nan = std::nanf("");
	struct
	{
		// Blended, then cut towards zero: 1 to 4 at 0.9999 is about 3.9997 and gives 3.
		int m_iFrom, m_iTo;
		float m_fT;
		int m_iExpected;
		char const* m_szWhy;
	} const rows[] = {
		{0, 3, 0.5f, 1, "halfway to 3 is 1.5, truncated"},
		{0, 3, 1.f, 3, "t = 1 gives the other level"},
		{3, 0, 1.f, 0, "t = 1 downwards too"},
		{3, 3, 0.1f, 3, "equal levels stay (in float 0.9 x 3 + 0.1 x 3 is just below 3)"},
		{4, 4, 0.33f, 4, "equal levels stay at any weight"},
		{1, 4, 0.9999f, 3, "just short of the target truncates down"},
		{0, 3, 0.f, 0, "t = 0 keeps the level"},
		{0, 3, -1.f, 0, "a negative t is clamped to 0"},
		{0, 3, 2.f, 3, "t above 1 is clamped to 1"},
		{0, 3, nan, 0, "a NaN t counts as 0"},
	};
	for (auto const& row : rows)
	{
		oCShadowRenderSettings current, target;
		current.m_iFilteringLevel = row.m_iFrom;
		target.m_iFilteringLevel = row.m_iTo;
		current.LerpTo(target, row.m_fT);
		EXPECT_EQ(current.m_iFilteringLevel, row.m_iExpected) << row.m_szWhy;
	}
	oCShadowRenderSettings s;
	// Moved off the default first, so the reset has something to undo.
	s.m_iFilteringLevel = 3;
	s.ResetToDefault();
	EXPECT_EQ(s.m_iFilteringLevel, 0);
}

TEST(ShadowRenderSettings, OnlyTheCheckBeforeStartReports16xPcf)
{
	oCShadowTestAtom atom;
	struct
	{
		oSGameCheck::EType m_eType;
		int m_iLevel;
		unsigned m_uEntries;
		char const* m_szWhy;
	} const rows[] = {
		{oSGameCheck::PreStart, 4, 1, "16X PCF before start"},
		{oSGameCheck::PostStart, 4, 0, "another check type"},
		{oSGameCheck::PreStart, 3, 0, "a level below 16X PCF"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCShadowRenderSettings settings;
		settings.m_iFilteringLevel = row.m_iLevel;
		oCGameReport report;
		// Reached through the base, as a settings source checks its list.
		oIRenderPipelineSettings const& base = settings;
		base.GameCheck(row.m_eType, report, &atom, 42, oCTString<char>("Cave"));
		// Has to stop on a mismatch, because the first entry is read below.
		ASSERT_EQ(report.GetEntries().GetLength(), row.m_uEntries);
		if (row.m_uEntries == 0)
			continue;
		oCGameReportEntry const& entry = *report.GetEntries()[0];
		EXPECT_EQ(entry.GetLevel(), oSGameReportLevel::Warn);
		// Pins the number behind Warn as well as the name.
		EXPECT_EQ(unsigned(entry.GetLevel()), 1u);
		EXPECT_EQ(oTestStr(entry.GetText()), "ShadowRenderSettings Cave has invalid filtering level of 16X PCF, it should never be this high");
		EXPECT_EQ(entry.GetUserValue(), 42u);
		EXPECT_EQ(entry.GetObject(), &atom);
	}
}

TEST(ShadowRenderSettings, RoundTripsInBothFormats)
{
	oExpectClassRegistration({"oCShadowRenderSettings", 280915032, "oIRenderPipelineSettings", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCShadowRenderSettings>::MetaClass()->GetLabel()), "Shadow Settings");
	oCShadowRenderSettings source;
	EXPECT_EQ(source.m_iFilteringLevel, 0);
	// All three values are moved off their defaults, so an untouched object cannot pass for a
	// loaded one.
	source.m_iFilteringLevel = 3;
	source.m_bActive = false;
	source.m_bOverrideDefaultValues = false;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCShadowRenderSettings loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(source, binary), binary));
		EXPECT_EQ(loaded.m_iFilteringLevel, 3);
		EXPECT_FALSE(loaded.m_bActive);
		EXPECT_FALSE(loaded.m_bOverrideDefaultValues);
		std::string data = oTestSaveObject(source, binary);
		data.resize(data.size() / 2);
		oCShadowRenderSettings cut;
		EXPECT_FALSE(oTestLoadObject(cut, data, binary)) << "half a file is refused";
	}
}

// The stack resets its copy, blends the pushed user at its intensity and
// hands the result to the pipeline.
TEST(ShadowRenderSettings, TheStackBlendsItIntoThePipeline)
{
	oCShadowLevelPipeline pipeline;
	oCShadowSettingsOwner owner;
	owner.m_oShadow.m_iFilteringLevel = 3;
	oCRenderPipelineSettingsUser user;
	user.SetSource(&owner);
	user.SetIntensity(0.5f);
	user.ApplyToPipeline(pipeline, true);
	oCRenderPipelineSettingsStack& stack = pipeline.GrabSettingsStack();
	// Called directly, without asking IsDirty, so each call blends and records once. Here 0 + (3 -
	// 0) x 0.5 = 1.5, truncated to 1.
	stack.ApplyToPipeline(pipeline);
	stack.SetDirty(false);
	ASSERT_EQ(pipeline.m_aiLevels.size(), 1u);
	EXPECT_EQ(pipeline.m_aiLevels[0], 1);
	user.SetIntensity(1.f);
	stack.ApplyToPipeline(pipeline);
	ASSERT_EQ(pipeline.m_aiLevels.size(), 2u);
	EXPECT_EQ(pipeline.m_aiLevels[1], 3) << "reset to 0, then the whole way";
	user.ApplyToPipeline(pipeline, false);
	// The stack keeps its shadow object after the last user is gone and hands over the default, so
	// the pipeline does not stay at 3.
	stack.ApplyToPipeline(pipeline);
	EXPECT_EQ(pipeline.m_aiLevels.back(), 0) << "no user: the default";
}
