// The value mixer: weighted sums of published vectors, missing sources,
// no inputs, nothing while inactive, one sum per change; its stored form.
#include <gtest/gtest.h>

#include <cmath>

#include "GameEntity/Logic/oEntityCpntValueMixer.h"
#include "LogicTestTypes.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

TEST(LogicValueMixer, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntValueMixerSettings", 272368900, "oIEntityCpntSettings", 1, 0, false},
		{"oCMixerValue", 272369363, "oISerializable", 1, 0, false},
		{"oCEntityCpntValueMixer", 272368905, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oCMixerValue().m_fWeight, 1.f);
	EXPECT_EQ(oCEntityCpntValueMixerSettings().GetDisplayPriority(), 990);
}

// P and Q publish; "Gone" names nothing, so its default (0, 0, 5) counts.
TEST(LogicValueMixer, Sums)
{
	oSTestTemplate t;
	t.Add("P");
	t.Add("Q");
	auto& mixer = oAddLogicEntry<oCEntityCpntValueMixerSettings>(t, "Mix");
	mixer.AddInput(2.f, "P", c_iLogicVec3);
	mixer.AddInput(1.f, "Q", c_iLogicVec3);
	// With weight -0.5, the default (0, 0, 4) adds (0, 0, -2) to each sum below.
	mixer.AddInput(-0.5f, "Gone", c_iLogicVec3).m_oValue.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 4.f));
	auto& empty = oAddLogicEntry<oCEntityCpntValueMixerSettings>(t, "Empty");
	(void)empty;
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oCLogicValueSpy sums(*oLogicCpnt(e, "Mix"), oCEntityCpntValueMixer::c_iOutputSignalId);
	oCLogicValueSpy none(*oLogicCpnt(e, "Empty"), oCEntityCpntValueMixer::c_iOutputSignalId);
	// Published while the mixer is off, yet not lost: the activation reads it and sends 2 * (1, 0,
	// 0) + (0, 0, -2) = (2, 0, -2), with "Q" still counting as zero.
	oTestCpnt(e, "P")->Publish(oCEntityValueUnion(oCVec3(1.f, 0.f, 0.f)));
	EXPECT_EQ(sums.Text(), "") << "nothing while inactive";
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Mix"));
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Empty"));
	EXPECT_EQ(sums.Text(), "(2, 0, -2)") << "the current values at the activation";
	EXPECT_EQ(none.Text(), "(0, 0, 0)") << "no inputs";
	sums.Clear();
	// The first sum is (2, 0, 0) + (0, 3, 2) + (0, 0, -2) = (2, 3, 0). The second has the new "P"
	// doubled to (2, 0, 2) and keeps the "Q" just published, giving (2, 3, 2).
	oTestCpnt(e, "Q")->Publish(oCEntityValueUnion(oCVec3(0.f, 3.f, 2.f)));
	oTestCpnt(e, "P")->Publish(oCEntityValueUnion(oCVec3(1.f, 0.f, 1.f)));
	EXPECT_EQ(sums.Text(), "(2, 3, 0) (2, 3, 2)") << "two changes, two sums, the second with both";
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "Mix"));
	oTestCpnt(e, "P")->Publish(oCEntityValueUnion(oCVec3(9.f, 9.f, 9.f)));
	EXPECT_EQ(sums.Text(), "(2, 3, 0) (2, 3, 2)");
}

TEST(LogicValueMixer, StoredForm)
{
	oCEntityCpntValueMixerSettings mixer;
	mixer.AddInput(0.5f, "P", c_iLogicVec3);
	mixer.AddInput(0.5f, "Q", c_iLogicVec3);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(mixer, binary);
		oCEntityCpntValueMixerSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		// Comparing the two saved strings covers names, signals and weights of both inputs in one
		// check.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, saved.size() - 5), binary));
	}
	// Saving writes the NaN without complaint, so it is the read that has to refuse it. The second
	// input is used, so the check must reach beyond the first.
	mixer.m_avInputs[1].m_fWeight = std::nanf("");
	oCEntityCpntValueMixerSettings bad;
	EXPECT_FALSE(oTestLoadObject(bad, oTestSaveObject(mixer, false), false)) << "a weight that is not a number";
}
