// Pad navigation: neighbour walks and moves in lists and grids, the
// selection feedback to listeners, the mouse, registration and its pointers,
// and the two screen-file descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Ui/oUINavigable.h"
#include "Game/Ui/oUINavigableDesc.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Writes "<name>:<call><0|1>" per listener call.
	class oCLogListener : public oINavigableListener
	{
	public:
		// The name is copied but the log is held by reference, so the log must outlive the
		// listener.
		oCLogListener(std::vector<std::string>& log, char const* name) : m_rLog(log), m_sName(name) {}
		void SetNavSelected(bool b) override { m_rLog.push_back(m_sName + ":sel" + (b ? "1" : "0")); }
		void SetNavEnabled(bool b) override { m_rLog.push_back(m_sName + ":ena" + (b ? "1" : "0")); }
		void SetNavPressed(bool b) override { m_rLog.push_back(m_sName + ":press" + (b ? "1" : "0")); }

		// Shared by the listeners of a fixture, which is what lets a test check the order of calls
		// across several entries.
		std::vector<std::string>& m_rLog;
		std::string m_sName;
	};

	class NavigableZone : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(800, 600, true);
			m_pZone = oNew<oCUINavigableZone>();
			m_pDesktop->AddChild(*m_pZone);
			// The zone covers the whole desktop, so the positions used in the mouse test are the
			// same in both.
			m_pZone->SetSize(800, 600, true);
		}
		void TearDown() override
		{
			// Listeners go first, while the navigables and the log still exist: a listener that is
			// destroyed takes itself off its navigable.
			m_aListeners.clear();
			m_pZone->DestroyAndDelete();
		}
		// count navigables under the zone (or the parent), each with a
		// listener named by its index, 100 pixels high, one below the other.
		void Make(unsigned count, oCUIWindow* parent = nullptr)
		{
			// Numbering uses the size of m_aNav and not i, so it runs on over several calls: after
			// Make(3), the next entry is "3" at y 300. The entry is added to m_aNav last because
			// its position, identifier and listener name all use the size before the addition.
			for (unsigned i = 0; i < count; ++i)
			{
				oCUINavigable* n = oNew<oCUINavigable>();
				(parent ? parent : m_pZone)->AddChild(*n);
				n->SetPosition(0, int32_t(m_aNav.size()) * 100);
				n->SetSize(200, 100, true);
				n->SetIdentifier(oCTString<char>(std::to_string(m_aNav.size()).c_str()));
				// Registered with the zone directly, even when the entry's parent window is
				// another one.
				m_pZone->RegisterNavigable(*n);
				m_aListeners.push_back(std::make_unique<oCLogListener>(m_vLog, std::to_string(m_aNav.size()).c_str()));
				n->RegisterNavigableListener(*m_aListeners.back());
				m_aNav.push_back(n);
			}
		}
		// Gives the index in m_aNav of the zone's current entry, or -1 when the zone has none.
		int Current() const
		{
			for (size_t i = 0; i < m_aNav.size(); ++i)
				if (m_pZone->GetCurrent() == m_aNav[i])
					return int(i);
			return -1;
		}

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oCUINavigableZone* m_pZone = nullptr;
		// Entries stay in this list after a test destroys them, so that indices keep their
		// meaning; such a pointer must not be used again.
		std::vector<oCUINavigable*> m_aNav;
		std::vector<std::unique_ptr<oCLogListener>> m_aListeners;
		std::vector<std::string> m_vLog;
	};
} // namespace

TEST_F(NavigableZone, ListsSkipUnusableEntriesAndRightStopsAtADisabledOne)
{
	Make(3);
	struct Row
	{
		char const* why;
		bool vertical, hideMiddle;
		// from is 0 for a forward move and 2 for a backward one; expectMoved is the index that
		// must be current afterwards, equal to from when the move is refused.
		int from, expectMoved;
	};
	// The middle entry is disabled (or hidden); the vertical walks and the
	// left walk skip it, the right walk finds it and the move refuses it.
	Row const rows[] = {
		{"down over a disabled middle", true, false, 0, 2},
		{"down over a hidden middle", true, true, 0, 2},
		{"up over a disabled middle", true, false, 2, 0},
		{"left over a disabled middle", false, false, 2, 0},
		{"right onto a visible disabled entry stays", false, false, 0, 0},
		{"right over a hidden middle", false, true, 0, 2},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.why);
		// The same three entries serve all rows, so the middle one is first brought back to
		// enabled and visible, undoing what the previous row did to it.
		m_aNav[1]->SetNavEnabled(true);
		m_aNav[1]->_SetVisible(true, true);
		// Linking again for each row replaces the links of the other axis, which the one-axis
		// check below relies on.
		if (row.vertical)
			m_pZone->LinkNavigablesAsVerticalList();
		else
			m_pZone->LinkNavigablesAsHorizontalList();
		if (row.hideMiddle)
			m_aNav[1]->_SetVisible(false, true);
		else
			m_aNav[1]->SetNavEnabled(false);
		m_pZone->_SetCurrent(*m_aNav[row.from]);
		bool const forward = row.from == 0;
		if (row.vertical)
		{
			EXPECT_TRUE(forward ? m_pZone->CanNavigateDown() : m_pZone->CanNavigateUp());
			forward ? m_pZone->NavigateDown() : m_pZone->NavigateUp();
			EXPECT_FALSE(m_pZone->CanNavigateLeft() || m_pZone->CanNavigateRight()) << "a list links one axis";
		}
		else
		{
			// True is expected even in the row where the move goes nowhere. The answer tells
			// whether the walk finds an entry; whether that entry can be selected is decided by
			// the move, which leaves index 0 current there.
			EXPECT_TRUE(forward ? m_pZone->CanNavigateRight() : m_pZone->CanNavigateLeft());
			forward ? m_pZone->NavigateRight() : m_pZone->NavigateLeft();
		}
		EXPECT_EQ(Current(), row.expectMoved);
	}
	// No wrap-around at the ends.
	m_aNav[1]->SetNavEnabled(true);
	m_pZone->LinkNavigablesAsVerticalList();
	m_pZone->_SetCurrent(*m_aNav[2]);
	EXPECT_FALSE(m_pZone->CanNavigateDown());
	m_pZone->NavigateDown();
	EXPECT_EQ(Current(), 2);
}

TEST_F(NavigableZone, GridOfFiveInTwoColumns)
{
	Make(5);
	// The entries fall into the rows 0 1, 2 3 and 4. Entry 3 thus has 1 above and 2 on its left,
	// nothing on its right as it ends its row, and nothing below because there is no entry 5.
	// Entry 4 is alone in the last row and has only an upper link.
	m_pZone->LinkNavigablesAsGrid(2);
	using E = oCUINavigable::EDirection;
	// Expected links (index, -1 none) up, down, left, right.
	int const expected[5][4] = {{-1, 2, -1, 1}, {-1, 3, 0, -1}, {0, 4, -1, 3}, {1, -1, 2, -1}, {2, -1, -1, -1}};
	for (int i = 0; i < 5; ++i)
		for (unsigned d = 0; d < oCUINavigable::DirectionCount; ++d)
		{
			SCOPED_TRACE("item " + std::to_string(i) + " direction " + std::to_string(d));
			// The cast needs the directions to be numbered from 0 in the order up, down, left,
			// right, the order of the columns in expected.
			oCUINavigable* link = m_aNav[size_t(i)]->GetLink(E(d));
			EXPECT_EQ(link, expected[i][d] < 0 ? nullptr : m_aNav[size_t(expected[i][d])]);
		}
	m_pZone->SetDefaultSelection(m_aNav[4]);
	EXPECT_FALSE(m_pZone->CanNavigateRight());
	m_pZone->NavigateUp();
	EXPECT_EQ(Current(), 2);
	m_pZone->LinkNavigablesAsGrid(0);
	EXPECT_EQ(m_aNav[4]->GetLink(oCUINavigable::Up), m_aNav[2]) << "0 columns changes nothing";
}

TEST_F(NavigableZone, MovesNeedTheTargetVisibleWithItsAncestorsAndAChange)
{
	oCUIWindow* hiddenParent = m_pZone->AddWindow();
	Make(1);
	Make(1, hiddenParent);
	// Only the parent's flag is cleared. Entry 1 keeps its own visible flag, which separates what
	// the walk looks at from what the move looks at.
	hiddenParent->_SetVisible(false, true);
	m_pZone->LinkNavigablesAsVerticalList();
	// A null argument makes the zone pick an entry itself, here the first one.
	m_pZone->SetDefaultSelection(nullptr);
	EXPECT_TRUE(m_pZone->CanNavigateDown()) << "the walk looks at the entry's own flag only";
	m_pZone->NavigateDown();
	EXPECT_EQ(Current(), 0) << "an entry under a hidden parent is not selected";

	// A link to itself: no change and no listener call.
	m_aNav[0]->SetLink(oCUINavigable::Down, m_aNav[0]);
	m_vLog.clear();
	int calls = 0;
	struct oCCount
	{
		int* m_pCalls;
		void On(oCUINavigable*) { ++*m_pCalls; }
	} counter{&calls};
	// Counts the zone's selection callback apart from the listener log, so both ways of reporting
	// a change are shown to stay silent.
	m_pZone->m_oSelectionChangedCall = oCUINavigableZone::oTSelectionCall(&counter, &oCCount::On);
	m_pZone->NavigateDown();
	EXPECT_EQ(Current(), 0);
	EXPECT_TRUE(m_vLog.empty());
	EXPECT_EQ(calls, 0);

	// A cycle of hidden entries ends the walk instead of looping.
	Make(2);
	// The new entries have indices 2 and 3. Going up from 2 meets hidden 3, whose upper link leads
	// back to 2, so a walk that merely skipped hidden entries would never stop.
	m_aNav[2]->SetLink(oCUINavigable::Up, m_aNav[3]);
	m_aNav[3]->SetLink(oCUINavigable::Up, m_aNav[2]);
	m_aNav[2]->_SetVisible(false, true);
	m_aNav[3]->_SetVisible(false, true);
	EXPECT_EQ(m_aNav[2]->GetUpNeighbour(), nullptr);
}

TEST_F(NavigableZone, SelectionFeedbackAndPressOnSelect)
{
	Make(2);
	oCUIWindow* normal = m_aNav[0]->AddWindow();
	oCUIWindow* selected = m_aNav[0]->AddWindow();
	oCUIWindow* disabled = m_aNav[0]->AddWindow();
	// The three looks are child windows of the entry, which shows the one for its state and hides
	// the others. Entry 1 has none set, so the test also covers selecting an entry without looks.
	m_aNav[0]->m_pNormalLook = normal;
	m_aNav[0]->m_pSelectedLook = selected;
	m_aNav[0]->m_pDisabledLook = disabled;
	m_pZone->LinkNavigablesAsVerticalList();
	m_pZone->SetDefaultSelection(nullptr);
	// Nothing was current before, so there is no call for a deselected entry.
	EXPECT_EQ(m_vLog, (std::vector<std::string>{"0:sel1"}));
	EXPECT_TRUE(selected->IsVisible());
	EXPECT_FALSE(normal->IsVisible());

	m_vLog.clear();
	m_pZone->NavigateDown();
	// The old entry is told before the new one, so listeners never see two entries selected at
	// once.
	EXPECT_EQ(m_vLog, (std::vector<std::string>{"0:sel0", "1:sel1"}));
	EXPECT_FALSE(selected->IsVisible());
	EXPECT_TRUE(normal->IsVisible());

	m_vLog.clear();
	// Entry 1 is current at this point, so disabling entry 0 changes its look without moving the
	// selection.
	m_aNav[0]->SetNavEnabled(false);
	m_aNav[0]->SetNavEnabled(false);
	EXPECT_EQ(m_vLog, (std::vector<std::string>{"0:ena0"})) << "the same value again does nothing";
	EXPECT_TRUE(disabled->IsVisible());
	EXPECT_FALSE(normal->IsVisible());
	EXPECT_FALSE(m_pZone->_SetCurrent(*m_aNav[0])) << "a disabled entry is never made current";
	// This logs a call of its own, which the clear below removes before the next sequence is
	// recorded.
	m_aNav[0]->SetNavEnabled(true);

	m_vLog.clear();
	m_pZone->m_bPressOnSelect = true;
	m_pZone->NavigateUp();
	// With press-on-select each entry gets its selection call and then its press call, and the old
	// entry is released before the new one is pressed.
	EXPECT_EQ(m_vLog, (std::vector<std::string>{"1:sel0", "1:press0", "0:sel1", "0:press1"}));
}

TEST_F(NavigableZone, MouseHoverOrPressSelects)
{
	Make(2);
	m_pZone->SetDefaultSelection(nullptr);
	oCUIMouseBtnStatus idle, press;
	// Both flags are set, as for a button that went down in this very update; idle keeps the
	// default state.
	press.m_oLeft.m_bDown = press.m_oLeft.m_bPressed = true;
	// The second entry lies at y 100-200 in the zone.
	m_pZone->OnMouseOver(oCInt2(50, 150), idle);
	EXPECT_EQ(Current(), 1) << "hover selects";
	m_pZone->OnMouseOver(oCInt2(50, 50), press);
	EXPECT_EQ(Current(), 0) << "entering the first selects it; the press adds nothing";

	m_pZone->m_bPressOnSelect = true;
	// Cleared before the hover and not after it, so the exact log further down also proves that
	// hovering made no call.
	m_vLog.clear();
	m_pZone->OnMouseOver(oCInt2(50, 150), idle);
	EXPECT_EQ(Current(), 0) << "with press-on-select hovering does nothing";
	m_pZone->OnMouseOver(oCInt2(50, 150), press);
	EXPECT_EQ(Current(), 1);
	EXPECT_EQ(m_vLog, (std::vector<std::string>{"0:sel0", "0:press0", "1:sel1", "1:press1"}));
}

TEST_F(NavigableZone, RegistrationKeepsNoDeadPointer)
{
	Make(3);
	m_pZone->RegisterNavigable(*m_aNav[1]);
	EXPECT_EQ(m_pZone->GetNavigables().GetLength(), 3u) << "registering twice keeps one entry";
	m_pZone->LinkNavigablesAsVerticalList();
	// The middle entry is made current so that removing it has to repair both the selection and
	// the links on either side.
	m_pZone->SetDefaultSelection(m_aNav[1]);
	m_vLog.clear();
	m_pZone->UnregisterNavigable(*m_aNav[1]);
	EXPECT_FALSE(m_pZone->HasRegisterNavigable(*m_aNav[1]));
	EXPECT_EQ(m_aNav[1]->GetZone(), nullptr);
	EXPECT_FALSE(m_aNav[1]->IsCurrentNavigable());
	EXPECT_EQ(Current(), 0);
	// The entry that leaves gets no deselect call; it just stops being current.
	EXPECT_EQ(m_vLog, (std::vector<std::string>{"0:sel1"})) << "the first remaining is selected, nothing deselected";
	// The gap is not closed: entry 0 loses its lower link and is not joined to entry 2.
	EXPECT_EQ(m_aNav[0]->GetLink(oCUINavigable::Down), nullptr) << "links to the unregistered entry are cut";

	// Destroying a navigable on its own leaves the zone; destroying a
	// listener leaves its navigable.
	m_aNav[0]->DestroyAndDelete();
	EXPECT_EQ(Current(), 2);
	// Entry 1 was unregistered and entry 0 destroyed, which leaves entry 2 alone in the zone.
	EXPECT_EQ(m_pZone->GetNavigables().GetLength(), 1u);
	// Resetting the slot destroys the listener but keeps the vector's length, so later indices
	// still fit.
	m_aListeners[2].reset();
	EXPECT_TRUE(m_aNav[2]->GetListeners().IsEmpty());
	// Must work with an empty listener list.
	m_aNav[2]->SetNavPressed(true);
	m_aNav[2]->UnregisterFromNavZone();
	EXPECT_EQ(m_pZone->GetCurrent(), nullptr) << "the last one gone: no current entry";
	m_pZone->SetDefaultSelection(nullptr);
	EXPECT_EQ(m_pZone->GetCurrent(), nullptr) << "an empty zone selects nothing";
	// Entries 1 and 2 have left the zone's list but their windows still exist, so the test
	// destroys them itself.
	m_aNav[1]->DestroyAndDelete();
	m_aNav[2]->DestroyAndDelete();

	// Listeners outliving their navigable are let go.
	Make(1);
	oCLogListener* listener = m_aListeners.back().get();
	m_aNav.back()->DestroyAndDelete();
	// The listener lives on until TearDown, and its own destruction would reach for the dead
	// navigable if this pointer were kept.
	EXPECT_EQ(listener->GetNavigable(), nullptr);
}

TEST_F(NavigableZone, NeighbourNamesLinkOneWay)
{
	Make(3);
	// The names go in the order up, down, left, right and are matched against the identifiers that
	// Make assigned, so "2" means the third entry.
	m_aNav[0]->SetNeighbourNames(oCTStrLiteral<char>(""), oCTStrLiteral<char>("2"), oCTStrLiteral<char>(""), oCTStrLiteral<char>("nobody"));
	m_aNav[2]->SetUpNeighbourName(oCTStrLiteral<char>("1"));
	// Set by hand, with no name behind it, to show that linking from the settings drops links that
	// the names don't ask for.
	m_aNav[1]->SetLink(oCUINavigable::Left, m_aNav[2]);
	m_pZone->LinkNavigablesFromSettings();
	EXPECT_EQ(m_aNav[0]->GetLink(oCUINavigable::Down), m_aNav[2]);
	EXPECT_EQ(m_aNav[0]->GetLink(oCUINavigable::Right), nullptr) << "an unknown name";
	EXPECT_EQ(m_aNav[2]->GetLink(oCUINavigable::Up), m_aNav[1]);
	// Entry 0 naming 2 as its lower neighbour doesn't touch entry 2, whose upper link comes from
	// its own name "1".
	EXPECT_EQ(m_aNav[2]->GetLink(oCUINavigable::Down), nullptr) << "one way";
	EXPECT_EQ(m_aNav[1]->GetLink(oCUINavigable::Left), nullptr) << "cleared first";
	m_pZone->UnregisterNavigable(*m_aNav[0]);
	// The lower name "2" is still set, but names are looked up through the zone, and the entry no
	// longer has one.
	m_aNav[0]->ConnectToNeigbourFromSettings();
	EXPECT_EQ(m_aNav[0]->GetLink(oCUINavigable::Down), nullptr) << "outside a zone nothing links";
}

TEST(NavigableDescriptions, BuildRegisterLinkAndStore)
{
	oSTestClassRegistration const rows[] = {
		{"oCUINavigableDesc", 256136835, "oC2dElementDesc", 1, 0, false},
		{"oCUINavigableZoneDesc", 257004353, "oC2dElementDesc", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// These are the window classes that the two descriptions build, which is why their parent is a
	// window class and not a description.
	for (auto [name, id] : {std::pair{"oCUINavigable", 256136032u}, std::pair{"oCUINavigableZone", 257004346u}})
	{
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(name, true);
		ASSERT_NE(meta, nullptr);
		EXPECT_EQ(meta->GetId(), id);
		EXPECT_TRUE(meta->GetSuperClass()->GetName() == "oCUIWindow");
	}

	oCUIWindowMgr mgr;
	oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
	desktop->SetSize(800, 600, true);
	// A zone of five (the last behind a plain container), a navigable
	// outside any zone.
	oCUINavigableZoneDesc zone;
	zone.m_sIdentifier = "ZONE";
	oCTVector<oCUINavigableDesc*> items;
	for (int i = 0; i < 4; ++i)
	{
		oCUINavigableDesc* item = oNew<oCUINavigableDesc>();
		item->m_sIdentifier = oCTString<char>(("N" + std::to_string(i)).c_str());
		zone.AddChild(*item);
	}
	oC2dElementDesc* box = oNew<oC2dElementDesc>();
	zone.AddChild(*box);
	oCUINavigableDesc* deep = oNew<oCUINavigableDesc>();
	deep->m_sIdentifier = "N4";
	// N4 hangs below a plain element. It is therefore missing from the direct children but still
	// has to find the zone when it is built.
	box->AddChild(*deep);
	zone.GetNavigableChildren(items);
	ASSERT_EQ(items.GetLength(), 4u) << "direct navigable children only";
	// Added by hand as the fifth item, since the collection above leaves it out.
	items.AddCopy(deep);
	// Writes neighbour names into the descriptions, not links. The rows are N0 N1, N2 N3 and N4,
	// so N3 gets N2 on its left and N1 above, and the missing sixth item leaves its lower name
	// empty.
	oCUINavigableZoneDesc::_AutoSetupAsGrid(items, 2);
	EXPECT_EQ(oStr(items[3]->m_sLeftName), "N2");
	EXPECT_EQ(oStr(items[3]->m_sUpName), "N1");
	EXPECT_EQ(oStr(items[3]->m_sDownName), "");
	EXPECT_EQ(oStr(items[2]->m_sDownName), "N4");
	EXPECT_EQ(oStr(items[4]->m_sRightName), "");

	// Both formats keep the names and the children.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(zone, binary);
		oCUINavigableZoneDesc back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		oCTVector<oCUINavigableDesc*> loaded;
		back.GetNavigableChildren(loaded);
		ASSERT_EQ(loaded.GetLength(), 4u);
		EXPECT_EQ(oStr(loaded[1]->m_sIdentifier), "N1");
		EXPECT_EQ(oStr(loaded[1]->m_sLeftName), "N0");
		EXPECT_EQ(oStr(loaded[1]->m_sDownName), "N3");
		// The name of N4 is kept although N4 is not among the collected children, because a name
		// is plain text until the links are made.
		EXPECT_EQ(oStr(loaded[2]->m_sDownName), "N4");
		EXPECT_EQ(oStr(loaded[2]->m_sRightName), "N3");
	}

	oCUIWindow* built = zone.Build(*desktop);
	ASSERT_NE(built, nullptr);
	ASSERT_TRUE(built->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUINavigableZone>::MetaClass()));
	oCUINavigableZone* window = static_cast<oCUINavigableZone*>(built);
	ASSERT_EQ(window->GetNavigables().GetLength(), 5u) << "a navigable below a container finds the zone above";
	// Turns the stored names into links between the built windows, and so comes before any move.
	window->LinkNavigablesFromSettings();
	// Starts at N0. The two moves down then go to N2 and on to N4, crossing into the entry that
	// lies below the container.
	window->SetDefaultSelection(nullptr);
	window->NavigateDown();
	window->NavigateDown();
	EXPECT_EQ(oStr(window->GetCurrent()->GetIdentifier()), "N4");
	EXPECT_FALSE(window->CanNavigateRight());

	oCUINavigableDesc lone;
	oCUIWindow* alone = lone.Build(*desktop);
	ASSERT_NE(alone, nullptr);
	EXPECT_EQ(static_cast<oCUINavigable*>(alone)->GetZone(), nullptr);
	// Both descriptions destroy their windows while the window manager still exists.
	lone.Destroy(false);
	zone.Destroy(false);
}

TEST(NavigableDescriptions, FormerClassNameLoads)
{
	// The class table calls the class oCUISelectableDesc but gives it the id 256136835, the one
	// registered for oCUINavigableDesc. The base class fields come first, then the four neighbour
	// names.
	std::string const file = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
							 "*Class1=oC2dElementDesc[126437069](1.11)<[1941868]\n*Class2=oCUISelectableDesc[256136835](1.0)<[126437069]\n"
							 "*Objects=0\nObject=C2\n{\n"
							 "b|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\nb|(null)=0\nb|(null)=0\nb|(null)=0\nf|(null)=1\nf|(null)=1\n"
							 "b|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\ns|(null)=OLD\nb|(null)=1\nb|(null)=0\nf|(null)=0\ns|(null)=\n"
							 "f|(null)=0\nu|(null)=0\nu|Vector.Length=0\ns|(null)=\n"
							 "s|(null)=U\ns|(null)=D\ns|(null)=L\ns|(null)=R\n}\n";
	oCUINavigableDesc desc;
	ASSERT_TRUE(oTestLoadObject(desc, file, false));
	EXPECT_EQ(oStr(desc.m_sIdentifier), "OLD");
	// Joining the four names checks in one comparison that each was read, and in the order up,
	// down, left, right.
	EXPECT_EQ(oStr(desc.m_sUpName) + oStr(desc.m_sDownName) + oStr(desc.m_sLeftName) + oStr(desc.m_sRightName), "UDLR");
}
