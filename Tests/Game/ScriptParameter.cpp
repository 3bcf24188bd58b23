// Script parameters: registrations, the stored form typed by hand and read
// back byte for byte in both formats, the pointer kind resolving through its
// owning object, and the editor's "Set" gate.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/PlacedGoTestTypes.h"
#include "Game/Objects/oScriptParameter.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oSubject.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A file holding one parameter, of the class and body given.
	std::string oScriptParameterFile(char const* classLine, char const* body)
	{
		// The class line must define Class2, because the object is declared as C2 and the count is
		// 3. The body must end with a newline, since the closing brace follows it directly. The
		// text is also the expected output of a save, so any change in spacing or order breaks the
		// byte comparison.
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oIScriptParameter[67898052](1.0)<[1941868]\n") +
			   classLine + "*Objects=0\nObject=C2\n{\n" + body + "}\n";
	}
} // namespace

TEST(ScriptParameter, Registrations)
{
	// The ids are the same ones typed in the class lines of the stored-form test and in its file
	// header; a changed id has to change in both places.
	oSTestClassRegistration const rows[] = {
		{"oIScriptParameter", 67898052, "oISerializable", 1, 0, true},
		{"oCScriptParameterInt", 67898246, "oIScriptParameter", 1, 0, false},
		{"oCScriptParameterFloat", 67898263, "oIScriptParameter", 1, 0, false},
		{"oCScriptParameterString", 67899993, "oIScriptParameter", 1, 0, false},
		{"oCScriptParameterGoPtr", 67902416, "oIScriptParameter", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* base = oCTRegisterClass<oIScriptParameter>::MetaClass();
	EXPECT_EQ(oTestStr(base->GetLabel()), "Script parameter");
	EXPECT_NE(base->FindProperty(oIScriptParameter::c_uNamePropertyId, false), nullptr);
	EXPECT_NE(base->FindAttribute(oIScriptParameter::c_uOverrideAttributeId, false), nullptr);
}

// The fields by position, as a level file holds them; the same bytes are
// written back, and the binary form round-trips.
TEST(ScriptParameter, StoredForm)
{
	struct oSCase
	{
		char const* m_szClass;
		// One line per field, base class fields first: the name, the override flag, then the
		// value. The pointer's value takes two lines, whose names are written as "(null)".
		char const* m_szBody;
		char const* m_szName;
		bool m_bOverride;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{"*Class2=oCScriptParameterInt[67898246](1.0)<[67898052]\n", "s|m_sName=speed\nb|m_bOverride=1\ni|m_iValue=-3\n", "speed", true, "int"},
		{"*Class2=oCScriptParameterFloat[67898263](1.0)<[67898052]\n", "s|m_sName=rate\nb|m_bOverride=0\nf|m_fValue=2.75\n", "rate", false,
			"float"},
		{"*Class2=oCScriptParameterString[67899993](1.0)<[67898052]\n", "s|m_sName=title\nb|m_bOverride=1\ns|m_sValue=\n", "title", true,
			"an empty string stays empty"},
		{"*Class2=oCScriptParameterGoPtr[67902416](1.0)<[67898052]\n", "s|m_sName=door\nb|m_bOverride=1\ni|(null)=2\ns|(null)=scene:Door01\n", "door",
			true, "pointer"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::string const file = oScriptParameterFile(c.m_szClass, c.m_szBody);
		// Takes the class name out of the class line. "*Class2=" is 8 characters long; for the int
		// row the bracket is at 28, so 28 - 8 = 20 characters give "oCScriptParameterInt".
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(
			std::string(c.m_szClass).substr(8, std::string(c.m_szClass).find('[') - 8).c_str(), true);
		ASSERT_NE(meta, nullptr);
		oIScriptParameter* parameter = static_cast<oIScriptParameter*>(meta->CreateObject());
		ASSERT_TRUE(oTestLoadObject(*parameter, file, false));
		EXPECT_EQ(oTestStr(parameter->GetName()), c.m_szName);
		EXPECT_EQ(parameter->m_bOverride, c.m_bOverride);
		// Checks the whole file, header and class table included, and so covers the value, which
		// the two checks above do not look at.
		EXPECT_EQ(oTestSaveObject(*parameter, false), file);
		std::string const binary = oTestSaveObject(*parameter, true);
		oIScriptParameter* back = static_cast<oIScriptParameter*>(meta->CreateObject());
		ASSERT_TRUE(oTestLoadObject(*back, binary, true));
		// Saved as text after the binary read, so a field lost or changed by the binary form shows
		// up as a difference from the typed file.
		EXPECT_EQ(oTestSaveObject(*back, false), file);
		// Cut before its value: no read.
		oIScriptParameter* cut = static_cast<oIScriptParameter*>(meta->CreateObject());
		// For the int row only the name line stays between the braces. The brace is put back so
		// that the block is well formed and the missing fields alone make the read fail.
		EXPECT_FALSE(oTestLoadObject(*cut, file.substr(0, file.rfind("b|m_bOverride")) + "}\n", false));
		oISerializable::DestroyObject(parameter);
		oISerializable::DestroyObject(back);
		// An object whose load failed must still be destroyed like the others.
		oISerializable::DestroyObject(cut);
	}
	oCScriptParameterInt fresh;
	EXPECT_FALSE(fresh.m_bOverride) << "not set unless a file sets it";
}

// The pointer resolves as one held by the owning object would, and finds
// nothing without an owner.
TEST(ScriptParameter, PointerResolvesThroughItsOwner)
{
	oCGameScene scene;
	oCGameLevel& town = scene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Game", "Levels/Town.level.ot")).GrabLevel();
	oCTestPosRotGo* door = oNew<oCTestPosRotGo>();
	door->SetGoName("Door01");
	town.AddGameObject(*door);
	oCTestPosRotGo* holder = oNew<oCTestPosRotGo>();
	holder->SetGoName("Holder");
	town.AddGameObject(*holder);
	scene.AddLevel(town, true);
	{
		// The inner block ends the parameter before the level is removed, so it never outlives the
		// holder and door it refers to.
		oCScriptParameterGoPtr parameter;
		parameter.m_pValue.SetTargetName(oCTStrLiteral<char>("level:Door01"));
		EXPECT_EQ(parameter.m_pValue.TestResolve(), nullptr) << "no owner yet";
		// The holder is in the same level as the door, which is what lets the "level:" prefix find
		// it.
		parameter.SetOwnerGo(holder);
		EXPECT_EQ(parameter.m_pValue.TestResolve(), door);
		// The same target given in two parts: the name comes first and the prefix second, the
		// reverse of their order in "level:Door01".
		EXPECT_EQ(parameter.ResolveGo(oCTStrLiteral<char>("Door01"), oCTStrLiteral<char>("level")), door);
		// The owner is still set here, so the null result comes from the empty name alone.
		parameter.m_pValue.SetTargetName(oCTStr<char>());
		EXPECT_EQ(parameter.m_pValue.TestResolve(), nullptr) << "an empty name passes no object";
	}
	scene.RemoveLevel(town);
}

// The value is editable only while "Set" is ticked, asked on the parameter
// or on its value's subject.
TEST(ScriptParameter, EditionFollowsTheSetFlag)
{
	for (bool set : {false, true})
	{
		oCScriptParameterFloat parameter;
		parameter.m_bOverride = set;
		oCRecSubject subject;
		// The subject for the parameter as a whole: it points at the object, with no attribute and
		// the whole-field index.
		subject.Set(&parameter, *oCTRegisterClass<oCScriptParameterFloat>::MetaClass(), nullptr, 0, nullptr, oCRecSubject::c_uWholeField);
		EXPECT_EQ(oIScriptParameter::UiEditionEnabled(subject), set);
		oCRecSubject value;
		value.Set(&parameter.m_fValue, *oSTMetaTypeOf<float>::Get(), nullptr, 0,
			oCTRegisterClass<oCScriptParameterFloat>::MetaClass()->FindAttribute(oCScriptParameterFloat::c_uValueAttributeId, false), 0);
		// The value's subject points at a bare float, which carries no flag. Linking it under the
		// parameter's subject gives the question below a way to m_bOverride.
		subject.BuildFieldChild(value);
		EXPECT_EQ(oIScriptParameter::UiEditionEnabled(value), set);
		// Unlinked by hand because value is declared later and so destroyed first; the parent must
		// not be left with a child that is gone.
		subject.RemoveChild(value);
	}
}
