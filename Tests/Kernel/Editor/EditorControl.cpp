/*
 * Drives the global oCUiEditorControl, first with no behaviour attached and then with one that
 * records. A request made on the control ends up in the attached behaviour, which logs it in
 * m_aCalls or keeps preference text in m_aPrefs, and the tests compare those. The control is a
 * singleton shared by the whole test process, so the fixture attaches its behaviour before a test
 * and detaches it afterwards. The dormant tests depend on that detachment, since they expect the
 * answers given when nothing is attached.
 */
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Editor/oEditorControl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Stand-ins for the editor-side types, which the control only passes on.
class oCGameObject
{
};
class oISerializable
{
public:
	// Read by CEditorTestBehaviour::IsObjectValidAndSelectable, so a test decides per object
	// whether the control lets a selection through.
	bool m_bSelectable = true;
};

// Records what reaches the editor side.
class CEditorTestBehaviour : public oIEditorControlBehaviour
{
public:
	// Calls in the order they arrive. Overrides with an empty body leave no trace here.
	std::vector<std::string> m_aCalls;
	std::map<std::string, std::string> m_aPrefs;
	bool m_bRefreshSeenInProgress = false;

	void SetSubjectDirty(oCSubject const&) override { m_aCalls.push_back("SetSubjectDirty"); }
	void PopupMenu(oCUIMenu&) override { m_aCalls.push_back("PopupMenu"); }
	void PopupSubClassMenu(oIMetaClass const&, oCEditorClassChosenCall const&) override {}
	void RefreshPropGrid(bool relatives) override
	{
		// Sampled during the call, so the test can prove that the control raises the flag before
		// it calls the behaviour and not after.
		m_bRefreshSeenInProgress = m_bRefreshInProgress;
		m_aCalls.push_back(relatives ? "RefreshPropGrid(true)" : "RefreshPropGrid(false)");
	}
	void RefreshSceneTreeView() override { m_aCalls.push_back("RefreshSceneTreeView"); }
	void UpdateSceneTreeViewAllVisibilityIcons() override {}
	void RefreshManipulator() override { m_aCalls.push_back("RefreshManipulator"); }
	void SetCustomDirty(oCTStr<char> const&, bool) override {}
	void PopupResourceSelector(oIMetaClass const*, oCEditorResourceChosenCall const&) override {}
	void SelectObject(oISerializable&) override { m_aCalls.push_back("SelectObject"); }
	void SelectObjects(oCTVector<oISerializable*> const& objects) override
	{
		m_aCalls.push_back("SelectObjects " + std::to_string(objects.GetLength()));
	}
	bool IsObjectSelected(oISerializable const&) override { return true; }
	// Null is tested first, so a null pointer counts as not selectable instead of being
	// dereferenced.
	bool IsObjectValidAndSelectable(oISerializable const* object) override { return object && object->m_bSelectable; }
	void CenterOnObjects(bool, oCTVector<oCSubject> const&) override {}
	void SetPrefValue(oCTStr<char> const& name, oCTStr<char> const& value) override
	{
		// Built from pointer and length, so the text needs no terminator. Setting a name again
		// replaces its value, which TypedPreferences relies on when it reuses "Number".
		m_aPrefs[std::string(name.GetPtr(), name.GetLength())] = std::string(value.GetPtr(), value.GetLength());
	}
	// An unknown name returns false and leaves value untouched.
	bool GetPrefValue(oCTStr<char> const& name, oCTString<char>& value) override
	{
		auto it = m_aPrefs.find(std::string(name.GetPtr(), name.GetLength()));
		if (it == m_aPrefs.end())
			return false;
		value = it->second.c_str();
		return true;
	}
	void ResetObjectToInitPos() override {}
	void SetExternalEditableSubjects(oCTVector<oCSubject> const&, oCEditorSubjectsChangedCall const&) override {}
	void ClearExternalEditableSubjects() override {}
	void ClearSelection() override { m_aCalls.push_back("ClearSelection"); }
	void Focus3dWindow() override {}
	void SetPickSelectionActive(bool) override {}
	bool ValidateRenameGo(oCGameObject&, oCTStr<char> const& name) override { return !name.IsEmpty(); }
	// Refuses, while the control without a behaviour agrees. The opposite answers let
	// RequestsAreForwarded tell a forwarded call from the default.
	bool ValidateDeleteGo(oCGameObject&) override { return false; }
	void PausePlayTestInEditor() override {}
	void SetEntitySubjectListDirty() override {}
};

// Attaches a behaviour to the global control for one test.
class EditorControl : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_NE(oCUiEditorControl::Get(), nullptr);
		m_rControl.SetBehaviour(&m_oBehaviour);
	}
	// The behaviour is a member of the fixture and dies with it, so the control must let go of the
	// pointer here or the next test would call into a dead object.
	void TearDown() override { m_rControl.SetBehaviour(nullptr); }

	oCUiEditorControl& m_rControl = *oCUiEditorControl::Get();
	CEditorTestBehaviour m_oBehaviour;
};

TEST(EditorControlDormant, NeutralAnswersWithoutAnEditor)
{
	oCUiEditorControl& control = *oCUiEditorControl::Get();
	ASSERT_FALSE(control.HasBehaviour());
	oCGameObject go;
	oISerializable object;
	// With no editor to object, the two validations say yes, while the questions about selection
	// and refresh say no.
	EXPECT_TRUE(control.ValidateDeleteGo(go));
	EXPECT_TRUE(control.ValidateRenameGo(go, "x"));
	EXPECT_FALSE(control.IsObjectSelected(object));
	EXPECT_FALSE(control.IsObjectValidAndSelectable(&object));
	EXPECT_FALSE(control._RefreshPropGridInProgress());
	EXPECT_TRUE(control.GetCopiedGos().IsEmpty());
	// Nobody receives these requests; they only have to return without needing a behaviour.
	control.RefreshPropGrid(true);
	control.SelectObject(object);
	control.ClearSelection();

	oCColor colour(0.1f, 0.2f, 0.3f, 0.4f);
	EXPECT_FALSE(control.GetPrefValue("Colour", colour));
	// A failed read keeps the caller's value, so a variable can be loaded with its default before
	// the call.
	EXPECT_EQ(colour, oCColor(0.1f, 0.2f, 0.3f, 0.4f));
	oCTString<char> text("kept");
	EXPECT_FALSE(control.GetPrefValue("Text", text));
	bool b = true;
	EXPECT_FALSE(control.GetPrefValue("Flag", b));
	EXPECT_TRUE(b);
}

TEST(EditorControlDormant, LatestInstanceIsTheSingleton)
{
	// Constructing a control takes over the singleton slot, so the global pointer has to be saved
	// before the local one exists.
	oCUiEditorControl* global = oCUiEditorControl::Get();
	{
		oCUiEditorControl local;
		EXPECT_EQ(oCUiEditorControl::Get(), &local);
		// Put the global one back before the local one goes, so its
		// destructor leaves the slot alone.
		*oCUiEditorControl::_GrabPointer() = global;
	}
	EXPECT_EQ(oCUiEditorControl::Get(), global);
}

TEST_F(EditorControl, RequestsAreForwarded)
{
	m_rControl.RefreshPropGrid(false);
	EXPECT_TRUE(m_oBehaviour.m_bRefreshSeenInProgress);
	// The flag outlives the call: it stays up until _RefreshPropGridDone() lowers it, so whoever
	// finishes the refresh must call that.
	EXPECT_TRUE(m_rControl._RefreshPropGridInProgress());
	m_rControl._RefreshPropGridDone();
	EXPECT_FALSE(m_rControl._RefreshPropGridInProgress());
	// This has no hook of its own in the behaviour; it arrives as RefreshPropGrid(true), the
	// second entry in the expected list.
	m_rControl.RefreshPropGridRelatives();
	m_rControl.RefreshSceneTreeView();
	m_rControl.RefreshManipulator();
	m_rControl.ClearSelection();
	EXPECT_EQ(m_oBehaviour.m_aCalls, (std::vector<std::string>{"RefreshPropGrid(false)", "RefreshPropGrid(true)",
										 "RefreshSceneTreeView", "RefreshManipulator", "ClearSelection"}));

	oCGameObject go;
	EXPECT_FALSE(m_rControl.ValidateDeleteGo(go));
	EXPECT_FALSE(m_rControl.ValidateRenameGo(go, ""));
	EXPECT_TRUE(m_rControl.ValidateRenameGo(go, "Crate"));
	// The list belongs to the behaviour, and the control's getter reads through to it, so an entry
	// added here is visible at once.
	m_oBehaviour.m_apCopiedGos.AddCopy(&go);
	ASSERT_EQ(m_rControl.GetCopiedGos().GetLength(), 1u);
	EXPECT_EQ(m_rControl.GetCopiedGos()[0], &go);
}

TEST_F(EditorControl, SelectionNeedsSelectableObjects)
{
	oISerializable a, b;
	b.m_bSelectable = false;
	m_rControl.SelectObject(a);
	m_rControl.SelectObject(b);
	oCTVector<oISerializable*> apAll;
	apAll.AddCopy(&a);
	apAll.AddCopy(&b);
	// One unselectable object drops the whole request; it is not trimmed to the rest. With a and b
	// nothing is logged, and once RemoveLast takes b away the same call gives "SelectObjects 1".
	m_rControl.SelectObjects(apAll);
	apAll.RemoveLast();
	m_rControl.SelectObjects(apAll);
	EXPECT_EQ(m_oBehaviour.m_aCalls, (std::vector<std::string>{"SelectObject", "SelectObjects 1"}));
}

TEST_F(EditorControl, TypedPreferences)
{
	struct SBoolCase
	{
		char const* text;
		bool value;
	};
	// "true" and non-zero numbers such as "12" read as true. Other text, even "yes" or an empty
	// string, reads as false, yet the read itself succeeds because the name exists.
	SBoolCase const aBools[] = {{"true", true}, {"false", false}, {"", false}, {"0", false}, {"12", true}, {"yes", false}};
	for (SBoolCase const& c : aBools)
	{
		m_rControl.SetPrefValue("Flag", c.text);
		// Starts as the opposite of the expected value, so a read that wrote nothing would fail.
		bool b = !c.value;
		EXPECT_TRUE(m_rControl.GetPrefValue("Flag", b)) << c.text;
		EXPECT_EQ(b, c.value) << c.text;
	}

	// The store holds plain text. The type of the output variable picks the conversion, so one
	// name can serve as int, unsigned and float in turn.
	m_rControl.SetPrefValue("Number", "-42");
	int i = 0;
	EXPECT_TRUE(m_rControl.GetPrefValue("Number", i));
	EXPECT_EQ(i, -42);
	m_rControl.SetPrefValue("Number", "7");
	unsigned u = 0;
	EXPECT_TRUE(m_rControl.GetPrefValue("Number", u));
	EXPECT_EQ(u, 7u);
	m_rControl.SetPrefValue("Number", "2.5");
	float f = 0.f;
	EXPECT_TRUE(m_rControl.GetPrefValue("Number", f));
	EXPECT_EQ(f, 2.5f);
	EXPECT_FALSE(m_rControl.GetPrefValue("Missing", f));

	struct SColourCase
	{
		char const* text;
		bool ok;
		oCColor colour;
	};
	oCColor const kept(0.1f, 0.2f, 0.3f, 0.4f);
	// Three numbers are enough and leave alpha at 1; a fourth sets it. Brackets and bars separate
	// like blanks, so "[1|0|0|0.5]" gives four numbers. With two numbers or a word the read fails
	// and the colour stays as it was, although the name exists.
	SColourCase const aColours[] = {
		{"0.5 0.25 1", true, oCColor(0.5f, 0.25f, 1.f, 1.f)},
		{"[1|0|0|0.5]", true, oCColor(1.f, 0.f, 0.f, 0.5f)},
		{"0 1 0 0.75", true, oCColor(0.f, 1.f, 0.f, 0.75f)},
		{"0.5 0.25", false, kept},
		{"red", false, kept},
	};
	for (SColourCase const& c : aColours)
	{
		m_rControl.SetPrefValue("Colour", c.text);
		oCColor colour = kept;
		EXPECT_EQ(m_rControl.GetPrefValue("Colour", colour), c.ok) << c.text;
		EXPECT_EQ(colour, c.colour) << c.text;
	}
}
