// Element classes on built descriptions: the check box flipping its parts
// and the focus, the slider's clicks and steps at their limits, the choice's
// arrows and its cleared state, the scrollable's maximum, wheel, smoothing
// and visibility, a class without a required part, and a scrollable whose
// windows go while it is registered.
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"
#include "Ui/Descriptions/o2dElementClasses.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Builds element classes on real windows. The desktop is 1000 x 1000, so a fraction of it
	// converts directly to pixels: 0.2 is 200. Each test adds its parts under m_oRoot first and
	// then calls Build once, because a tree that is already built is refused.
	class UiElementClasses : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1000, 1000, true);
		}
		// Destroys the windows at once, while the manager and its desktop still exist.
		void TearDown() override { m_oRoot.Destroy(false); }
		// A child of parent with that identifier, position and size (fractions).
		template <class T = oC2dElementDesc>
		T* Part(oC2dElementDesc& parent, char const* id, oCVec2 pos = oCVec2(0.5f, 0.5f), oCVec2 size = oCVec2(1.f, 1.f))
		{
			// The part is handed to its parent by AddChild and is not freed by the tests.
			T* desc = oNew<T>();
			desc->m_sIdentifier = id;
			desc->m_v2Pos = pos;
			desc->m_v2Size = size;
			parent.AddChild(*desc);
			return desc;
		}
		template <class C>
		C* Build(oC2dElementDesc& element)
		{
			// The class id has to be set before the build, which creates the behaviour object from
			// it and looks up the parts by identifier. All parts must therefore be in the tree by
			// now.
			element.m_uElementClassId = C::c_uClassId;
			// Builds the whole tree from the root, not just this element. The layout pass after it
			// gives the windows their rectangles, which the scrollable's maximum depends on.
			EXPECT_NE(m_oRoot.Build(*m_pDesktop), nullptr);
			m_oRoot.UpdateWindowsRectRec(m_pDesktop->GetRect());
			// Null when the class refused to attach, for instance because a required part is
			// missing. The cast keeps null as null, so callers check the result.
			return static_cast<C*>(element.GetElementClass());
		}
		// Stands in for a press on the part. The position is a fraction of the part, and the
		// slider reads its x.
		void Fire(oC2dElementDesc& part, float x = 0.5f) { part.FireEvent(oCVec2(x, 0.5f)); }

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oC2dElementDesc m_oRoot;
		unsigned m_uCalls = 0;
	};

	// The target of a change handler: it only counts the calls and ignores the sender. Tests that
	// look at several steps reset the count between them.
	template <class C>
	struct oSCounter
	{
		unsigned m_uCalls = 0;
		void On(C&) { ++m_uCalls; }
	};
} // namespace

TEST_F(UiElementClasses, CheckboxFlipsItsPartsAndTheFocus)
{
	// Each row gives the name, class id, base class, major and minor version, and whether the
	// class is abstract.
	oSTestClassRegistration const rows[] = {
		{"oC2dCheckboxClass", 127903782, "oI2dElementClass", 1, 0, false},
		{"oC2dSliderClass", 127905543, "oI2dElementClass", 1, 0, false},
		{"oC2dScrollableClass", 140135971, "oI2dElementClass", 1, 0, false},
		{"oC2dMultiChoiceClass", 127906164, "oI2dElementClass", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	oC2dElementDesc* box = Part(m_oRoot, "BOX");
	oC2dElementDesc* on = Part(*box, "CHECKBOX_ON");
	oC2dElementDesc* off = Part(*box, "CHECKBOX_OFF");
	oC2dCheckboxClass* check = Build<oC2dCheckboxClass>(*box);
	ASSERT_NE(check, nullptr);
	oSCounter<oC2dCheckboxClass> changed;
	// Bound before the first SetCurrentValue, so that the count of 0 below really shows that
	// setting a value is silent.
	check->m_oOnChanged = oC2dCheckboxClass::oTChanged(&changed, &oSCounter<oC2dCheckboxClass>::On);
	check->SetCurrentValue(true);
	EXPECT_TRUE(check->GetCurrentValue());
	EXPECT_EQ(changed.m_uCalls, 0u) << "setting calls nothing";
	// The press arrives on the part that is showing. The flip hides that part, so the focus has to
	// move to the other one or it would stay on a hidden window.
	Fire(*on);
	EXPECT_FALSE(check->GetCurrentValue()) << "pressing the shown on part unchecks";
	EXPECT_TRUE(off->GetWindow()->IsVisible());
	EXPECT_EQ(m_oMgr.GetFocus(), off->GetWindow()) << "the off part takes the focus";
	EXPECT_EQ(changed.m_uCalls, 1u);
	Fire(*off);
	EXPECT_TRUE(check->GetCurrentValue());
	EXPECT_EQ(m_oMgr.GetFocus(), on->GetWindow());
}

TEST_F(UiElementClasses, SliderClicksAndStepsWithinItsRange)
{
	oC2dElementDesc* slider = Part(m_oRoot, "VOLUME");
	oC2dElementDesc* zone = Part(*slider, "SL_MOUSE_ZONE");
	// The track's position and width define the range of a click: x = 0.2 gives the value 0 and x
	// = 0.7 gives 1.
	oC2dElementDesc* bg = Part(*slider, "SL_CURSORBG", oCVec2(0.2f, 0.5f), oCVec2(0.5f, 0.2f));
	oC2dElementDesc* cursor = Part(*bg, "SL_CURSOR");
	oC2dElementDesc* row = Part(*slider, "ROW");
	// SL_LESS sits one level deeper than SL_MORE, so the class has to search below its direct
	// children to find it.
	oC2dElementDesc* less = Part(*row, "SL_LESS");
	oC2dElementDesc* more = Part(*slider, "SL_MORE");
	oC2dSliderClass* s = Build<oC2dSliderClass>(*slider);
	ASSERT_NE(s, nullptr);
	EXPECT_FALSE(zone->GetWindow()->IsNavigable()) << "directions skip the mouse zone";
	oSCounter<oC2dSliderClass> changed;
	s->m_oOnChanged = oC2dSliderClass::oTChanged(&changed, &oSCounter<oC2dSliderClass>::On);
	Fire(*zone, 0.3f);
	EXPECT_FLOAT_EQ(s->GetCurrentValue(), 0.2f) << "(0.3 - 0.2) / 0.5";
	// The cursor is placed inside the track, so its x fraction equals the value itself.
	EXPECT_FLOAT_EQ(cursor->m_v2Pos.m_fX, 0.2f);
	struct
	{
		char const* m_pWhy;
		float m_fFrom;
		bool m_bMore;
		float m_fTo;
		unsigned m_uCalls;
	} const steps[] = {
		{"0.95 + 0.1 stops at 1", 0.95f, true, 1.f, 1},
		{"at 1 a more-press does nothing", 1.f, true, 1.f, 0},
		{"0.05 - 0.1 stops at 0", 0.05f, false, 0.f, 1},
		{"at 0 a less-press (found below a row) does nothing", 0.f, false, 0.f, 0},
	};
	for (auto const& step : steps)
	{
		s->SetCurrentValue(step.m_fFrom);
		// Reset after the starting value is set, so only the press is counted. A press that cannot
		// move the value must not report a change.
		changed.m_uCalls = 0;
		Fire(step.m_bMore ? *more : *less);
		EXPECT_FLOAT_EQ(s->GetCurrentValue(), step.m_fTo) << step.m_pWhy;
		EXPECT_EQ(changed.m_uCalls, step.m_uCalls) << step.m_pWhy;
	}
}

TEST_F(UiElementClasses, MultiChoiceArrowsAndItsClearedState)
{
	oC2dElementDesc* choice = Part(m_oRoot, "MODE");
	oC2dElementDesc* prev = Part(*choice, "ENUM_PREV");
	oC2dElementDesc* next = Part(*choice, "ENUM_NEXT");
	oC2dLabelDesc* value = Part<oC2dLabelDesc>(*choice, "VALUE");
	// The label's own text has to be set before the build. It is what the label shows again once
	// no choice is current.
	value->m_sTempText = "Mode";
	oC2dMultiChoiceClass* c = Build<oC2dMultiChoiceClass>(*choice);
	ASSERT_NE(c, nullptr);
	c->AddChoice(oCTStrLiteral<char>("Only"), 7);
	ASSERT_TRUE(c->SetCurrentChoiceIndex(0));
	Fire(*next);
	Fire(*prev);
	EXPECT_EQ(c->GetCurrentChoiceIndex(), 0u) << "one choice ignores the arrows";
	c->AddChoice(oCTStrLiteral<char>("Two"), 8);
	c->AddChoice(oCTStrLiteral<char>("Three"), 9);
	// From index 0, one step back among three choices gives index 2.
	Fire(*prev);
	EXPECT_EQ(c->GetCurrentChoiceIndex(), 2u) << "back from the first wraps to the last";
	EXPECT_STREQ(value->GetWindow()->GetTitle().GetPtr(), "Three");
	EXPECT_EQ(c->FindChoiceIndexFromText(oCTStrLiteral<char>("Two")), 1u);

	// Index 2 was current, so clearing the list must also reset the index, or it would point past
	// the end of an empty list.
	c->ClearAllChoices();
	EXPECT_EQ(c->GetCurrentChoiceIndex(), oC2dMultiChoiceClass::c_uNone) << "no choice stays current";
	EXPECT_TRUE(c->GetCurrentChoiceText().IsEmpty());
	EXPECT_STREQ(value->GetWindow()->GetTitle().GetPtr(), "Mode") << "the label's own text";
	EXPECT_FALSE(c->SetCurrentChoiceIndex(0)) << "an index past the count is refused";
	// With no choices left, index 0 does not exist, so the call must change neither the list nor
	// the label.
	c->ChangeChoiceText(0, oCTStrLiteral<char>("Ghost"));
	EXPECT_STREQ(value->GetWindow()->GetTitle().GetPtr(), "Mode");
}

TEST_F(UiElementClasses, ScrollableMaximumWheelAndSmoothing)
{
	oC2dElementDesc* list = Part(m_oRoot, "LIST", oCVec2(0.5f, 0.5f), oCVec2(0.5f, 0.2f)); // 500 x 200
	oC2dElementDesc* content = Part(*list, "CONTENT");
	oC2dElementDesc* ifScroll = Part(*list, "IF_SCROLL");
	oC2dElementDesc* up = Part(*list, "UP");
	oC2dElementDesc* down = Part(*list, "DOWN");
	oC2dScrollableClass* s = Build<oC2dScrollableClass>(*list);
	ASSERT_NE(s, nullptr);
	EXPECT_TRUE(s->IsRegisteredForUpdate());
	EXPECT_EQ(s->m_fMaxScroll, 0.f) << "content as tall as the list";
	oC2dScrollableClass::oSInput wheel;
	wheel.m_iWheel = 1;
	s->Step(0.1f, wheel);
	EXPECT_EQ(s->m_fTargetScroll, 0.f) << "nothing to scroll: the wheel is ignored";
	EXPECT_FALSE(ifScroll->GetWindow()->IsVisible());
	EXPECT_FALSE(up->GetWindow()->IsVisible());
	EXPECT_FALSE(down->GetWindow()->IsVisible());

	// A content of 1200 pixels in a list of 200: maximum 1000.
	content->GetWindow()->SetSize(500, 1200, true);
	// The content was resized directly through its window, so the maximum has to be recomputed by
	// hand: 1200 - 200 = 1000.
	s->RecomputeMaxScroll();
	ASSERT_EQ(s->m_fMaxScroll, 1000.f);
	EXPECT_TRUE(ifScroll->GetWindow()->IsVisible());
	EXPECT_TRUE(down->GetWindow()->IsVisible());
	EXPECT_FALSE(up->GetWindow()->IsVisible()) << "at the top";
	// The target moves by 0.3 * 1000 = 300. The shown scroll covers 5 * 0.1 = 0.5 of the distance
	// in this step and reaches 150, and the content moves up by the same amount.
	s->Step(0.1f, wheel);
	EXPECT_FLOAT_EQ(s->m_fTargetScroll, 300.f) << "one frame of wheel: 30 % of the maximum";
	EXPECT_FLOAT_EQ(s->m_fDisplayedScroll, 150.f) << "the shown scroll moves 5 dt of the way";
	EXPECT_EQ(content->GetWindow()->GetPosition().m_iY, -150);
	EXPECT_TRUE(up->GetWindow()->IsVisible());
	oC2dScrollableClass::oSInput idle;
	for (int i = 0; i < 6; ++i)
		s->Step(0.1f, idle);
	// The distance of 150 is halved six times: 150 / 64 = 2.34, still above the snapping limit of
	// 2.
	EXPECT_NEAR(s->m_fDisplayedScroll, 297.66f, 0.01f) << "halving the distance: 2.34 pixels left";
	// The seventh halving would leave 1.17 pixels, so the scroll goes to its target exactly and
	// does not creep towards it.
	s->Step(0.1f, idle);
	EXPECT_EQ(s->m_fDisplayedScroll, 300.f) << "within 2 pixels it snaps";
	s->SetCurrentScroll(5000.f, false);
	EXPECT_EQ(s->m_fDisplayedScroll, 1000.f) << "clamped, and at once without smoothing";
	s->Step(0.1f, idle);
	EXPECT_FALSE(down->GetWindow()->IsVisible()) << "at the bottom";
}

TEST_F(UiElementClasses, MissingPartsAndWindowsThatGo)
{
	// A slider without its cursor: no behaviour, the screen still builds.
	oC2dElementDesc* slider = Part(m_oRoot, "BROKEN");
	Part(*slider, "SL_MOUSE_ZONE");
	Part(*slider, "SL_CURSORBG");
	// The description drops a behaviour that fails to attach but keeps its window, so a faulty
	// screen is still shown.
	EXPECT_EQ(Build<oC2dSliderClass>(*slider), nullptr);
	EXPECT_NE(slider->GetWindow(), nullptr);
	// Needed before the next Build, which returns null for a tree that still has its windows.
	m_oRoot.Destroy(false);

	// A scrollable whose windows are freed by a delayed destroy leaves the
	// desktop's update before they go.
	oC2dElementDesc* list = Part(m_oRoot, "LIST");
	// IF_SCROLL is left out on purpose: the scrollable attaches without it, so that part is
	// optional.
	for (char const* id : {"CONTENT", "UP", "DOWN"})
		Part(*list, id);
	oC2dScrollableClass* s = Build<oC2dScrollableClass>(*list);
	ASSERT_NE(s, nullptr);
	ASSERT_TRUE(s->IsRegisteredForUpdate());
	m_oRoot.Destroy(true);
	// The registration must end within Destroy itself, not when the windows are finally freed,
	// because an update may run in between.
	EXPECT_FALSE(s->IsRegisteredForUpdate());
	oSTime time;
	time.m_fDelta = 0.1f;
	// The updates let the delayed destruction happen and then run once more, where a scrollable
	// still registered would touch freed windows.
	m_oMgr.CallWindowUpdates(time);
	m_oMgr.CallWindowUpdates(time);
	// The behaviour object belongs to its description and outlives the windows, so s can still be
	// read here.
	EXPECT_EQ(s->m_pContentWindow, nullptr);
}
