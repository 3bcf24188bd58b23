// Stored forms of the event classes: registrations, every class round-trips
// in text and binary, the older versions read from hand-typed files, and
// broken files refused whole.

#include "FModEventsFixture.h"

#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

using namespace oFModTest;

namespace
{
	// A category and a setup as the mix objects hold them: inside a saved object.
	class oCFModMixTestHolder : public oISerializable
	{
		// The category and the setup are registered without a base class, as the nullptr rows in
		// Registrations show. The load and save helpers work on oISerializable objects, so this
		// holder gives the two a serializable object to travel in.
		oREFLECTED_VIRTUAL_CLASS(oCFModMixTestHolder, oISerializable, 0x7C0B0A51)
	public:
		bool Serialize(oISerializer& s) override
		{
			// The base part comes first, then the category under a field name, then the setup. The
			// && chain stops at the first part that fails, so a failed read is reported at once
			// and later members are not read from a wrong position. Reading and writing share this
			// one order.
			return oISerializable::Serialize(s) && m_oCategory.Serialize(s, "m_oCategory") && m_oSetup.Serialize(s);
		}
		oCFModEventCategory m_oCategory;
		oCFModEventCategorySetup m_oSetup;
	};

	std::string const c_sHeader = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n";

	// A text file of one event reference of the given class chain; body holds
	// the fields after the serializable part.
	std::string EventFile(std::string const& classes, unsigned mainClass, std::string const& body)
	{
		// mainClass is an index into the class table given in classes, not a class id: 2 gives
		// "Object=C2", the entry *Class2. The closing brace is appended directly, so body must end
		// with a newline.
		return c_sHeader + classes + "*Objects=0\nObject=C" + std::to_string(mainClass) + "\n{\n" + body + "}\n";
	}

	// Each entry holds a class name, its id in square brackets, its major and minor version, and
	// the id of its base. Ids and versions match the rows in Registrations. The event itself is
	// *Class2, so files built on this table pass 2 as the main class.
	std::string const c_sCodeDrivenClasses =
		"*Classes=3\n*Class0=oISerializable[1941868](1.0)\n*Class1=oCFModEvent[8810](1.0)<[1941868]\n*Class2=oCFModCodeDrivenEvent[8857](1.0)<[8810]\n";

	// Only the event's own minor version varies; the base and parameter classes stay at 1.0. With
	// minor 1 the third entry reads oCFModDataDrivenEvent[8860](1.1).
	std::string DataDrivenClasses(unsigned minor)
	{
		return "*Classes=4\n*Class0=oISerializable[1941868](1.0)\n*Class1=oCFModEvent[8810](1.0)<[1941868]\n*Class2=oCFModDataDrivenEvent[8860](1." +
			   std::to_string(minor) + ")<[8810]\n*Class3=oCFModDataDrivenEventParameter[8870](1.0)<[1941868]\n";
	}

	// The reference's fields at version 4 (the id 1, 2, 3, 4, no overrides).
	std::string const c_sReferenceV4 = "u|Version=4\ns|(null)=Sounds\ns|(null)=Car.bankset\ns|EventName=Car/Door\n"
									   "u|m_u32Val1=1\nu|m_u32Val2=2\nu|m_u32Val3=3\nu|m_u32Val4=4\n"
									   "b|m_bLegacy=1\nb|m_bOverridePitch=0\nb|m_bOverrideRadius=0\n"
									   "f|(null)=-1\nf|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\n";
	// The element type C3 is again a table index, so this text fits only after DataDrivenClasses,
	// where *Class3 is the parameter class. The table in c_sCodeDrivenClasses ends at *Class2.
	std::string const c_sOneParameter = "u|Vector.Length=1\nVector[0]=C3\n{\nu|Version=0\ns|m_sName=speed\nf|m_fValue=0.5\n}\n";
}

void oCFModMixTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFModMixTestHolder)

TEST(FModEventSerialization, Registrations)
{
	// Columns two to five are the class id, the base class name (nullptr for none), and the major
	// and minor version. Stored files carry these same numbers, so changing one here means that
	// files already written no longer match. The 1, 2 of the data driven event is the (1.2) that
	// the minor 2 case types by hand.
	oSTestClassRegistration const rows[] = {
		{"oCFModEvent", 8810, "oISerializable", 1, 0, false},
		{"oCFModDataDrivenEvent", 8860, "oCFModEvent", 1, 2, false},
		{"oCFModDataDrivenEventParameter", 8870, "oISerializable", 1, 0, false},
		{"oCFModCodeDrivenEvent", 8857, "oCFModEvent", 1, 0, false},
		{"oCFModCodeDrivenEventParameter", 8856, "oISerializable", 1, 0, false},
		{"oCFModCue", 8910, "oISerializable", 1, 0, false},
		{"oCFModEventCategory", 8960, nullptr, 1, 0, false},
		{"oCFModEventCategorySetup", 8951, nullptr, 1, 0, false},
		{"oCFModEventReverbPreset", 8030, "oISerializable", 1, 0, false},
		{"oCFModEventGroupsList", 8884, "oISerializable", 1, 0, false},
		{"oCFModEventGroupsListGroup", 8887, "oISerializable", 1, 0, false},
		{"oCFModEventProject", 8820, "oIResource", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* data = oCTRegisterClass<oCFModDataDrivenEvent>::MetaClass();
	EXPECT_TRUE(data->GetLabel() == oCTStrLiteral<char>("FMod data driven event"));
	EXPECT_TRUE(oCTRegisterClass<oCFModEventProject>::MetaClass()->GetLabel() == oCTStrLiteral<char>("FMod Studio Bank set"));
	oCTString<char> const* extensions = oIResource::TryGetResourceFileExtensions(*oCTRegisterClass<oCFModEventProject>::MetaClass());
	// An assertion rather than an expectation, because the next line dereferences the pointer.
	ASSERT_NE(extensions, nullptr);
	EXPECT_TRUE(*extensions == oCTStrLiteral<char>("*.bankset"));
}

TEST(FModEventSerialization, EveryClassRoundTripsInBothFormats)
{
	// Both formats run the same blocks. The numbers used, such as 0.25, 0.5 and -2, are exact in
	// binary floating point, so the checks can compare for equality after the text form too.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		{
			oCFModDataDrivenEvent event;
			event.SetProject(oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Car.bankset")));
			event.SetEventId(oCUniqueId(0xA, 0xB, 0xC, 0xD));
			event.SetLegacy(true);
			event._SetOverridePitch(true, oCFloatInterval(0.5f, 1.5f));
			event._SetOverrideRadius(true, oCFloatInterval(3.0f, 30.0f));
			event.m_fVolume = 0.25f;
			event.m_vParameters.Add() = oCFModDataDrivenEventParameter(oCTStrLiteral<char>("speed"), 0.5f);
			// Two parameters with different names and values show that the order survives as well
			// as the count: index 1 must come back as rpm with -2.
			event.m_vParameters.Add() = oCFModDataDrivenEventParameter(oCTStrLiteral<char>("rpm"), -2.0f);
			oCFModDataDrivenEvent back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(event, binary), binary));
			EXPECT_TRUE(back.GetProject() == event.GetProject());
			EXPECT_TRUE(back.GetEventId() == event.GetEventId());
			EXPECT_TRUE(back.IsLegacy());
			EXPECT_TRUE(back.GetOverridePitch() && back.GetPitch() == oCFloatInterval(0.5f, 1.5f));
			EXPECT_TRUE(back.GetOverrideRadius() && back.GetRadius() == oCFloatInterval(3.0f, 30.0f));
			EXPECT_EQ(back.m_fVolume, 0.25f);
			ASSERT_EQ(back.m_vParameters.GetLength(), 2u);
			EXPECT_TRUE(back.m_vParameters[1].m_sName == oCTStrLiteral<char>("rpm"));
			EXPECT_EQ(back.m_vParameters[1].m_fValue, -2.0f);
		}
		{
			oCFModCodeDrivenEvent event;
			event.SetEventId(oCUniqueId(1, 0, 0, 9));
			event._SetOverrideRadius(true, oCFloatInterval(1.0f, 2.0f));
			oCFModCodeDrivenEvent back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(event, binary), binary));
			EXPECT_TRUE(back.GetEventId() == event.GetEventId());
			// No project was set, so the reference must come back empty even though the id is
			// filled in.
			EXPECT_TRUE(back.GetProject().IsEmpty());
			EXPECT_TRUE(back.GetRadius() == oCFloatInterval(1.0f, 2.0f));
		}
		{
			oCFModCodeDrivenEventParameter parameter;
			parameter.m_sName = "gear";
			// The range is set before saving so that finding a default one after loading shows it
			// was left out of the stored form.
			parameter.m_oRange = oCFloatInterval(0.0f, 5.0f);
			oCFModCodeDrivenEventParameter back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(parameter, binary), binary));
			EXPECT_TRUE(back.m_sName == oCTStrLiteral<char>("gear"));
			EXPECT_TRUE(back.m_oRange == oCFloatInterval()) << "the range is not stored";
		}
		{
			// Nothing is set on the cue, so this checks only that saving and loading succeed.
			oCFModCue cue, back;
			EXPECT_TRUE(oTestLoadObject(back, oTestSaveObject(cue, binary), binary));
		}
		{
			oCFModEventReverbPreset preset, back;
			preset.m_sName = "Cave";
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(preset, binary), binary));
			EXPECT_TRUE(back.m_sName == oCTStrLiteral<char>("Cave"));
		}
		{
			oCFModMixTestHolder mix;
			mix.m_oCategory.SetName(oCTStrLiteral<char>("music"));
			mix.m_oSetup.m_bStopAllEvents = true;
			mix.m_oSetup.m_bApplyMute = true;
			// The apply flag is on while the value is off, so a mix-up of the two fields would
			// show. Pause is set the same way.
			mix.m_oSetup.m_bMute = false;
			mix.m_oSetup.m_bApplyPause = true;
			mix.m_oSetup.m_bPause = false;
			mix.m_oSetup.m_bApplyPitch = true;
			mix.m_oSetup.m_fPitch = -2.0f;
			// The volume is switched off but still given a value. The setup stores both
			// regardless, so 0.5 must come back with m_bApplyVolume false.
			mix.m_oSetup.m_bApplyVolume = false;
			mix.m_oSetup.m_fVolume = 0.5f;
			oCFModMixTestHolder back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(mix, binary), binary));
			EXPECT_TRUE(back.m_oCategory.GetName() == oCTStrLiteral<char>("music"));
			oCFModEventCategorySetup const& s = back.m_oSetup;
			EXPECT_TRUE(s.m_bStopAllEvents && s.m_bApplyMute && !s.m_bMute && s.m_bApplyPause && !s.m_bPause && s.m_bApplyPitch && !s.m_bApplyVolume);
			EXPECT_EQ(s.m_fPitch, -2.0f);
			EXPECT_EQ(s.m_fVolume, 0.5f);
		}
		{
			oCFModEventGroupsList list;
			list.m_oProject = oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Game.bankset"));
			list.m_vGroups.Add().m_sName = "Forest";
			list.m_vGroups.Add().m_sName = "";
			oCFModEventGroupsList back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(list, binary), binary));
			EXPECT_TRUE(back.m_oProject == list.m_oProject);
			ASSERT_EQ(back.m_vGroups.GetLength(), 2u);
			EXPECT_TRUE(back.m_vGroups[0].m_sName == oCTStrLiteral<char>("Forest"));
			EXPECT_EQ(back.m_vGroups[0].m_pList, &back) << "read groups point back to their list";
			EXPECT_EQ(back.m_vGroups[1].m_pList, &back);
			// Each group holds a raw pointer to its list. A plain memberwise copy would leave the
			// new groups pointing at back, and dangling once back is gone, so copying has to set
			// the pointers anew.
			oCFModEventGroupsList copy(back);
			EXPECT_EQ(copy.m_vGroups[0].m_pList, &copy) << "copied groups point to the copy";
			EXPECT_TRUE(copy.m_vGroups[0].m_sName == oCTStrLiteral<char>("Forest"));
		}
	}
}

TEST(FModEventSerialization, OlderReferencesFromTypedFiles)
{
	struct oSCase
	{
		char const* m_pWhy;
		std::string m_sBody;
		bool m_bHasId;
		bool m_bLegacy;
		bool m_bOverridePitch;
		oCFloatInterval m_oPitch;
	};
	// The fields that versions 0 to 3 start with. Version 4 keeps them too, but c_sReferenceV4
	// spells them out itself.
	std::string const ref = "s|(null)=Sounds\ns|(null)=Car.bankset\ns|EventName=Car/Door\n";
	// Versions 1 to 3 each append to the one before: the legacy flag, then two override flags with
	// the pitch and radius intervals, then three more floats. Version 4 instead inserts the four
	// id values between the event name and the legacy flag. Where a file has no pitch, the
	// expected interval is -1 to 1.
	std::vector<oSCase> const cases = {
		{"version 0: the bank set and the name", "u|Version=0\n" + ref, false, false, false, oCFloatInterval(-1.0f, 1.0f)},
		{"version 1: the legacy flag", "u|Version=1\n" + ref + "b|m_bLegacy=1\n", false, true, false, oCFloatInterval(-1.0f, 1.0f)},
		{"version 2: the overrides", "u|Version=2\n" + ref + "b|m_bLegacy=0\nb|(null)=1\nb|(null)=0\nf|(null)=0.5\nf|(null)=2\nf|(null)=0\nf|(null)=0\n", false, false,
			true, oCFloatInterval(0.5f, 2.0f)},
		{"version 3: a vector after them", "u|Version=3\n" + ref + "b|m_bLegacy=0\nb|(null)=1\nb|(null)=0\nf|(null)=0.5\nf|(null)=2\nf|(null)=0\nf|(null)=0\nf|(null)=9\nf|(null)=9\nf|(null)=9\n",
			false, false, true, oCFloatInterval(0.5f, 2.0f)},
		{"version 4: the id", c_sReferenceV4, true, true, false, oCFloatInterval(-1.0f, 1.0f)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		oCFModCodeDrivenEvent event;
		ASSERT_TRUE(oTestLoadObject(event, EventFile(c_sCodeDrivenClasses, 2, c.m_sBody), false));
		// Emptiness follows the id alone. References of versions 0 to 3 name a bank set and an
		// event, yet count as empty because they have no id.
		EXPECT_EQ(event.IsEmpty(), !c.m_bHasId);
		EXPECT_TRUE(event.GetProject().GetPath() == oCTStrLiteral<char>("Car.bankset"));
		EXPECT_EQ(event.IsLegacy(), c.m_bLegacy);
		EXPECT_EQ(event.GetOverridePitch(), c.m_bOverridePitch);
		EXPECT_TRUE(event.GetPitch() == c.m_oPitch);
		EXPECT_TRUE(event.GetEventName() == oCTStrLiteral<char>("Car/Door"));
	}
}

TEST(FModEventSerialization, DataDrivenMinorsRestoreTheLegacyOverrides)
{
	struct oSCase
	{
		char const* m_pWhy;
		unsigned m_uMinor;
		std::string m_sAfterBase;
		bool m_bPitch, m_bRadius;
		oCFloatInterval m_oPitch, m_oRadius;
	};
	// The base block has both overrides off and a pitch of -1 to 1, so an override seen after
	// loading can come only from the legacy fields. In minor 0, the values 0.75, 1.25 and 1 after
	// the volume become a pitch of 0.75 to 1.25 with its override on. Minor 1 adds 4, 40 and 1
	// after the parameters, which do the same for the radius.
	std::vector<oSCase> const cases = {
		{"minor 0: the pitch after the volume", 0, "f|m_fVolume=0.5\nf|(null)=0.75\nf|(null)=1.25\nb|(null)=1\n" + c_sOneParameter, true, false,
			oCFloatInterval(0.75f, 1.25f), oCFloatInterval(0.0f, 0.0f)},
		{"minor 1: the pitch, and the radius after the parameters", 1,
			"f|m_fVolume=0.5\nf|(null)=0.75\nf|(null)=1.25\nb|(null)=1\n" + c_sOneParameter + "f|(null)=4\nf|(null)=40\nb|(null)=1\n", true, true,
			oCFloatInterval(0.75f, 1.25f), oCFloatInterval(4.0f, 40.0f)},
		{"minor 2: no legacy fields", 2, "f|m_fVolume=0.5\n" + c_sOneParameter, false, false, oCFloatInterval(-1.0f, 1.0f), oCFloatInterval(0.0f, 0.0f)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		oCFModDataDrivenEvent event;
		// Two versions act here: the minor in the class table selects the layout of the event's
		// own fields, while the Version=4 line inside the body belongs to the base reference.
		ASSERT_TRUE(oTestLoadObject(event, EventFile(DataDrivenClasses(c.m_uMinor), 2, c_sReferenceV4 + c.m_sAfterBase), false));
		EXPECT_EQ(event.m_fVolume, 0.5f);
		ASSERT_EQ(event.m_vParameters.GetLength(), 1u);
		EXPECT_TRUE(event.m_vParameters[0].m_sName == oCTStrLiteral<char>("speed"));
		EXPECT_EQ(event.m_vParameters[0].m_fValue, 0.5f);
		EXPECT_EQ(event.GetOverridePitch(), c.m_bPitch);
		EXPECT_EQ(event.GetOverrideRadius(), c.m_bRadius);
		EXPECT_TRUE(event.GetPitch() == c.m_oPitch);
		EXPECT_TRUE(event.GetRadius() == c.m_oRadius);
	}
}

TEST(FModEventSerialization, BrokenFilesAreRefused)
{
	struct oSCase
	{
		char const* m_pWhy;
		std::string m_sFile;
	};
	// Each file differs from a readable one in a single respect. The first drops the 12 characters
	// of "u|Version=4" and its newline with substr(12) and puts version 5 in front, so the fields
	// after it are the known ones. If that first line changes length, the offset must change with
	// it.
	std::vector<oSCase> const cases = {
		{"a version this program does not know", EventFile(c_sCodeDrivenClasses, 2, "u|Version=5\n" + c_sReferenceV4.substr(12))},
		{"truncated in the id", EventFile(c_sCodeDrivenClasses, 2, "u|Version=4\ns|(null)=Sounds\ns|(null)=Car.bankset\ns|EventName=\nu|m_u32Val1=1\n")},
		{"a volume that is not a number", EventFile(DataDrivenClasses(2), 2, c_sReferenceV4 + "f|m_fVolume=nan\n" + c_sOneParameter)},
		{"a parameter of an unknown version",
			EventFile(DataDrivenClasses(2), 2, c_sReferenceV4 + "f|m_fVolume=1\nu|Vector.Length=1\nVector[0]=C3\n{\nu|Version=1\ns|m_sName=x\nf|m_fValue=0\n}\n")},
		{"minor 1 truncated before its radius", EventFile(DataDrivenClasses(1), 2, c_sReferenceV4 + "f|m_fVolume=1\nf|(null)=1\nf|(null)=1\nb|(null)=0\n" + c_sOneParameter)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		oCFModDataDrivenEvent data;
		oCFModCodeDrivenEvent code;
		// The class is taken from the file's own class table: only the data driven table contains
		// this name.
		bool const isData = c.m_sFile.find("oCFModDataDrivenEvent") != std::string::npos;
		// The error output of a refused load is expected, so it is captured and dropped.
		// Googletest allows one stderr capture at a time, so each pass must end it with
		// GetCapturedStderr before the next begins.
		testing::internal::CaptureStderr();
		// The cast gives both branches a common type; the two event classes are siblings, and the
		// conditional operator would not find their shared base by itself.
		EXPECT_FALSE(oTestLoadObject(isData ? static_cast<oISerializable&>(data) : code, c.m_sFile, false));
		testing::internal::GetCapturedStderr();
		// Most of these files carry the full id 1, 2, 3, 4 ahead of the broken part, so an id kept
		// from a failed load would make the event non-empty. The object that was not loaded is
		// empty anyway.
		EXPECT_TRUE(data.IsEmpty() && code.IsEmpty()) << "nothing half-read is kept";
	}
	// A group list of a newer version.
	oCFModEventGroupsList list;
	// The list is *Class1 in this table, hence Object=C1. The class version stays at the
	// registered 1.0; the number that is too new is the Version field inside the body.
	std::string const groups = c_sHeader +
							   "*Classes=2\n*Class0=oISerializable[1941868](1.0)\n*Class1=oCFModEventGroupsList[8884](1.0)<[1941868]\n*Objects=0\nObject=C1\n{\n"
							   "u|Version=2\ns|(null)=\ns|(null)=\nu|Vector.Length=0\n}\n";
	EXPECT_FALSE(oTestLoadObject(list, groups, false));
}
