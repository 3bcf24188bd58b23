/*
 * Exercises the registry of debug-draw flags: registering, unregistering, saving, loading and the
 * engine's own set of categories. The registry keeps ids and flags as two lists in step, and
 * constructing one makes it the current singleton, which is what oCDebugDrawInfo::HasFlag answers
 * from; a test that builds further registries must therefore point the singleton back. Loads merge
 * by id instead of replacing the lists: stored states win, registered labels and icons stay. An id
 * known only from a file can be active but does not count as registered until RegisterFlag names
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Files/oStream.h"
#include "Support/TestDebugDrawFlags.h"
#include "Support/TestFiles.h"
#include "Math/Geometry/oImRenderer.h"

namespace
{
	// A registry of its own for the test; the process-wide one is current
	// again afterwards.
	class DebugDrawFlagsMgr : public ::testing::Test
	{
	protected:
		// Must stay declared before m_pMgr, whose initialiser calls Get on it: members are
		// initialised in the order of their declaration.
		oCTestDebugDrawFlags m_oOwn;
		oCDebugDrawFlagsMgr* const m_pMgr = m_oOwn.Get();
	};

	oCTStr<char> oBasisText(char const* text)
	{
		return oCTStr<char>(text);
	}

	// A stored registry; ids and states are given as comma-free lists of
	// digits ("71" is ids 7 and 1).
	std::string oBasisFlagsTextStd(char const* ids, char const* states)
	{
		// The number of ids and the number of states are written independently, so the bad-data
		// test can make them disagree. Each character becomes one element, which limits the ids to
		// 0 to 9.
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oCDebugDrawFlagsMgr[264420752](1.0)<[1941868]\n*Class2=oCDebugDrawFlag[264420754](1.0)<[1941868]\n"
						   "*Objects=0\nObject=C1\n{\n";
		text += "u|Vector.Length=" + std::to_string(strlen(ids)) + "\n";
		for (size_t i = 0; ids[i]; ++i)
			text += "i|Vector[" + std::to_string(i) + "]=" + ids[i] + "\n";
		text += "u|Vector.Length=" + std::to_string(strlen(states)) + "\n";
		for (size_t i = 0; states[i]; ++i)
			text += "Vector[" + std::to_string(i) + "]=C2\n{\nb|m_bActive=" + states[i] + "\n}\n";
		return text + "}\n";
	}
	oCTString<char> oBasisFlagsText(char const* ids, char const* states)
	{
		std::string const text = oBasisFlagsTextStd(ids, states);
		// The oCTStr refers to text by pointer and length, and text ends with this function, so
		// the result is returned as an oCTString.
		return oCTString<char>(oCTStr<char>(text.data(), uint32_t(text.size())));
	}
} // namespace

TEST_F(DebugDrawFlagsMgr, EdgeCases)
{
	oCDebugDrawFlagsMgr& mgr = *m_pMgr;
	ASSERT_EQ(oCDebugDrawFlagsMgr::GetSingleton(), &mgr);
	// It is given no registry, so its answers come from the current one; that is why the singleton
	// is checked first.
	oCDebugDrawInfo const info;

	// Registering twice keeps one entry, the second label and the first state.
	mgr.RegisterFlag(1, oBasisText("One"), oBasisText("a.png"))->m_bActive = true;
	oCDebugDrawFlag* again = mgr.RegisterFlag(1, oBasisText("Uno"), oBasisText("b.png"));
	EXPECT_EQ(mgr.GetIds().GetLength(), 1u);
	EXPECT_TRUE(again->m_bActive);
	EXPECT_TRUE(again->m_sLabel == "Uno" && again->m_sIcon == "b.png");
	EXPECT_TRUE(info.HasFlag(1));

	// Never registered: off, also for the debug-draw context.
	EXPECT_FALSE(mgr.IsFlagActive(99));
	EXPECT_FALSE(mgr.IsFlagRegistered(99));
	EXPECT_FALSE(info.HasFlag(99));

	// Unregistering the middle of three keeps the others in order.
	mgr.RegisterFlag(2, oBasisText("Two"), oBasisText(""));
	mgr.RegisterFlag(3, oBasisText("Three"), oBasisText(""));
	// The id and the flag have to leave together. Afterwards index 1 holds id 3 in one list and
	// the label "Three" in the other.
	mgr.UnregisterFlag(2);
	mgr.UnregisterFlag(42); // unknown: ignored
	ASSERT_EQ(mgr.GetIds().GetLength(), 2u);
	EXPECT_EQ(mgr.GetIds()[0], 1);
	EXPECT_EQ(mgr.GetIds()[1], 3);
	EXPECT_TRUE(mgr.GetFlags()[1].m_sLabel == "Three");

	// An unregistered id in loaded data joins with its state and no label.
	oCMemoryTextStream memory;
	// The data holds only id 7, switched on. Ids 1 and 3 are absent from it and survive the load,
	// which makes three.
	memory.SetText(oBasisFlagsText("7", "1"));
	ASSERT_TRUE(oISerializable::LoadContentFromTextStream(mgr, memory));
	EXPECT_TRUE(mgr.IsFlagActive(7));
	EXPECT_FALSE(mgr.IsFlagRegistered(7));
	EXPECT_FALSE(info.HasFlag(7)); // not registered: not drawn
	EXPECT_EQ(mgr.GetIds().GetLength(), 3u);
}

TEST_F(DebugDrawFlagsMgr, LoadsMergeIntoTheRegistration)
{
	oCTestTempDir dir;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// This registry and the next one take over the singleton in each pass, so the test ends by
		// setting it to m_pMgr again.
		oCDebugDrawFlagsMgr saved; // current while it lives
		saved.RegisterFlag(1, oBasisText("One"), oBasisText(""))->m_bActive = true;
		// Stored as off, while the registry below has 5 switched on, so the load has to change a
		// state and not just add entries.
		saved.RegisterFlag(5, oBasisText("Five"), oBasisText(""));
		std::string const path = dir.File(binary ? "flags.ob" : "flags.ot");
		ASSERT_TRUE(oISerializable::SaveContentToFile(saved, oCTStr<char>(path.c_str()), binary));

		oCDebugDrawFlagsMgr registry;
		registry.RegisterFlag(5, oBasisText("Five"), oBasisText("five.png"))->m_bActive = true;
		registry.RegisterFlag(9, oBasisText("Nine"), oBasisText(""))->m_bActive = true;
		ASSERT_TRUE(registry.LoadFlagsFromFile(oCTStr<char>(path.c_str()), binary));
		// The registry's own order 5, 9 comes first, although the file lists 1 before 5; the
		// unknown id 1 is appended.
		ASSERT_EQ(registry.GetIds().GetLength(), 3u);
		EXPECT_EQ(registry.GetIds()[0], 5);
		EXPECT_EQ(registry.GetIds()[1], 9);
		EXPECT_EQ(registry.GetIds()[2], 1);
		EXPECT_FALSE(registry.IsFlagActive(5));                    // the stored state wins
		EXPECT_TRUE(registry._FindFlag(5)->m_sIcon == "five.png"); // the registration keeps its icon
		EXPECT_TRUE(registry.IsFlagActive(9));                     // not in the data: kept
		EXPECT_TRUE(registry.IsFlagActive(1));                     // appended with its stored state
		EXPECT_FALSE(registry.IsFlagRegistered(1));
		EXPECT_FALSE(registry._FindFlag(1)->Ui_GetVisibleCb()); // hidden from the editor's list
		EXPECT_TRUE(registry._FindFlag(5)->Ui_GetVisibleCb());
		// Registered later with a label: shown, with the state it was saved with.
		oCDebugDrawFlag const* one = registry.RegisterFlag(1, oBasisText("One"), oBasisText("one.png"));
		// The flag was known by id alone until now. Registering it fills in the label and icon and
		// keeps the loaded state.
		EXPECT_TRUE(one->Ui_GetVisibleCb() && one->m_bActive);
		EXPECT_TRUE(one->Ui_GetLabelCb() == "One" && one->Ui_GetIconCb() == "one.png");
	}
	*oCDebugDrawFlagsMgr::_GrabPointer() = m_pMgr;
}

TEST_F(DebugDrawFlagsMgr, BadDataChangesNothing)
{
	m_pMgr->RegisterFlag(3, oBasisText("Three"), oBasisText(""))->m_bActive = true;
	struct oSCase
	{
		std::string m_sText;
		char const* m_szReason;
	};
	// Id 3 is off and id 4 is on here, the opposite of the registry for 3 and new to it for 4. A
	// load applied in part would thus show in the state or in the count.
	std::string const good = oBasisFlagsTextStd("34", "01");
	// Cutting 30 characters leaves "Vec" of the second flag's line, after the first flag was
	// complete. In the last case the inner find gives the first length line, and searching from
	// one past it gives the second, where the text ends.
	oSCase const cases[] = {
		{oBasisFlagsTextStd("34", "0"), "more ids than flags"},
		{oBasisFlagsTextStd("3", "01"), "more flags than ids"},
		{good.substr(0, good.size() - 30), "cut inside the flags"},
		{good.substr(0, good.find("u|Vector.Length", good.find("u|Vector.Length") + 1)), "the flags vector is missing"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCTestTempDir dir;
		ASSERT_TRUE(dir.Write("bad_flags.ot", c.m_sText));
		std::string const path = dir.File("bad_flags.ot");
		EXPECT_FALSE(m_pMgr->LoadFlagsFromFile(oCTStr<char>(path.c_str()), false));
		// Constructing a registry changes the singleton, so a failed load must not leave a
		// temporary one installed.
		EXPECT_EQ(oCDebugDrawFlagsMgr::GetSingleton(), m_pMgr);
		ASSERT_EQ(m_pMgr->GetIds().GetLength(), 1u);
		EXPECT_TRUE(m_pMgr->IsFlagActive(3));
		EXPECT_TRUE(m_pMgr->IsFlagRegistered(3));
	}
}

TEST_F(DebugDrawFlagsMgr, EngineCategoriesComeAndGoWithTheHook)
{
	_oInitTermDebugDrawFlagsMgr(true);
	// The three arrays of this test are parallel: entry i of ids, labels and icons describes the
	// same category, in the order of registration.
	int const ids[] = {264442687, 264442688, 264442689, 264442690, 278977177, 278977178, 302440769, 302440770, 302440771, 302440772};
	char const* const labels[] = {"WorldOBox", "Graphic", "Light", "Sound", "Fx", "Cinematic", "3d Lines", "Entity Spawner", "Camera", "Dummy"};
	// An assert, because the loops index the lists up to 9.
	ASSERT_EQ(m_pMgr->GetIds().GetLength(), 10u);
	for (unsigned i = 0; i < 10; ++i)
	{
		EXPECT_EQ(m_pMgr->GetIds()[i], ids[i]);
		EXPECT_TRUE(m_pMgr->GetFlags()[i].m_sLabel == labels[i]);
		EXPECT_TRUE(m_pMgr->IsFlagRegistered(ids[i]));
		EXPECT_FALSE(m_pMgr->IsFlagActive(ids[i]));
	}
	EXPECT_TRUE(m_pMgr->GetFlags()[0].m_sIcon.IsEmpty());
	EXPECT_TRUE(m_pMgr->GetFlags()[9].m_sIcon == "Editor/Icon/icon_dummy.png");
	// Every icon path as the editor's menu shows it.
	char const* const icons[] = {"", "Editor/Icon/icon_geometry.png", "Editor/Icon/icon_omnilight.png", "Editor/Icon/speaker-yellow.png",
		"Editor/Icon/icon_vfx.png", "Editor/Icon/cine-go.png", "Editor/Icon/icon_line3dgo_64.png", "Editor/Icon/icon_entity_spawner_16.png",
		"Editor/Icon/camera-go.png", "Editor/Icon/icon_dummy.png"};
	for (unsigned i = 0; i < 10; ++i)
		EXPECT_TRUE(m_pMgr->GetFlags()[i].m_sIcon == icons[i]) << labels[i];
	// The fixture's registry held nothing before the hook ran, so it must be empty again once the
	// ten categories are gone.
	_oInitTermDebugDrawFlagsMgr(false);
	EXPECT_TRUE(m_pMgr->GetIds().IsEmpty());
}
