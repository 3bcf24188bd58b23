// The screen file's root object: building on start under the first desktop
// with the show fade, script calls on elements, windows gone when it stops
// or unregisters, and its stored forms (older minors keep the defaults);
// the description window that loads a screen level by itself.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oLanguage.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Shared setup: a window manager with one desktop, and a description that builds itself on
	// start. Members are destroyed in reverse order, so m_oGo goes before m_oMgr, while the
	// manager that holds its windows still exists. Keep m_oGo declared after the manager.
	class WindowDescGo : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1280, 720, true);
			m_oGo.m_bAutoBuild = true;
			m_oGo.m_fShowHideTime = 0.5f;
			// The fixture never deletes this element; it goes into the root element's tree, and
			// m_pTitle is a plain pointer that stays usable as long as that tree lives.
			m_pTitle = oNew<oC2dElementDesc>();
			m_pTitle->m_sIdentifier = "TITLE";
			m_pTitle->m_v2Size = oCVec2(0.5f, 0.5f);
			m_oGo.m_oRootElement.AddChild(*m_pTitle);
		}
		// Time adds up in m_oTime across calls, so two steps of 0.25 and 0.5 put the clock at
		// 0.75. A step of 0 still gives the manager a pass.
		void Update(float dt)
		{
			m_oTime.Increment(dt);
			m_oMgr.CallWindowUpdates(m_oTime);
		}

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oSTime m_oTime;
		oC2dWindowDescGo m_oGo;
		oC2dElementDesc* m_pTitle = nullptr;
	};
} // namespace

// Follows one object through its whole life in the order that the engine calls need: register,
// start, updates, stop, unregister.
TEST_F(WindowDescGo, BuildsOnStartAndFadesIn)
{
	// Registration alone reaches the entire element tree, so the child also knows its owner before
	// any window exists.
	m_oGo._GameRegister();
	EXPECT_TRUE(m_oGo.m_oRootElement.IsRegistered());
	EXPECT_EQ(m_oGo.m_oRootElement.GetGameOwner(), &m_oGo);
	EXPECT_EQ(m_pTitle->GetGameOwner(), &m_oGo);
	m_oGo._GameStart();
	oCUIWindow* root = m_oGo.GetRootWindow();
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->GetParent(), m_pDesktop);
	EXPECT_EQ(root->GetRect(), oCIntRect(0, 0, 1280, 720));
	// Half of 1280 by 720 is 640 by 360, and the element is centred: (1280 - 640) / 2 = 320 and
	// (720 - 360) / 2 = 180.
	EXPECT_EQ(m_pTitle->GetWindow()->GetRect(), oCIntRect(320, 180, 640, 360));
	EXPECT_EQ(root->GetAlpha(), 0.f) << "hidden at once, then shown with the fade";
	// A quarter second into a fade of 0.5 s gives alpha 0.5. The next step brings the total to
	// 0.75 s, past the end, and the alpha must stop at exactly 1.
	Update(0.25f);
	EXPECT_NEAR(root->GetAlpha(), 0.5f, 1e-4f);
	Update(0.5f);
	EXPECT_EQ(root->GetAlpha(), 1.f);

	m_oGo.Sc_SetElementText("TITLE", "Hello");
	EXPECT_EQ(oStr(m_pTitle->GetWindow()->GetTitle()), "Hello");
	// Hiding an element keeps its window and only makes it invisible, which is why GetWindow() can
	// still be followed here. Hiding the whole screen further down drops the root window instead.
	m_oGo.Sc_HideElement("TITLE");
	EXPECT_FALSE(m_pTitle->GetWindow()->IsVisible());
	m_oGo.Sc_ShowElement("TITLE");
	EXPECT_TRUE(m_pTitle->GetWindow()->IsVisible());
	// No element has this name. There is nothing to check afterwards: the call just has to return
	// without reaching a window.
	m_oGo.Sc_ShowElement("NONE");

	m_oGo.Sc_HideRightNow();
	EXPECT_EQ(m_oGo.GetRootWindow(), nullptr);
	m_oGo.Sc_Show();
	EXPECT_NE(m_oGo.GetRootWindow(), nullptr) << "shown again: built again";
	m_oGo._GameStop();
	EXPECT_EQ(m_oGo.GetRootWindow(), nullptr);
	// A pass with no time elapsed comes between the stop and the look at the desktop, where no
	// child window may remain.
	Update(0.f);
	EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());
	m_oGo._GameUnregister();
	EXPECT_FALSE(m_oGo.m_oRootElement.IsRegistered());
}

TEST_F(WindowDescGo, BuildsOnlyWhenAskedAndVisible)
{
	// Both flags must be true for a build, so each of the last two rows clears one of them. The
	// object is new for each row, and the fixture's m_oGo is never registered in this test.
	struct
	{
		bool m_bAutoBuild, m_bVisible, m_bBuilt;
	} const rows[] = {{true, true, true}, {false, true, false}, {true, false, false}};
	for (auto const& row : rows)
	{
		oC2dWindowDescGo go;
		go.m_bAutoBuild = row.m_bAutoBuild;
		go.SetVisibleOnStart(row.m_bVisible);
		go.m_fShowHideTime = 0.f;
		go._GameRegister();
		go._GameStart();
		EXPECT_EQ(go.GetRootWindow() != nullptr, row.m_bBuilt) << row.m_bAutoBuild << row.m_bVisible;
		if (go.GetRootWindow())
		{
			// No Update runs in this test, so an alpha of 1 must already be set by the start
			// itself.
			EXPECT_EQ(go.GetRootWindow()->GetAlpha(), 1.f) << "no show time: shown at once";
		}
		// _GameStop is left out on purpose, to show that unregistering is enough to take the
		// windows down.
		go._GameUnregister();
		EXPECT_EQ(go.GetRootWindow(), nullptr) << "unregistering destroys the windows";
	}
}

// Goes through a real scene, because SetVisible acts on the windows only once the object belongs
// to a started scene.
TEST_F(WindowDescGo, VisibilityInAStartedSceneBuildsAndDestroys)
{
	oCGameScene scene;
	oCGameLevel& level = scene.GrabStreamer().AddStreamedLevel("Screen", oCResourceRef("Game", "Menus/Screen.level.ot")).GrabLevel();
	oC2dWindowDescGo* go = oNew<oC2dWindowDescGo>();
	go->m_bAutoBuild = true;
	go->m_fShowHideTime = 0.f;
	go->SetVisible(false);
	EXPECT_EQ(go->GetRootWindow(), nullptr) << "no scene: visibility alone builds nothing";
	level.AddGameObject(*go);
	scene.AddLevel(level, true);
	// The earlier SetVisible(false) does not hold back the start: the windows are expected here
	// although the object was hidden before it joined the level.
	scene.GameStart();
	ASSERT_NE(go->GetRootWindow(), nullptr);
	go->SetVisible(false);
	EXPECT_EQ(go->GetRootWindow(), nullptr);
	go->SetVisible(true);
	EXPECT_NE(go->GetRootWindow(), nullptr) << "built again";
	// The object is already visible and has its windows. A second SetVisible(true) must look at
	// the auto-build flag again and remove them, not return early because the visibility is
	// unchanged.
	go->m_bAutoBuild = false;
	go->SetVisible(true);
	EXPECT_EQ(go->GetRootWindow(), nullptr) << "visible but not set to build";
	scene.GameStop();
	scene.RemoveLevel(level);
}

TEST_F(WindowDescGo, StoredForm)
{
	m_oGo.m_oEditionParam.m_fEditRatio = 0.5f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// A new object starts with auto-build off, a show time of 1 and an edit ratio of 0.95, so
		// the values expected below can only have come from the stream.
		oC2dWindowDescGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oGo, binary), binary));
		EXPECT_TRUE(back.m_bAutoBuild);
		EXPECT_EQ(back.m_fShowHideTime, 0.5f);
		EXPECT_EQ(back.m_oEditionParam.m_fEditRatio, 0.5f);
		ASSERT_NE(back.m_oRootElement.FindChild(oCTStrLiteral<char>("TITLE")), nullptr);
		// The parent link must point into the loaded tree, not back to the root element that was
		// saved.
		EXPECT_EQ(back.m_oRootElement.FindChild(oCTStrLiteral<char>("TITLE"))->GetParent(), &back.m_oRootElement);
	}
	// A negative show time reads as 0.
	m_oGo.m_fShowHideTime = -2.f;
	// The negative time is set on m_oGo only after the loop above, which expects the stored 0.5 in
	// both formats.
	oC2dWindowDescGo back;
	ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oGo, false), false));
	EXPECT_EQ(back.m_fShowHideTime, 0.f);
}

TEST_F(WindowDescGo, ScriptMethods)
{
	// Pins the id, name and argument names under which the methods are registered. A changed id
	// would no longer be found by the lookup below, even if the method kept its name.
	struct
	{
		unsigned m_uId;
		char const* m_szName;
		// Unused entries are null, and the argument count is worked out from them, so a name must
		// never follow a null entry.
		char const* m_aszArguments[2];
	} const rows[] = {
		{0x00E74A46, "Sc_Show", {}},
		{0x00E74A47, "Sc_HideRightNow", {}},
		{0x00E74A48, "Sc_ShowElement", {"ElementName"}},
		{0x00E74A49, "Sc_HideElement", {"ElementName"}},
		{0x00E74A4A, "Sc_SetElementText", {"ElementName", "Title"}},
		{0x0C53FDB4, "Sc_Hide", {}},
	};
	oIMetaClass const* meta = oCTRegisterClass<oC2dWindowDescGo>::MetaClass();
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szName);
		oIMetaMethod const* method = meta->FindMethod(row.m_uId, false);
		ASSERT_NE(method, nullptr);
		EXPECT_EQ(oStr(method->GetName()), row.m_szName);
		// Two names give 2, one name gives 1 because the second entry is null, and empty braces
		// give 0.
		unsigned count = row.m_aszArguments[1] ? 2 : row.m_aszArguments[0] ? 1
																		   : 0;
		// Must stop the test on a mismatch, since the loop below indexes the arguments up to this
		// count.
		ASSERT_EQ(method->GetArguments().GetLength(), count);
		for (unsigned i = 0; i < count; ++i)
			EXPECT_EQ(oStr(method->GetArguments()[i].GetName()), row.m_aszArguments[i]);
	}
	// Null names from a script reach nothing.
	m_oGo._GameRegister();
	// The start gives TITLE a real window, so the null title below gets as far as that window and
	// must leave it with an empty title.
	m_oGo._GameStart();
	m_oGo.Sc_ShowElement(nullptr);
	m_oGo.Sc_SetElementText("TITLE", nullptr);
	EXPECT_EQ(oStr(m_pTitle->GetWindow()->GetTitle()), "");
	m_oGo._GameUnregister();
}

TEST_F(WindowDescGo, FindsTheDescriptionInALevel)
{
	oCGameLevel level;
	oCGameObject* other = oNew<oCGameObject>();
	other->SetGoName(oCTStrLiteral<char>("Other"));
	// The plain object goes in first, so a search that took the first object of the level whatever
	// its class would return the wrong one.
	level.AddGameObject(*other);
	oC2dWindowDescGo* desc = oNew<oC2dWindowDescGo>();
	desc->SetGoName(oCTStrLiteral<char>("Screen"));
	level.AddGameObject(*desc);
	// An empty name accepts a description of any name; a given name must match and the object must
	// also be a description.
	EXPECT_EQ(oC2dWindowDescGo::FindGoFromLevel(level, oCTStr<char>()), desc);
	EXPECT_EQ(oC2dWindowDescGo::FindGoFromLevel(level, oCTStrLiteral<char>("Screen")), desc);
	EXPECT_EQ(oC2dWindowDescGo::FindGoFromLevel(level, oCTStrLiteral<char>("Other")), nullptr) << "not a description";
	EXPECT_EQ(oC2dWindowDescGo::FindGoFromLevel(level, oCTStrLiteral<char>("None")), nullptr);
	oCUILayoutWindow* parent = oNew<oCUILayoutWindow>();
	m_pDesktop->AddChild(*parent);
	// Builds under the window passed in, not under the first desktop, and registers the elements
	// itself: the level is in no scene and _GameRegister was never called.
	EXPECT_EQ(oC2dWindowDescGo::BuildWindowFromLevel(level, *parent, oCTStrLiteral<char>("Screen")), desc);
	ASSERT_NE(desc->GetRootWindow(), nullptr);
	EXPECT_EQ(desc->GetRootWindow()->GetParent(), parent);
	EXPECT_TRUE(desc->m_oRootElement.IsRegistered());
	// No scene will stop or unregister this object, so the test undoes both halves of the build by
	// hand, the windows first and then the registration of the elements.
	desc->_Kill(false);
	desc->m_oRootElement.OnGameUnregister();
}

namespace
{
	// Inherits the desktop from the base fixture and adds a level file on disk, so the window
	// under test gets its description from a stream.
	class WindowDescWindow : public WindowDescGo
	{
	protected:
		// The fixture's description (or nothing) saved as a level text file,
		// read back through a game stream.
		bool LoadStream(oCGameStream& stream, bool withDesc)
		{
			// This level lives only until the function returns; what the test sees afterwards was
			// read back from the file.
			oCGameLevel level;
			if (withDesc)
			{
				// A separate heap object with the same TITLE element goes into the level, since
				// m_oGo is a member of the fixture.
				oC2dWindowDescGo* desc = oNew<oC2dWindowDescGo>();
				oC2dElementDesc* title = oNew<oC2dElementDesc>();
				title->m_sIdentifier = "TITLE";
				title->m_v2Size = oCVec2(0.5f, 0.5f);
				desc->m_oRootElement.AddChild(*title);
				level.AddGameObject(*desc);
			}
			std::string const path = m_oDir.File("Screen.level.ot");
			// Never cooked: each load parses the text file.
			return level.SaveToTextFile(oCTStr<char>(path.c_str()), false) && stream._LoadFromFile(oCTStr<char>(path.c_str()), true);
		}
		oCTestTempDir m_oDir;
	};
} // namespace

TEST_F(WindowDescWindow, LoadsBuildsAndLaysOutAgain)
{
	// The language kinds are global state. They are cleared before and after the test, so nothing
	// from another test is found here and nothing is left for the next. Starting with EN makes the
	// later switch to FR a real change.
	oLocal::_ClearKinds();
	oLocal::AddKind(oCTStrLiteral<char>("MNU"), oSLanguage::EN);
	oCGameStream stream;
	ASSERT_TRUE(LoadStream(stream, true));
	// Must be on the heap, because DestroyAndDelete further down deletes it.
	oC2dWindowDescWindow* window = oNew<oC2dWindowDescWindow>();
	m_pDesktop->AddChild(*window);
	window->SetSize(1280, 720, true);
	EXPECT_FALSE(window->IsClip());
	EXPECT_FALSE(window->IsMouseTarget());
	EXPECT_FALSE(window->IsFocusOnClick());
	ASSERT_TRUE(window->LoadAndBuildFromLevel(stream, oCTStr<char>()));
	oC2dElementDesc* title = window->GetRootDesc()->FindChildRec(oCTStrLiteral<char>("TITLE"));
	ASSERT_TRUE(title && title->GetWindow());
	EXPECT_EQ(window->GetRootDesc()->GetWindow()->GetParent(), window);
	EXPECT_TRUE(window->GetRootDesc()->IsRegistered());
	oCIntRect const placed(320, 180, 640, 360);
	EXPECT_EQ(title->GetWindow()->GetRect(), placed);

	// A resize, then a language change, lay the windows out again.
	title->GetWindow()->_SetRectNoNotify(oCIntRect(0, 0, 1, 1));
	// The title's rect was spoiled without a notification, so a correct rect can only come from a
	// new layout. At height 700 the title is 350 high and sits at (700 - 350) / 2 = 175.
	window->SetSize(1280, 700, true);
	EXPECT_EQ(title->GetWindow()->GetRect(), oCIntRect(320, 175, 640, 350)) << "resized";
	// Spoiled once more; otherwise the rect left by the resize would pass the language check with
	// no layout done.
	title->GetWindow()->_SetRectNoNotify(oCIntRect(0, 0, 1, 1));
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("MNU"), oSLanguage::FR);
	EXPECT_EQ(title->GetWindow()->GetRect(), oCIntRect(320, 175, 640, 350)) << "language changed";

	// Destroying releases once: windows, registration and notifier go; the
	// destructor that follows finds nothing left; no notifier is left behind.
	window->DestroyAndDelete();
	EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());
	// Going from FR back to EN is again a real change, so a notifier still registered would be
	// called here for a window that is already deleted.
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("MNU"), oSLanguage::EN);
	oLocal::_ClearKinds();
}

TEST_F(WindowDescWindow, ALevelWithoutDescriptionFails)
{
	oCGameStream stream;
	// The file itself loads, so the failure below comes from the lack of a description and not
	// from the stream.
	ASSERT_TRUE(LoadStream(stream, false));
	oC2dWindowDescWindow window;
	EXPECT_FALSE(window.LoadAndBuildFromLevel(stream, oCTStr<char>()));
	EXPECT_EQ(window.GetRootDesc(), nullptr);
	// Build needs a description found by an earlier load, and the failed attempt must not have
	// left one.
	EXPECT_FALSE(window.Build());
	oCGameStream missing;
	EXPECT_FALSE(window.Load(missing, oCTStr<char>())) << "a stream without a level";
}
namespace
{
	// A description object stored under an older minor, typed field by field:
	// the game-object part, then auto-build (from minor 5), the edition
	// parameters (from 3), the root element, the show time (from 2).
	std::string oWindowDescText(unsigned minor)
	{
		// The class table gives every other class a constant version, so the description's own
		// minor is the only thing that changes the layout.
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=9\n"
						   "*Class0=oIGameObject[6033](1.0)<[45427]\n*Class1=oCGameObject[6034](1.12)<[6033]\n"
						   "*Class2=oIGameComposite[45427](1.0)<[45428]\n*Class3=oIGameAtom[45428](1.1)<[836570]\n"
						   "*Class4=oISynchronizable[836570](1.1)<[1941868]\n*Class5=oISerializable[1941868](1.0)\n"
						   "*Class6=oC2dElementEditionParam[126037069](1.3)<[1941868]\n"
						   "*Class7=oC2dElementDesc[126437069](1.11)<[1941868]\n";
		text += "*Class8=oC2dWindowDescGo[126437803](1." + std::to_string(minor) + ")<[6034]\n*Objects=0\nObject=C8\n{\n";
		text += "b|(null)=0\ns|(null)=Intro\ns|(null)=\nb|(null)=0\nb|(null)=1\nb|(null)=1\nb|(null)=1\n"
				"u|FlagsMgrVersion=0\nu|Flags=0\nb|(null)=0\ns|=\ns|=\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n";
		// Nearly all labels read (null), so it is the order of the fields that tells them apart.
		// The order is not by age: auto-build came last, yet is stored first.
		if (minor >= 5)
			text += "b|(null)=1\n";
		if (minor >= 3)
			text += "(null)=C6\n{\nu|(null)=1280\nu|(null)=720\nu|(null)=1280\nu|(null)=720\nu|(null)=1280\nu|(null)=720\n"
					"b|(null)=0\nf|(null)=0.5\n}\n";
		text += "(null)=C7\n{\nb|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\nb|(null)=0\nb|(null)=0\nb|(null)=0\n"
				"f|(null)=1\nf|(null)=1\nb|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\ns|(null)=ROOT\nb|(null)=1\n"
				"b|(null)=0\nf|(null)=0\ns|(null)=\nf|(null)=0\nu|(null)=0\nu|Vector.Length=0\ns|(null)=\n}\n";
		if (minor >= 2)
			text += "f|(null)=0.25\n";
		return text + "}\n";
	}
} // namespace

TEST_F(WindowDescGo, OlderMinorsKeepTheDefaults)
{
	// A field missing from the row's minor must keep its constructed value: auto-build false,
	// ratio 0.95, show time 1. The text stores true, 0.5 and 0.25 instead, so each row shows which
	// fields were read.
	struct
	{
		unsigned m_uMinor;
		bool m_bAutoBuild;
		float m_fEditRatio, m_fShowHideTime;
		char const* m_szWhy;
	} const rows[] = {
		{1, false, 0.95f, 1.f, "root element only"},
		{2, false, 0.95f, 0.25f, "the show time comes"},
		{3, false, 0.5f, 0.25f, "the edition parameters come"},
		{5, true, 0.5f, 0.25f, "auto-build comes"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oC2dWindowDescGo back;
		ASSERT_TRUE(oTestLoadObject(back, oWindowDescText(row.m_uMinor), false));
		EXPECT_EQ(back.GetGoName(), oCTStrLiteral<char>("Intro"));
		EXPECT_EQ(back.m_bAutoBuild, row.m_bAutoBuild);
		EXPECT_FLOAT_EQ(back.m_oEditionParam.m_fEditRatio, row.m_fEditRatio);
		EXPECT_FLOAT_EQ(back.m_fShowHideTime, row.m_fShowHideTime);
		EXPECT_EQ(back.m_oRootElement.m_sIdentifier, oCTStrLiteral<char>("ROOT"));
	}
	// A stream cut inside the root element is refused.
	std::string const cut = oWindowDescText(5).substr(0, oWindowDescText(5).find("s|(null)=ROOT"));
	// The cut falls after auto-build and the edition parameters, so the load has already read good
	// values when it fails, and must still report the failure.
	oC2dWindowDescGo back;
	EXPECT_FALSE(oTestLoadObject(back, cut, false));
}
