// Element descriptions: the layout rule and its rounding, building, laying
// out and destroying window trees, look-ups, callbacks, the editing
// operations, element classes, and the stored forms of every minor version
// (fixtures typed in the text object format).
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIDrawHelpers.h"
#include "UiTestSupport.h"

namespace
{
	// A description with a chosen aspect ratio.
	class oCRatioDesc : public oC2dElementDesc
	{
	public:
		// The ratio is width over height. At 2, a height of 216 gives a width of 432, and a width
		// of 960 gives a height of 480.
		float GetDefaultAspectRatio() const override { return m_fRatio; }
		float m_fRatio = 2.f;
	};

	// Counts its instances; attaches when told to.
	class oCCountingClass : public oI2dElementClass
	{
		// The id lets a description create this class by number, as it does with the real element
		// classes, so the test never constructs one itself.
		oREFLECTED_VIRTUAL_CLASS(oCCountingClass, oI2dElementClass, 0x7E5A0961)
	public:
		oCCountingClass() { ++s_iAlive; }
		~oCCountingClass() override { --s_iAlive; }
		// Remembers the element and answers with s_bAccept. A refusal makes the description drop
		// and free the object, which shows in s_iAlive.
		bool Attach(oC2dElementDesc& element) override
		{
			s_pAttached = &element;
			return s_bAccept;
		}
		void OnWindowReplaced() override { ++s_iReplaced; }
		// The counters are static because the instances are created inside Build, out of the
		// test's reach. They carry over between tests, so a test has to reset them before relying
		// on them.
		static inline int s_iAlive = 0;
		static inline int s_iReplaced = 0;
		static inline bool s_bAccept = true;
		static inline oC2dElementDesc* s_pAttached = nullptr;
	};

	// Holds a coordinate as the styles do.
	class oCCoordHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCCoordHolder, oISerializable, 0x7E5A0963)
	public:
		// Passes the coordinate's own serializer through, because the save and load helpers work
		// on whole serializable objects and a coordinate is only a value inside one.
		bool Serialize(oISerializer& s) override { return oSTSerialize<oC2dElemCoord>::Serialize(s, m_oCoord, nullptr); }
		oC2dElemCoord m_oCoord;
	};

	// Adds a default description under parent, which takes it over. Returning the child lets calls
	// nest, as in Child(*Child(root, "A"), "A1").
	oC2dElementDesc* Child(oC2dElementDesc& parent, char const* id)
	{
		oC2dElementDesc* child = oNew<oC2dElementDesc>();
		child->m_sIdentifier = id;
		parent.AddChild(*child);
		return child;
	}

	// Lists the identifiers of the direct children in order, joined by commas, so a single string
	// comparison checks both the membership and the order. Deeper levels are left out, and a
	// description without children gives an empty string.
	std::string Ids(oC2dElementDesc const& desc)
	{
		std::string out;
		for (oC2dElementDesc const* child : desc.GetChildren())
			out += (out.empty() ? "" : ",") + std::string(child->m_sIdentifier.GetPtr());
		return out;
	}

	// The header of a text object file with the description class at a minor.
	std::string Header(unsigned minor)
	{
		// Only the minor version of the description class varies. The text ends inside the open
		// object, so each caller appends the values and the closing brace. The values carry no
		// names, so their order alone decides which member each one fills.
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
			   "*Class1=oC2dElementDesc[126437069](1." +
			   std::to_string(minor) + ")<[1941868]\n*Objects=0\nObject=C1\n{\n";
	}
} // namespace

void oCCountingClass::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
void oCCoordHolder::StaticConstructor(oCMetaClass&) {}
// Registration connects the class id with a way to create the class. Without it, Build could not
// find the counting class by its id.
oREGISTER_CLASS(oCCountingClass)
oREGISTER_CLASS(oCCoordHolder)

TEST(UiElementDescriptions, Registrations)
{
	// Each row holds the name, class id, base class, major and minor version, and the abstract
	// flag. Minor 11 is the current stored form of a description; older minors are covered in
	// StoredFormsOfEveryMinor.
	oSTestClassRegistration const rows[] = {
		{"oC2dElementDesc", 126437069, "oISerializable", 1, 11, false},
		{"oC2dElementEditionParam", 126037069, "oISerializable", 1, 3, false},
		{"oI2dElementClass", 127903693, "oISerializable", 1, 0, true},
		{"oC2dElementAnim", 263665083, "oISerializable", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
}

TEST(UiElementDescriptions, LocalRectangleAndRounding)
{
	// The reference that absolute values are measured against, whatever the size of the parent.
	oCIntRect const screen(0, 0, 1920, 1080);
	struct
	{
		char const* m_sWhy;
		oCIntRect m_oParent;
		// Fractions of the parent unless the matching flag is set. The pivot is the point of the
		// element that lands on the position: with 0.5, a width of 432 at x = 960 starts at 960 -
		// 216 = 744.
		oCVec2 m_v2Size, m_v2Pos, m_v2Pivot;
		// An absolute position or pivot counts in reference heights on both axes, so 0.5 is 540 in
		// x as well. An absolute size uses the reference's own width and height: 0.1 gives 192 x
		// 108. With the last flag set, the width is a fraction of the parent's height: 0.5 * 1080
		// = 540, and the aspect ratio plays no part.
		bool m_bAbsPos, m_bAbsSize, m_bAbsPivot, m_bWidthFromHeight;
		// Left, top, width and height, relative to the parent. In the row with the absolute pivot,
		// x is 0 - 0.05 * 1080 = -54, so an element may start outside its parent.
		oCIntRect m_oWant;
	} const rows[] = {
		{"width from the height and the aspect ratio 2", screen, {0.f, 0.2f}, {0.5f, 0.5f}, {0.5f, 0.5f}, false, false, false, false,
			{744, 432, 432, 216}},
		{"height from the width", screen, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, false, false, false, false, {0, 0, 960, 480}},
		{"absolute position: in reference heights", screen, {0.1f, 0.1f}, {0.5f, 0.5f}, {0.f, 0.f}, true, false, false, false,
			{540, 540, 192, 108}},
		{"an exact .5 truncates", {0, 0, 101, 101}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, false, false, false, false, {0, 0, 50, 50}},
		{"above .5 rounds up", {0, 0, 100, 100}, {0.506f, 0.494f}, {0.f, 0.f}, {0.f, 0.f}, false, false, false, false, {0, 0, 51, 49}},
		{"negative values truncate", {0, 0, 105, 105}, {0.2f, 0.2f}, {-0.1f, -0.1f}, {0.f, 0.f}, false, false, false, false,
			{-10, -10, 21, 21}},
		{"width from the height", screen, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, false, false, false, true, {0, 0, 540, 540}},
		{"absolute size and pivot in a smaller parent", {0, 0, 400, 300}, {0.1f, 0.1f}, {0.f, 0.f}, {0.05f, 0.f}, false, true, true, false,
			{-54, 0, 192, 108}},
		{"both fractions 0: no size", screen, {0.f, 0.f}, {0.5f, 0.5f}, {0.5f, 0.5f}, false, false, false, false, {960, 540, 0, 0}},
	};
	for (auto const& row : rows)
	{
		// A new description for each row, so no flag carries over from the row before.
		oCRatioDesc desc;
		desc.m_v2Size = row.m_v2Size;
		desc.m_v2Pos = row.m_v2Pos;
		desc.m_v2Pivot = row.m_v2Pivot;
		desc.m_bAbsPos = row.m_bAbsPos;
		desc.m_bAbsSize = row.m_bAbsSize;
		desc.m_bAbsPivot = row.m_bAbsPivot;
		desc.m_bWidthFromHeight = row.m_bWidthFromHeight;
		oCIntRect got;
		desc.ComputeLocalRect(screen, row.m_oParent, got);
		EXPECT_EQ(got, row.m_oWant) << row.m_sWhy;
	}
	// The rounding is not symmetric. Above zero a fraction has to exceed one half to round up, and
	// below zero it is simply cut off, so -2.9 gives -2 and not -3. Layouts depend on this to the
	// pixel, and an ordinary rounding function would shift some elements.
	EXPECT_EQ(o2dRound(2.5f), 2);
	EXPECT_EQ(o2dRound(2.51f), 3);
	EXPECT_EQ(o2dRound(-2.9f), -2);

	oC2dElemCoord coord;
	coord.SetPosX(0.25f);
	coord.SetPosY(0.5f);
	// Relative to the parent: 0.25 * 100 = 25 and 0.5 * 40 = 20.
	EXPECT_EQ(coord.ComputeLocalCoord(screen, oCIntRect(0, 0, 100, 40)), oCInt2(25, 20));
	coord.m_bAbsolute = true;
	// Absolute: both axes count in the reference height of 1080, so 0.25 gives 270 and 0.5 gives
	// 540, and the parent's size no longer matters.
	EXPECT_EQ(coord.ComputeLocalCoord(screen, oCIntRect(0, 0, 100, 40)), oCInt2(270, 540));
}

// A tree of eight descriptions on a 1920 x 1080 desktop. The identifiers A1 and SHARED each appear
// twice, in different branches and at different depths, so a look-up that searches in the wrong
// order returns the wrong one. The tests change descriptions before building, since most fields
// are read by the build or the layout.
class UiElementDescTree : public oCUiDesktopTest
{
protected:
	void SetUp() override
	{
		oCUiDesktopTest::SetUp();
		m_pDesktop->SetSize(1920, 1080, true);
		// ROOT: A (A1, SHARED), B (SHARED (X)), A1
		m_oRoot.m_sIdentifier = "ROOT";
		m_pA = Child(m_oRoot, "A");
		Child(*m_pA, "A1");
		m_pSharedA = Child(*m_pA, "SHARED");
		m_pB = Child(m_oRoot, "B");
		m_pSharedB = Child(*m_pB, "SHARED");
		Child(*m_pSharedB, "X");
		m_pDirectA1 = Child(m_oRoot, "A1");
		// With position and pivot at 0, A covers the top left quarter of the root, 960 x 540.
		m_pA->m_v2Size = oCVec2(0.5f, 0.5f);
		m_pA->m_v2Pos = oCVec2(0.f, 0.f);
		m_pA->m_v2Pivot = oCVec2(0.f, 0.f);
		m_pA->m_bClip = true;
		m_pA->m_fFadeTime = 0.3f;
		m_pB->m_bVisible = false;
	}
	// Frees the windows the descriptions still hold. Trees made by BuildInstance are not held by
	// them, so the tests destroy those themselves.
	void TearDown() override { m_oRoot.Destroy(false); }

public:
	// Notes which description raised the event, with a digit for the handler that heard it: 1
	// here, 2 in OnOther. The order and the binding can then be read from one string.
	void OnEvent(oC2dElementEvent& event) { m_sHeard += std::string(event.GetId().GetPtr()) + "1 "; }
	void OnOther(oC2dElementEvent& event) { m_sHeard += std::string(event.GetId().GetPtr()) + "2 "; }

protected:
	oC2dElementDesc m_oRoot;
	oC2dElementDesc* m_pA = nullptr;
	oC2dElementDesc* m_pB = nullptr;
	oC2dElementDesc* m_pSharedA = nullptr;
	oC2dElementDesc* m_pSharedB = nullptr;
	oC2dElementDesc* m_pDirectA1 = nullptr;
	std::string m_sHeard;
};

TEST_F(UiElementDescTree, BuildLaysOutAndDestroys)
{
	oCUIWindow* root = m_oRoot.Build(*m_pDesktop);
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(m_oRoot.Build(*m_pDesktop), nullptr) << "built already";
	// Build creates the windows, and this pass places them, top down, from the rectangle given for
	// the root.
	m_oRoot.UpdateWindowsRectRec(m_pDesktop->GetRect());
	EXPECT_EQ(root->GetRect(), oCIntRect(0, 0, 1920, 1080));
	oCUIWindow* a = m_pA->GetWindow();
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->GetParent(), root);
	EXPECT_EQ(a->GetRect(), oCIntRect(0, 0, 960, 540));
	EXPECT_TRUE(a->IsClip());
	EXPECT_FALSE(a->IsMouseTarget());
	EXPECT_EQ(a->GetFadeTime(), 0.3f);
	EXPECT_EQ(oStr(a->GetIdentifier()), "A");
	EXPECT_EQ(m_pSharedA->GetWindow()->GetRect(), oCIntRect(0, 0, 960, 540)) << "a child fills its parent";
	// A description that starts hidden must not fade out on its first frame, so the alpha has to
	// be 0 as well.
	EXPECT_FALSE(m_pB->GetWindow()->IsVisible()) << "hidden at once";
	EXPECT_EQ(m_pB->GetWindow()->GetAlpha(), 0.f);

	// Writing m_v2Size directly, as SetUp does, is enough before a build. Afterwards the setter is
	// needed to move the window: 0.25 * 1920 = 480.
	m_pA->SetSizeX(0.25f);
	EXPECT_EQ(a->GetWidth(), 480) << "a setter lays a built window out again";

	// Without the delay, the windows are gone from the desktop when the call returns.
	m_oRoot.Destroy(false);
	EXPECT_EQ(m_oRoot.GetWindow(), nullptr);
	EXPECT_EQ(m_pA->GetWindow(), nullptr);
	EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());

	// A window its parent destroys is forgotten by its description.
	m_oRoot.Build(*m_pDesktop);
	// Here the windows go without the descriptions being asked. They must still clear their
	// pointers, or a later Build or Destroy would use freed windows.
	m_pDesktop->DeleteAllChildren();
	EXPECT_EQ(m_pA->GetWindow(), nullptr);
	EXPECT_EQ(m_oRoot.GetWindow(), nullptr);
}

TEST_F(UiElementDescTree, LookUpsPreferADirectChild)
{
	// A plain depth-first search would reach the A1 below A first, since A comes before the root's
	// own A1.
	EXPECT_EQ(m_oRoot.FindChildRec(oCTStrLiteral<char>("A1")), m_pDirectA1) << "a direct child before a deeper one";
	EXPECT_EQ(m_oRoot.FindChildRec(oCTStrLiteral<char>("SHARED")), m_pSharedA) << "the first in child order";
	// FindChild stays on the direct children, and both SHARED descriptions are one level deeper.
	EXPECT_EQ(m_oRoot.FindChild(oCTStrLiteral<char>("SHARED")), nullptr);
	EXPECT_EQ(m_oRoot.FindChildRec(oCTStrLiteral<char>("shared")), nullptr) << "case-sensitive";
	oC2dElementDesc* x = m_oRoot.FindChildRec(oCTStrLiteral<char>("X"));
	ASSERT_NE(x, nullptr);
	// Climbs from X through SHARED and B up to the description that has no parent.
	EXPECT_EQ(x->GetRootParent(), &m_oRoot);
}

TEST_F(UiElementDescTree, CallsReachEveryBranchAndTheFirstBinderWins)
{
	// The identifier picks every SHARED in the tree, and the last argument extends the binding to
	// everything below them. X therefore gets the call although its own identifier differs.
	m_oRoot.SetCall(oT2dElementCall(this, &UiElementDescTree::OnEvent), oCTStrLiteral<char>("SHARED"), true);
	// This second binding must change nothing, because a description that already has a call keeps
	// it.
	m_oRoot.SetCall(oT2dElementCall(this, &UiElementDescTree::OnOther), oCTStrLiteral<char>("SHARED"), true);
	m_pSharedA->FireEvent(oCVec2(0.5f, 0.5f));
	m_pSharedB->FireEvent(oCVec2(0.5f, 0.5f));
	// The event names the description that raised it, so X is heard as X and not as the SHARED it
	// was bound through.
	m_oRoot.FindChildRec(oCTStrLiteral<char>("X"))->FireEvent(oCVec2(0.f, 0.f));
	EXPECT_EQ(m_sHeard, "SHARED1 SHARED1 X1 ") << "both branches, recursively, and the first call stays";
	m_sHeard.clear();
	// An empty identifier addresses the description itself.
	m_pA->SetCall(oT2dElementCall(this, &UiElementDescTree::OnOther), oCTStr<char>(), false);
	m_pA->FireEvent(oCVec2(0.f, 0.f));
	m_oRoot.FindChildRec(oCTStrLiteral<char>("A1"))->FireEvent(oCVec2(0.f, 0.f));
	EXPECT_EQ(m_sHeard, "A2 ") << "not recursive: the children stay unbound";
}

TEST_F(UiElementDescTree, BuildInstanceStampsIndependentTrees)
{
	// The windows belong to the caller and the descriptions let go of them. That is why the same
	// tree can be stamped twice, where a second Build would return null.
	oCUIWindow* first = m_oRoot.BuildInstance(*m_pDesktop, m_pDesktop->GetRect(), false);
	oCUIWindow* second = m_oRoot.BuildInstance(*m_pDesktop, m_pDesktop->GetRect(), false);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_NE(first, second);
	EXPECT_EQ(m_oRoot.GetWindow(), nullptr) << "detached";
	EXPECT_EQ(m_pA->GetWindow(), nullptr);
	EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 2u) << "the first tree is untouched by the second call";
	EXPECT_NE(first->FindChildByIdentifierRec(oCTStrLiteral<char>("X")), nullptr);
	// The trees share no windows, so destroying one must leave the other complete.
	second->DestroyAndDelete();
	EXPECT_NE(first->FindChildByIdentifier(oCTStrLiteral<char>("A")), nullptr);
	first->DestroyAndDelete();
}

TEST_F(UiElementDescTree, AnInstanceLaysItselfOutAgainForAnotherReference)
{
	// A1 in absolute units of the reference height: its size follows the
	// reference, not the parent.
	oC2dElementDesc* a1 = m_pA->FindChild(oCTStrLiteral<char>("A1"));
	ASSERT_NE(a1, nullptr);
	a1->m_bAbsSize = a1->m_bAbsPos = true;
	a1->m_v2Size = oCVec2(0.1f, 0.05f);
	a1->m_v2Pos = oCVec2(0.2f, 0.1f);
	a1->m_v2Pivot = oCVec2(0.f, 0.f);
	// A's own A1.
	auto const inA = [](oCUIWindow& root) {
		oCUIWindow* a = root.FindChildByIdentifier(oCTStrLiteral<char>("A"));
		return a ? a->FindChildByIdentifier(oCTStrLiteral<char>("A1")) : nullptr;
	};
	// Writes the rectangles of four windows as one text that can be compared. The entry "A1 in A"
	// is a label for the special look-up, not an identifier. A missing window is written as -1
	// values, so it shows up as a difference and not as a crash.
	auto const rects = [&](oCUIWindow& root) {
		std::string out;
		for (char const* id : {"A", "A1 in A", "B", "X"})
		{
			oCUIWindow const* w = std::string(id) == "A1 in A" ? inA(root) : root.FindChildByIdentifierRec(oCTStr<char>(id));
			oCIntRect const r = w ? w->GetRect() : oCIntRect(-1, -1, -1, -1);
			out += std::string(id) + " " + std::to_string(r.m_i2TopLeft.m_iX) + "," + std::to_string(r.m_i2TopLeft.m_iY) + " " +
				   std::to_string(r.m_i2Size.m_iX) + "x" + std::to_string(r.m_i2Size.m_iY) + "; ";
		}
		return out;
	};
	oCIntRect const small(0, 0, 480, 270), large(0, 0, 1920, 1080);
	oC2dInstanceLayout layout;
	// The layout records which window came from which description. The instance can then be placed
	// again later, although the descriptions hold no windows.
	oCUIWindow* instance = m_oRoot.BuildInstance(*m_pDesktop, small, false, &layout);
	ASSERT_NE(instance, nullptr);
	EXPECT_EQ(layout.GetCount(), 8u) << "every description's window";
	EXPECT_EQ(m_oRoot.GetWindow(), nullptr) << "still detached";
	// What the owner set in a window stays through the layout.
	instance->FindChildByIdentifierRec(oCTStrLiteral<char>("X"))->SetTitle(oCTStrLiteral<char>("kept"));
	layout.Relayout(large);
	// A second instance, built directly at the large size, gives the expected result for the one
	// that was built small and laid out again.
	oCUIWindow* fresh = m_oRoot.BuildInstance(*m_pDesktop, large, false);
	ASSERT_NE(fresh, nullptr);
	EXPECT_EQ(rects(*instance), rects(*fresh));
	// Guards against both trees being wrong in the same way. The position is 0.2 * 1080 = 216 and
	// 0.1 * 1080 = 108, and the size is 0.1 * 1920 = 192 by 0.05 * 1080 = 54.
	EXPECT_NE(rects(*instance).find("A1 in A 216,108 192x54"), std::string::npos) << rects(*instance);
	EXPECT_EQ(oCTStr<char>(instance->FindChildByIdentifierRec(oCTStrLiteral<char>("X"))->GetTitle()), oCTStrLiteral<char>("kept"));
	fresh->DestroyAndDelete();

	// A window that goes leaves the record, its children with it; a linked
	// build of the same descriptions keeps its own windows through a layout.
	instance->FindChildByIdentifierRec(oCTStrLiteral<char>("B"))->DestroyAndDelete();
	// B takes its SHARED and X with it, so 8 - 3 = 5 windows are left.
	EXPECT_EQ(layout.GetCount(), 5u);
	oCUIWindow* linked = m_oRoot.Build(*m_pDesktop);
	ASSERT_NE(linked, nullptr);
	m_oRoot.UpdateWindowsRectRec(small);
	// The layout works through the same descriptions that now hold the linked windows, so it must
	// leave those links as it found them.
	layout.Relayout(small);
	EXPECT_EQ(m_oRoot.GetWindow(), linked);
	// At 480 x 270 the position is 0.2 * 270 = 54 and 0.1 * 270 = 27. The width is 0.1 * 480 = 48,
	// and the height of 0.05 * 270 = 13.5 is cut to 13.
	EXPECT_EQ(a1->GetWindow()->GetRect(), oCIntRect(54, 27, 48, 13));
	EXPECT_EQ(inA(*instance)->GetRect(), oCIntRect(54, 27, 48, 13));
	// Clearing only empties the record. The windows stay, so the instance is still destroyed
	// separately.
	layout.Clear();
	EXPECT_EQ(layout.GetCount(), 0u);
	instance->DestroyAndDelete();
}

TEST_F(UiElementDescTree, EditingOperations)
{
	// Duplicates go just before what they copy, with their subtree.
	oC2dElementDesc* copy = m_oRoot.DuplicateChild(*m_pB);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(Ids(m_oRoot), "A,B,B,A1");
	// Both entries are called B, so only the pointer shows that the copy took index 1 and the
	// original moved to 2.
	EXPECT_EQ(m_oRoot.GetChildren()[1], copy);
	EXPECT_EQ(copy->GetParent(), &m_oRoot);
	ASSERT_NE(copy->FindChildRec(oCTStrLiteral<char>("X")), nullptr);
	// The copied subtree must have parent links of its own: X leads through the copied SHARED to
	// the copy, not back into the original branch.
	EXPECT_EQ(copy->FindChildRec(oCTStrLiteral<char>("X"))->GetParent()->GetParent(), copy);
	EXPECT_EQ(m_pA->DuplicateChild(*m_pB), nullptr) << "not a child there";
	m_oRoot.DeleteChild(*copy);
	EXPECT_EQ(Ids(m_oRoot), "A,B,A1");

	struct
	{
		char const* m_sWhy;
		// The call is made on the new parent, with the child to move as its argument.
		oC2dElementDesc* m_pTo;
		oC2dElementDesc* m_pChild;
		bool m_bCan;
	} const reparent[] = {
		{"into a sibling", m_pB, m_pDirectA1, true},
		{"into itself", m_pA, m_pA, false},
		{"into its own descendant", m_pSharedA, m_pA, false},
		{"the root has no parent", m_pA, &m_oRoot, false},
	};
	// Moving a description into itself or below itself would cut the branch off from the root and
	// close it into a loop, so both are refused.
	for (auto const& row : reparent)
		EXPECT_EQ(row.m_pTo->CanReparentChild(*row.m_pChild), row.m_bCan) << row.m_sWhy;
	// The moved child leaves its old parent's list and goes to the end of the new one.
	m_pB->ReparentChild(*m_pDirectA1);
	EXPECT_EQ(Ids(m_oRoot), "A,B");
	EXPECT_EQ(Ids(*m_pB), "SHARED,A1");
	EXPECT_EQ(m_pDirectA1->GetParent(), m_pB);

	bool before = false;
	// The call is made on the drop target, with the dragged sibling as its argument. The flag
	// tells on which side it will land: B dragged up onto A goes before it, and A dragged down
	// onto B goes after it. It is only read after a true result.
	EXPECT_TRUE(m_pA->CanDragMove(*m_pB, before));
	EXPECT_TRUE(before);
	EXPECT_TRUE(m_pB->CanDragMove(*m_pA, before));
	EXPECT_FALSE(before);
	EXPECT_FALSE(m_pA->CanDragMove(*m_pA, before)) << "itself";
	EXPECT_FALSE(m_pA->CanDragMove(*m_pSharedB, before)) << "another parent";
	m_pA->DragMove(*m_pB);
	EXPECT_EQ(Ids(m_oRoot), "B,A") << "B takes the index A had";

	oC2dElementDesc* added = m_oRoot.NewChild(*oCTRegisterClass<oC2dElementDesc>::MetaClass());
	ASSERT_NE(added, nullptr);
	EXPECT_EQ(added->GetParent(), &m_oRoot);
	// The class is created through its reflection data, so any registered class could be passed
	// in. Those that do not derive from the description are refused with null.
	EXPECT_EQ(m_oRoot.NewChild(*oCTRegisterClass<oC2dElementAnim>::MetaClass()), nullptr) << "not a description";
}

TEST_F(UiElementDescTree, MissingPartsBuildWithout)
{
	// Build reports what it cannot resolve on the error stream, so the text is captured and
	// checked along with the windows.
	testing::internal::CaptureStderr();
	m_pA->m_sAnimName = "NoSuchAnim";
	m_pA->m_sDeferredRenderWindow = "NoSuchWindow";
	m_pB->m_uElementClassId = oC2dElementAnim::c_uClassId;        // registered, but no element class
	m_pSharedA->m_uElementClassId = oI2dElementClass::c_uClassId; // abstract
	m_pSharedB->m_uElementClassId = 0x7FFFFFF1;                   // unknown
	// Each unresolved name or class costs only that feature, and the build still returns a
	// complete tree.
	ASSERT_NE(m_oRoot.Build(*m_pDesktop), nullptr);
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(m_pA->GetWindow()->GetShowHideAnimation(), nullptr);
	EXPECT_EQ(m_pA->GetWindow()->_GetDeferredRenderWindow(), nullptr);
	EXPECT_EQ(m_pB->GetElementClass(), nullptr);
	EXPECT_EQ(m_pSharedA->GetElementClass(), nullptr);
	EXPECT_EQ(m_pSharedB->GetElementClass(), nullptr);
	EXPECT_NE(err.find("class id 263665083 is no element class"), std::string::npos) << err;
	// The decimal form of 0x7FFFFFF1, the id that no class has.
	EXPECT_NE(err.find("class id 2147483633"), std::string::npos) << err;
}

TEST_F(UiElementDescTree, AnimationsDeferredWindowsAndElementClassesAttach)
{
	oC2dElementAnim grow;
	grow.m_sName = "Grow";
	oC2dElementAnimMgr::Grab().Register2dElemAnim(grow);
	// The deferred window has to be on the desktop with its identifier before the build, because
	// the description finds it by name at that time. It is the desktop's child, so destroying the
	// root leaves it in place for the later builds.
	oCUIDeferredRenderWindow* deferred = oNew<oCUIDeferredRenderWindow>();
	deferred->SetIdentifier(oCTStrLiteral<char>("DEFERRED"));
	m_pDesktop->AddChild(*deferred);
	m_pA->m_sAnimName = "Grow";
	m_pA->m_sDeferredRenderWindow = "DEFERRED";
	m_pB->m_uElementClassId = oCCountingClass::c_uClassId;
	oCCountingClass::s_iAlive = oCCountingClass::s_iReplaced = 0;

	m_oRoot.Build(*m_pDesktop);
	EXPECT_EQ(m_pA->GetWindow()->GetShowHideAnimation(), &grow);
	EXPECT_EQ(m_pA->GetWindow()->_GetDeferredRenderWindow(), deferred);
	ASSERT_NE(m_pB->GetElementClass(), nullptr);
	EXPECT_EQ(oCCountingClass::s_pAttached, m_pB);
	m_oRoot.UpdateWindowsRectRec(m_pDesktop->GetRect());
	// The build and the first layout together notify the behaviour once, not once each.
	EXPECT_EQ(oCCountingClass::s_iReplaced, 1);

	// Built again: one behaviour object, not two.
	m_oRoot.Destroy(false);
	EXPECT_NE(m_pB->GetElementClass(), nullptr) << "kept through Destroy";
	m_oRoot.Build(*m_pDesktop);
	// The rebuild attaches the object that was kept. A second one would raise the count to 2.
	EXPECT_EQ(oCCountingClass::s_iAlive, 1);
	oCCountingClass::s_bAccept = false;
	m_oRoot.Destroy(false);
	// Attach is asked again on every build, even for an object that was accepted before, so a
	// refusal now removes the kept one.
	m_oRoot.Build(*m_pDesktop);
	// Restored straight after the build, because the flag is static and would otherwise make later
	// tests refuse as well.
	oCCountingClass::s_bAccept = true;
	EXPECT_EQ(m_pB->GetElementClass(), nullptr) << "a refused attach drops it";
	EXPECT_EQ(oCCountingClass::s_iAlive, 0);

	// A tree for the caller gets no behaviour: it would act on windows the
	// descriptions no longer hold.
	m_oRoot.Destroy(false);
	oCUIWindow* instance = m_oRoot.BuildInstance(*m_pDesktop, m_pDesktop->GetRect(), false);
	// B still names its element class here, so it is the kind of build and not the data that
	// leaves the behaviour out.
	EXPECT_EQ(m_pB->GetElementClass(), nullptr);
	instance->DestroyAndDelete();
	// The animation is a local that the registry refers to, so it has to leave before the test
	// returns.
	oC2dElementAnimMgr::Grab().Unregister2dElemAnim(grow);
}

TEST(UiElementDescriptions, StoredFormsOfEveryMinor)
{
	// Minor 0: two discarded values and alignments after the size; no
	// visibility, rotation or class id.
	std::string const minor0 = Header(0) +
							   "b|(null)=1\nf|(null)=0.25\nf|(null)=0.75\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.4\n"
							   "u|(null)=7\nu|(null)=8\nu|(null)=0\nu|(null)=2\ns|(null)=OLD\nu|Vector.Length=0\n}\n";
	// Minor 5: absolute flags are stored but cleared, the alignments (2, 1)
	// give the pivot (1, 0.5).
	std::string const minor5 = Header(5) +
							   "b|(null)=0\nb|(null)=1\nf|(null)=0.25\nf|(null)=0.75\nb|(null)=1\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.4\n"
							   "u|(null)=2\nu|(null)=1\ns|(null)=FIVE\nb|(null)=0\nf|(null)=0.5\nu|(null)=0\nu|Vector.Length=0\n}\n";
	// Minor 7 with the older width-from-height flag.
	std::string const minor7 = Header(7) +
							   "b|(null)=0\nb|(null)=1\nf|(null)=0.25\nf|(null)=0.75\nb|(null)=1\nb|(null)=1\nb|(null)=0\nf|(null)=0.5\n"
							   "f|(null)=0.4\nb|(null)=0\nb|(null)=1\nf|(null)=0.1\nf|(null)=0.2\ns|(null)=SEVEN\nb|(null)=1\nb|(null)=1\n"
							   "f|(null)=0\nu|(null)=0\nu|Vector.Length=0\n}\n";
	// Alignments above 2 read as 2.
	std::string const wild = Header(5) +
							 "b|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\nb|(null)=0\nb|(null)=0\nf|(null)=1\nf|(null)=1\n"
							 "u|(null)=9\nu|(null)=3\ns|(null)=\nb|(null)=1\nf|(null)=0\nu|(null)=0\nu|Vector.Length=0\n}\n";

	oC2dElementDesc d0;
	ASSERT_TRUE(oTestLoadObject(d0, minor0, false));
	EXPECT_TRUE(d0.m_bPosSpare);
	EXPECT_EQ(d0.m_v2Pos, oCVec2(0.25f, 0.75f));
	EXPECT_EQ(d0.m_v2Size, oCVec2(0.5f, 0.4f));
	// The older forms store alignments in place of a pivot: 0, 1 and 2 stand for 0, 0.5 and 1. The
	// stored pair (0, 2) therefore becomes (0, 1). The 7 and 8 before it are read only to keep the
	// position in the stream.
	EXPECT_EQ(d0.m_v2Pivot, oCVec2(0.f, 1.f));
	EXPECT_EQ(oStr(d0.m_sIdentifier), "OLD");
	// This form has no visibility value, so the default must remain. Old screens would otherwise
	// load hidden.
	EXPECT_TRUE(d0.m_bVisible);

	oC2dElementDesc d5;
	// Set beforehand to show that loading an older form actively clears the flag and does not just
	// leave it at its default.
	d5.m_bAbsPivot = true;
	ASSERT_TRUE(oTestLoadObject(d5, minor5, false));
	EXPECT_EQ(d5.m_v2Pivot, oCVec2(1.f, 0.5f));
	// The text stores 1 for this flag, but at this minor it is read and then ignored.
	EXPECT_FALSE(d5.m_bAbsPos);
	EXPECT_FALSE(d5.m_bAbsSize);
	EXPECT_FALSE(d5.m_bAbsPivot);
	EXPECT_FALSE(d5.m_bVisible);
	EXPECT_EQ(d5.m_fRotation, 0.5f);

	oC2dElementDesc d7;
	ASSERT_TRUE(oTestLoadObject(d7, minor7, false));
	EXPECT_TRUE(d7.m_bLegacyHeightWidth);
	EXPECT_TRUE(d7.m_bWidthFromHeight) << "the older flag turns it on";
	EXPECT_TRUE(d7.m_bAbsPos);
	EXPECT_TRUE(d7.m_bAbsPivot);
	// By minor 7 the pivot is stored as two fractions, so it comes back unchanged, with no
	// conversion from alignments.
	EXPECT_EQ(d7.m_v2Pivot, oCVec2(0.1f, 0.2f));
	EXPECT_TRUE(d7.m_bClip);

	oC2dElementDesc dw;
	ASSERT_TRUE(oTestLoadObject(dw, wild, false));
	// The stored 9 and 3 are limited to 2 before the conversion, so the pivot cannot land outside
	// the element.
	EXPECT_EQ(dw.m_v2Pivot, oCVec2(1.f, 1.f));

	// The current form, with children, in both formats.
	oC2dElementDesc root;
	root.m_sIdentifier = "ROOT";
	// All five flags are switched on, so one that is lost when saving or loading comes back as
	// false.
	root.m_bAbsPos = root.m_bAbsSize = root.m_bAbsPivot = root.m_bWidthFromHeight = root.m_bClip = true;
	root.m_fFadeTime = 0.5f;
	root.m_sDeferredRenderWindow = "D";
	root.m_sAnimName = "Grow";
	root.m_uElementClassId = 12;
	root.m_fRotation = 0.25f;
	root.m_v2Pivot = oCVec2(0.1f, 0.9f);
	Child(*Child(root, "A"), "A1");
	Child(root, "B");
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(root, binary);
		oC2dElementDesc back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oStr(back.m_sIdentifier), "ROOT");
		EXPECT_TRUE(back.m_bAbsPos && back.m_bAbsSize && back.m_bAbsPivot && back.m_bWidthFromHeight && back.m_bClip);
		EXPECT_EQ(back.m_fFadeTime, 0.5f);
		EXPECT_EQ(oStr(back.m_sDeferredRenderWindow), "D");
		EXPECT_EQ(oStr(back.m_sAnimName), "Grow");
		EXPECT_EQ(back.m_uElementClassId, 12u);
		EXPECT_EQ(back.m_fRotation, 0.25f);
		EXPECT_EQ(back.m_v2Pivot, oCVec2(0.1f, 0.9f));
		EXPECT_EQ(Ids(back), "A,B");
		oC2dElementDesc* a1 = back.FindChildRec(oCTStrLiteral<char>("A1"));
		ASSERT_NE(a1, nullptr);
		// The look-up only follows child lists. This check climbs the other way and needs the
		// parent pointers restored at both levels.
		EXPECT_EQ(a1->GetRootParent(), &back) << "parents are set after loading";

		// Cut short anywhere: refused, nothing leaks (ASan).
		for (size_t cut : {saved.size() / 3, saved.size() / 2, saved.size() - 8})
		{
			// A new object for each cut, so whatever was loaded before the end of the data is
			// freed before the next round. The error text that a failed load writes is captured
			// and dropped.
			oC2dElementDesc truncated;
			testing::internal::CaptureStderr();
			EXPECT_FALSE(oTestLoadObject(truncated, saved.substr(0, cut), binary)) << cut;
			testing::internal::GetCapturedStderr();
		}
	}

	// Coordinates: the four values through a holder, both formats.
	oCCoordHolder coords;
	coords.m_oCoord.m_bSpare = coords.m_oCoord.m_bAbsolute = true;
	// The setter is used on a coordinate outside any window, so it only stores the value. The
	// negative y checks that the sign survives in both formats.
	coords.m_oCoord.SetPosX(0.25f);
	coords.m_oCoord.SetPosY(-0.5f);
	for (bool binary : {false, true})
	{
		oCCoordHolder back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(coords, binary), binary));
		EXPECT_TRUE(back.m_oCoord.m_bSpare && back.m_oCoord.m_bAbsolute);
		EXPECT_EQ(back.m_oCoord.m_fX, 0.25f);
		EXPECT_EQ(back.m_oCoord.m_fY, -0.5f);
	}

	oC2dElementEditionParam param;
	param.m_v2uEditSizeA = oCUInt2(640u, 480u);
	param.m_fEditRatio = 0.5f;
	for (bool binary : {false, true})
	{
		oC2dElementEditionParam back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(param, binary), binary));
		EXPECT_EQ(back.m_v2uEditSizeA, oCUInt2(640u, 480u));
		EXPECT_EQ(back.m_fEditRatio, 0.5f);
	}
}
