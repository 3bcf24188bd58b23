// Value selectors: the conditions' value selector and the platform-profile
// selector in its three flavours, their output ids, and their stored forms.
#include <gtest/gtest.h>

#include "GameEntity/Logic/oEntityCpntValueSelectors.h"
#include "Kernel/Platform/oPlatform.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{

	// Restores the profile a test changed.
	struct oSProfileScope
	{
		// Read when the scope is constructed, so the scope must be declared before the test's
		// first profile change. The destructor also runs when a failed ASSERT leaves the test
		// early, which keeps the change from reaching later tests.
		oSPlatformProfile::EType m_eSaved = oPlatform::GetCurrentProfile();
		~oSProfileScope() { oPlatform::SetCurrentPcProfile(m_eSaved); }
	};

	// "Sel" chooses among entries with conditions from C1 and C2 and values
	// from V1 and V2 (float).
	struct oSValueSelectorWorld
	{
		// The member order matters: _Build fills the template while m_oSel is being initialized,
		// so the template must already exist. The world comes after both and is therefore
		// destroyed before them.
		oSTestTemplate m_oTemplate;
		oCEntityCpntValueSelectorSettings& m_oSel;
		oSEntityWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;

		// The spawn waits for the constructor's body, when all entries are in the template and the
		// world is constructed. The entity belongs to the world, and the pointer only refers to
		// it.
		oSValueSelectorWorld() : m_oSel(_Build(m_oTemplate)) { m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register()); }
		static oCEntityCpntValueSelectorSettings& _Build(oSTestTemplate& t)
		{
			for (char const* name : {"C1", "C2", "V1", "V2"})
				t.Add(name);
			auto& sel = oAddLogicEntry<oCEntityCpntValueSelectorSettings>(t, "Sel");
			// These settings activate on start by default. Switching that off lets a test connect
			// its spy and publish values before the first choice is made.
			sel.SetActivateOnStart(false);
			static char const* const s_aszNames[2][2] = {{"C1", "V1"}, {"C2", "V2"}};
			// Entry order is priority: C1 with V1 comes first and wins over C2 with V2 when both
			// conditions hold.
			for (auto const& names : s_aszNames)
			{
				oCEntityCpntValueSelectorEntrySettings& entry = sel.m_avEntries.Add();
				entry.m_oCondition.SetCpntAndSignal(names[0], c_iLogicBool);
				entry.m_oValue.SetCpntAndSignal(names[1], c_iLogicFloat);
			}
			return sel;
		}
		void Set(char const* cpnt, oCEntityValueUnion const& value) const { oTestCpnt(*m_pEntity, cpnt)->Publish(value); }
		oIEntityCpnt& Sel() const { return *oLogicCpnt(*m_pEntity, "Sel"); }
	};
} // namespace

TEST(LogicValueSelectors, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntValueSelectorSettings", 275758955, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntValueSelectorEntrySettings", 275759363, "oISerializable", 1, 0, false},
		{"oCEntityCpntValueSelector", 275758952, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntPlatformProfileSelectorSettings", 262383460, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntBoolPlatformProfileSelectorSettings", 262373461, "oCEntityCpntPlatformProfileSelectorSettings", 1, 0, false},
		{"oCEntityCpntIntPlatformProfileSelectorSettings", 262373462, "oCEntityCpntPlatformProfileSelectorSettings", 1, 0, false},
		{"oCEntityCpntFloatPlatformProfileSelectorSettings", 262373463, "oCEntityCpntPlatformProfileSelectorSettings", 1, 0, false},
		{"oCEntityCpntPlatformProfileSelectorEntrySettings", 262383459, "oISerializable", 1, 1, false},
		{"oCEntityCpntPlatformProfileSelector", 262383461, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCEntityCpntValueSelectorSettings().IsActivateOnStart());
	EXPECT_EQ(oCEntityCpntBoolPlatformProfileSelectorSettings().GetValueType(), oCEntityValueUnion::Bool);
	EXPECT_EQ(oCEntityCpntIntPlatformProfileSelectorSettings().GetValueType(), oCEntityValueUnion::Int);
	EXPECT_EQ(oCEntityCpntFloatPlatformProfileSelectorSettings().GetValueType(), oCEntityValueUnion::Float);
	// The base class answers float too, so only the bool and int flavours show that the type is
	// overridden.
	EXPECT_EQ(oCEntityCpntPlatformProfileSelectorSettings().GetValueType(), oCEntityValueUnion::Float);
	// This asks only about the profile in force on the machine running the test. The full mask is
	// checked in StoredForms, on a loaded entry.
	EXPECT_TRUE(oCEntityCpntPlatformProfileSelectorEntrySettings().m_oProfiles.GetCurrentProfileFlag()) << "every profile by default";
}

// The first true entry supplies the output; a condition change switches at
// once; the current value's changes are sent, another entry's are not.
TEST(LogicValueSelectors, ChoosesByConditions)
{
	oSValueSelectorWorld w;
	// The template leaves the value type at its default, float, so the output is found under the
	// float id.
	oCLogicValueSpy output(w.Sel(), c_iLogicFloat);
	EXPECT_TRUE(output.IsConnected()) << "265472356 plus the value type";
	EXPECT_EQ(w.Sel().GrabValueSignal(c_iLogicBool), nullptr) << "only the id of its own type";
	// Both values arrive before the activation and no condition holds yet. They are kept and read
	// later, when a condition picks their entry.
	w.Set("V1", oCEntityValueUnion(1.5f));
	w.Set("V2", oCEntityValueUnion(2.5f));
	oIEntityCpnt::SafeActivate(&w.Sel());
	EXPECT_EQ(output.Text(), "") << "no condition holds: nothing is sent";
	w.Set("C2", oCEntityValueUnion(true));
	EXPECT_EQ(output.Text(), "2.5") << "sent inside the notification";
	w.Set("C1", oCEntityValueUnion(true));
	EXPECT_EQ(output.Text(), "2.5 1.5") << "the first true entry wins";
	w.Set("V2", oCEntityValueUnion(3.5f));
	EXPECT_EQ(output.Text(), "2.5 1.5") << "a value that is not current sends nothing";
	// V1 is current, so 4.5 goes out at once. Dropping C1 then falls back to the second entry and
	// sends 3.5, the value V2 took while it was not current.
	w.Set("V1", oCEntityValueUnion(4.5f));
	w.Set("C1", oCEntityValueUnion(false));
	EXPECT_EQ(output.Text(), "2.5 1.5 4.5 3.5");
	oIEntityCpnt::SafeDeactivate(&w.Sel());
	// None of these changes is sent, but all of them count at the next activation: C1 holds and V1
	// is 5.5, so that is what it sends.
	w.Set("C2", oCEntityValueUnion(false));
	w.Set("C1", oCEntityValueUnion(true));
	w.Set("V1", oCEntityValueUnion(5.5f));
	EXPECT_EQ(output.Text(), "2.5 1.5 4.5 3.5") << "nothing while inactive";
	oIEntityCpnt::SafeActivate(&w.Sel());
	EXPECT_EQ(output.Text(), "2.5 1.5 4.5 3.5 5.5") << "an activation chooses again";
	EXPECT_TRUE(w.m_oWorld.m_oContext.GetMessenger()->IsEmpty()) << "no message is involved";
}

// Two entries hold PC High (the first with PC Medium too); the default is
// 0.25. Any listened change resends; the profile is read only then.
TEST(LogicValueSelectors, ChoosesByPlatformProfile)
{
	// Must come before the first profile change below, since it saves the profile found here.
	oSProfileScope const restore;
	oSTestTemplate t;
	t.Add("V");
	// "Spy" listens from the template and links first: it hears the value
	// sent at link.
	oCTestCpntSettings& spy = t.Add("Spy");
	spy.m_oListen.SetCpntAndSignal("Prof", oCEntityCpntPlatformProfileSelector::c_iValueSignalId);
	// The selector never sends -1 in this test, so the default cannot be mistaken for a value
	// received from it.
	spy.m_oListen.GrabDefaultValue().SetValue(-1.f);
	auto& sel = oAddLogicEntry<oCEntityCpntFloatPlatformProfileSelectorSettings>(t, "Prof");
	sel.m_oDefaultValue.GrabDefaultValue().SetValue(0.25f);
	struct
	{
		// The first two masks share the bit 0x0004, so both hold PC High and the order decides.
		// The third mask matches neither profile used here: its entry is never chosen and serves
		// only to have a value that is listened to.
		uint16_t m_uMask;
		float m_fValue;
	} const entries[] = {{0x0006, 1.f}, {0x0004, 2.f}, {0x0010, 3.f}};
	for (auto const& e : entries)
	{
		oCEntityCpntPlatformProfileSelectorEntrySettings& entry = sel.m_avEntries.Add();
		entry.m_oProfiles.m_u16Mask = e.m_uMask;
		entry.m_oValue.GrabDefaultValue().SetValue(e.m_fValue);
	}
	sel.m_avEntries[2].m_oValue.SetCpntAndSignal("V", c_iLogicFloat);
	oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcHigh);
	EXPECT_EQ(sel.GetReleventEntryIndex(), 0u) << "two entries hold it: the first";
	oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcLow);
	EXPECT_EQ(sel.GetReleventEntryIndex(), 0xFFFFFFFFu) << "none holds it: all bits set";
	// The profile is still PC Low here, which no entry holds, so the value sent at link is the
	// default of 0.25.
	oSEntityWorld world;
	oSEntityTrace::Clear();
	oCEntity& e = world.Spawn(t.Register());
	EXPECT_NE(oSEntityTrace::Text().find("Spy.got(0.25)"), std::string::npos) << "the default, once, at link";
	oIEntityCpnt& prof = *oLogicCpnt(e, "Prof");
	EXPECT_FALSE(prof.IsActivated()) << "it works without being active";
	oCLogicValueSpy output(prof, oCEntityCpntPlatformProfileSelector::c_iValueSignalId);
	oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcHigh);
	EXPECT_EQ(output.Text(), "") << "a profile change alone sends nothing";
	// The 9 itself never shows in the output, as its entry is not chosen. The change only makes
	// the selector look up the profile again, and the first entry then gives 1.
	oTestCpnt(e, "V")->Publish(oCEntityValueUnion(9.f));
	EXPECT_EQ(output.Text(), "1") << "a change of any listened value resends the chosen one";
	// Back to a profile no entry holds, so the next change of V sends the default again.
	oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcLow);
	oTestCpnt(e, "V")->Publish(oCEntityValueUnion(8.f));
	EXPECT_EQ(output.Text(), "1 0.25");
}

TEST(LogicValueSelectors, StoredForms)
{
	{
		SCOPED_TRACE("a value selector of minor 0: its value type, no entries");
		oCEntityCpntValueSelectorSettings s;
		// The file stores no entries, so this one shows that loading clears what was there before.
		// A fresh object would be empty either way.
		s.m_avEntries.Add();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(TARN_TEST_DATA "/Logic/ValueSelector.minor0.ot"), false));
		EXPECT_EQ(s.m_eValueType, oCEntityValueUnion::Vec3);
		EXPECT_TRUE(s.m_avEntries.IsEmpty());
	}
	oSProfileScope const restore;
	// Declared outside the block because the round trips below save the object loaded inside it.
	oCEntityCpntPlatformProfileSelectorSettings* old = nullptr;
	{
		SCOPED_TRACE("a profile entry of minor 0 applies to every profile");
		std::string const text = oTestReadFile(TARN_TEST_DATA "/Logic/ProfileSelector.minor0.ot");
		// Created through its registered class, so it must be released with DestroyObject, as is
		// done after the round trips.
		oISerializable* object =
			oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCEntityCpntIntPlatformProfileSelectorSettings>::MetaClass());
		ASSERT_TRUE(oTestLoadObject(*object, text, false));
		// The cast holds because the int flavour derives from the profile selector settings, as
		// the registration rows state.
		old = static_cast<oCEntityCpntPlatformProfileSelectorSettings*>(object);
		EXPECT_EQ(old->GetValueType(), oCEntityValueUnion::Int);
		ASSERT_EQ(old->m_avEntries.GetLength(), 1u);
		EXPECT_EQ(old->m_avEntries[0].m_oProfiles.m_u16Mask, 0xFFFF);
		// A mask of 0xFFFF holds every one of these, so the single entry, index 0, is found each
		// time.
		for (unsigned profile : {0u, 2u, 3u})
		{
			oPlatform::SetCurrentPcProfile(oSPlatformProfile::EType(profile));
			EXPECT_EQ(old->GetReleventEntryIndex(), 0u);
		}
	}
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// Saved through a reference to the base class but loaded into the int flavour, so the
		// stored form must be the derived class's own. The int 3 read back below confirms the
		// value's type.
		std::string const saved = oTestSaveObject(*old, binary);
		oCEntityCpntIntPlatformProfileSelectorSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		EXPECT_EQ(back.m_avEntries[0].m_oValue.GetDefaultValue().GetInt(), 3);
		EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, saved.size() - 6), binary));
	}
	// The loop above was the last use of the object.
	oISerializable::DestroyObject(old);
	std::string text = oTestReadFile(TARN_TEST_DATA "/Logic/ValueSelector.minor0.ot");
	size_t const at = text.find("i|m_eValueType=3");
	// Stops before replace, which throws when given npos. The digit swapped below is the file's
	// Vec3, checked at the top of this test.
	ASSERT_NE(at, std::string::npos);
	text.replace(at, std::strlen("i|m_eValueType=3"), "i|m_eValueType=8");
	oCEntityCpntValueSelectorSettings bad;
	EXPECT_FALSE(oTestLoadObject(bad, text, false)) << "a value type outside the union's kinds fails the read";
}
