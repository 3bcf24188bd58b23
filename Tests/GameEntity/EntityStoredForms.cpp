// Stored forms read from hand-written files of every older version, then
// written and read back unchanged in both formats; damaged data fails
// cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <memory>

#include "EntityTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string oData(char const* name) { return oTestReadFile(std::string(TARN_TEST_DATA) + "/" + name); }
	// The objects held here come from oNew, so unique_ptr has to hand them back through oDelete
	// and not its default delete.
	struct oSEntityTestDelete
	{
		template <class T>
		void operator()(T* object) const
		{
			oDelete(object);
		}
	};

	std::string oStr(oCTString<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

	// Saved in one format, read into a fresh object, saved again: the same.
	template <class T>
	void oExpectRoundTrip(T& loaded, std::function<T*()> const& make)
	{
		// An ASSERT leaves only this helper: a failed text read skips the binary pass, while the
		// caller's loop over minors goes on.
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(binary ? "binary" : "text");
			std::string const first = oTestSaveObject(loaded, binary);
			std::unique_ptr<T, oSEntityTestDelete> back(make());
			ASSERT_TRUE(oTestLoadObject(*back, first, binary));
			// Comparing two saves needs no equality operator on T, and shows any stored field that
			// changes between the first save and the second.
			EXPECT_EQ(oTestSaveObject(*back, binary), first);
		}
	}

	// Gives "selected/manual", so "/" means both names are empty.
	std::string oPickerText(oCEntityCpntPicker const& p) { return oStr(p.GetSelectedName().GetName()) + "/" + oStr(p.GetManualName().GetName()); }
} // namespace

TEST(EntityStoredForms, ComponentSettingsOfEveryMinor)
{
	for (int minor = 0; minor <= 6; ++minor)
	{
		SCOPED_TRACE(minor);
		std::string const file = "CpntSettings.minor" + std::to_string(minor) + ".ot";
		// This class is used because its GetDefaultAutoDeactivate returns true while the fixtures
		// store false; with equal values the auto-deactivate check could not tell the default from
		// the stored flag.
		oCTestPulseCpntSettings s;
		ASSERT_TRUE(oTestLoadObject(s, oData(file.c_str()), false));
		EXPECT_EQ(oStr(s.GetCpntId().GetName()), "Lamp");
		EXPECT_FALSE(s.IsEnabled());
		EXPECT_TRUE(s.IsActivateOnStart());
		EXPECT_EQ(s.IsAutoDeactivate(), minor <= 5) << "up to minor 5 the class default (true here) replaces the stored flag";
		EXPECT_TRUE(s.IsSavable()) << "the dropped bools of minors 0 to 2 keep the fields after them in place";
		EXPECT_FALSE(s.IsEditorDisplayed());
		EXPECT_EQ(oStr(s.GetGroup()), minor >= 1 ? "Lights" : "") << "the group is stored from minor 1";
		EXPECT_EQ(s.GetPinColor().m_fR, minor >= 4 ? 0.5f : 0.f) << "the pin colour from minor 4, black before";
		EXPECT_EQ(oPickerText(s.m_oActivationTarget), "Door/Door");
		EXPECT_EQ(oPickerText(s.m_oDeactivationTarget), "/");
		EXPECT_EQ(oPickerText(s.m_oFollower), "(Manual Name)/Gate");
		// With "(Manual Name)" selected, the hash id has to follow the manual name: "Gate", not
		// the text of the selection.
		EXPECT_EQ(oStr(s.m_oFollower.GetHashId().GetName()), "Gate");
		oExpectRoundTrip<oCTestPulseCpntSettings>(s, [] { return oNew<oCTestPulseCpntSettings>(); });
	}
}

TEST(EntityStoredForms, ValueUnionOfEveryMinor)
{
	for (int minor = 0; minor <= 3; ++minor)
	{
		SCOPED_TRACE(minor);
		std::string const file = "ValueUnion.minor" + std::to_string(minor) + ".ot";
		oCEntityValueUnion u;
		ASSERT_TRUE(oTestLoadObject(u, oData(file.c_str()), false));
		EXPECT_EQ(u.GetType(), oCEntityValueUnion::Int);
		EXPECT_EQ(u.GetInt(), 42);
		EXPECT_EQ(u.GetFloat(), 1.5f) << "every slot is stored, not only the kind's";
		EXPECT_TRUE(u.GetBool());
		EXPECT_EQ(u.GetVec3().m_fZ, 3.f);
		EXPECT_EQ(u.GetColor().m_fA, 0.75f);
		EXPECT_EQ(oStr(u.GetString()), minor >= 1 ? "hello" : "") << "the string from minor 1";
		EXPECT_TRUE(u.GetTextureRef().IsEmpty());
		EXPECT_EQ(u.GetUnit(), minor >= 3 ? oEEntityValueUnionDataUnit::Angle : oEEntityValueUnionDataUnit::Default)
			<< "the unit from minor 3";
		oExpectRoundTrip<oCEntityValueUnion>(u, [] { return oNew<oCEntityValueUnion>(); });
	}
	// A texture reference is kept and travels with the union.
	oCEntityValueUnion texture;
	texture.SetValue(oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("Icons/Key.png")));
	oCEntityValueUnion back;
	// The union read into starts fresh, so the kind and the path checked below can only come from
	// the saved bytes.
	ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(texture, true), true));
	EXPECT_EQ(back.GetType(), oCEntityValueUnion::Texture);
	EXPECT_EQ(oStr(back.GetTextureRef().GetPath()), "Icons/Key.png");
}

// Kind and unit come from files: values outside their ranges fail the read.
TEST(EntityStoredForms, ValueUnionRefusesUnknownKindsAndUnits)
{
	std::string const good = oData("ValueUnion.minor3.ot");
	struct oSCase
	{
		char const* m_szFrom;
		char const* m_szTo;
		char const* m_szWhy;
	};
	// Each case changes one number of a file that otherwise loads, so a refusal can be put down to
	// that number. The minor 3 file is needed because older ones hold no unit.
	oSCase const cases[] = {
		{"i|m_eType=1", "i|m_eType=8", "kind past the last"},
		{"i|m_eType=1", "i|m_eType=-1", "negative kind"},
		{"i|m_eUnit=1", "i|m_eUnit=3", "unit past the last"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string bad = good;
		// The fixture must contain the searched text exactly: if find returned npos, replace would
		// throw std::out_of_range. The new text may be longer, as with -1 for 1.
		bad.replace(bad.find(c.m_szFrom), strlen(c.m_szFrom), c.m_szTo);
		oCEntityValueUnion u;
		EXPECT_FALSE(oTestLoadObject(u, bad, false));
	}
}

TEST(EntityStoredForms, ValuePickerOfMinorZeroKeepsItsOwnersDefault)
{
	oCTestCpntSettings owner;
	oCEntityCpntValuePicker picker;
	// Set before the load, because the checks below expect this green (kind Color, m_fG 1) to be
	// still there after a file of minor 0 has been read.
	picker.SetOwnerAndDefaultValue(owner, oCColor(0.f, 1.f, 0.f, 1.f));
	ASSERT_TRUE(oTestLoadObject(picker, oData("ValuePicker.minor0.ot"), false));
	EXPECT_EQ(oStr(picker.GetCpntName().GetName()), "Timer");
	EXPECT_EQ(picker.GetSignalId(), 265454170);
	EXPECT_EQ(picker.GetDefaultValue().GetType(), oCEntityValueUnion::Color);
	EXPECT_EQ(picker.GetDefaultValue().GetColor().m_fG, 1.f);
	// The picker read back is made without SetOwnerAndDefaultValue, unlike the one above.
	oExpectRoundTrip<oCEntityCpntValuePicker>(picker, [] { return oNew<oCEntityCpntValuePicker>(); });
}

TEST(EntityStoredForms, SpawnDataOfEveryMinor)
{
	for (int minor = 0; minor <= 4; ++minor)
	{
		SCOPED_TRACE(minor);
		std::string const file = "SpawnData.minor" + std::to_string(minor) + ".ot";
		oCEntitySpawnData d;
		// A scale that no fixture gives: if a file older than minor 4 left the field alone, x
		// would stay 5 and not become 1, and the check below would fail.
		d.m_v3Scale = oCVec3(5.f, 5.f, 5.f);
		ASSERT_TRUE(oTestLoadObject(d, oData(file.c_str()), false));
		EXPECT_EQ(d.m_v3Position.m_fY, 2.f);
		EXPECT_EQ(d.m_qOrientation.m_fW, minor >= 2 ? 0.8f : 1.f) << "identity before minor 2";
		EXPECT_EQ(d.m_v3Scale.m_fX, minor >= 4 ? 2.f : 1.f) << "scale 1, 1, 1 before minor 4";
		EXPECT_EQ(d.m_v3Scale.m_fZ, minor >= 4 ? 4.f : 1.f);
		oExpectRoundTrip<oCEntitySpawnData>(d, [] { return oNew<oCEntitySpawnData>(); });
	}
}

// A template with entries and a model; every cut of its file fails and
// leaves the template empty, never half built.
TEST(EntityStoredForms, TemplatesRoundTripAndRefuseDamage)
{
	oSTestTemplate t;
	// A follows B before B is added; the link is only a name, so the order of the entries does not
	// matter here. A becomes entry 0 and B entry 1.
	t.Add("A", true).m_oFollower.SetCpntName(oCTStrLiteral<char>("B"));
	t.Add("B").SetGroup(oCTStrLiteral<char>("Doors"));
	t.m_oSettings.AddEntityModel().GrabGoPtr().SetTargetName(oCTStrLiteral<char>("Model"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(t.m_oSettings, binary);
		oCEntitySettings back;
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		// ASSERT and not EXPECT, since the next line indexes entry 1 and must not run on a shorter
		// list. The model count below is guarded for the same reason.
		ASSERT_EQ(back.GetOwnEntityCpntSettings().GetLength(), 2u);
		EXPECT_EQ(oStr(back.GetOwnEntityCpntSettings()[1]->GetGroup()), "Doors");
		ASSERT_EQ(back.GetModels().GetLength(), 1u);
		EXPECT_EQ(oStr(back.GetModels()[0]->GrabGoPtr().GetTargetName()), "Model");
		EXPECT_EQ(oTestSaveObject(back, binary), data);
		oCTString<char> name;
		back.BuildShortName(name);
		// The short name is the model's target name, then the number of own entries: A and B give
		// "+2Cpnt".
		EXPECT_EQ(oStr(name), "Model+2Cpnt");
		// Binary data is cut at every length the loop reaches, text only at 0, 7, 14 and so on,
		// which means far fewer loads.
		size_t const step = binary ? 1 : 7;
		// The longest cut still lacks two bytes: for 100 bytes of data the last binary cut is 98.
		// Adding to cut, rather than subtracting from size(), keeps the unsigned comparison from
		// wrapping on empty data.
		for (size_t cut = 0; cut + 1 < data.size(); cut += step)
		{
			// A new template for each cut, so the two emptiness checks speak of this load alone
			// and not of what an earlier one left.
			oCEntitySettings damaged;
			EXPECT_FALSE(oTestLoadObject(damaged, data.substr(0, cut), binary)) << cut;
			EXPECT_TRUE(damaged.GetOwnEntityCpntSettings().IsEmpty()) << cut;
			EXPECT_TRUE(damaged.GetModels().IsEmpty()) << cut;
		}
	}
}
