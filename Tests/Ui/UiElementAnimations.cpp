// Element animations: the transform at a time, the registry's first-wins
// look-up, windows playing them or following them while they fade, and
// windows letting go of an animation that is unregistered.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Support/TestSerialization.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "UiTestSupport.h"

namespace
{
	// Compares the matrix member by member. The translation is allowed 1e-3 and the other four
	// values 1e-4, because translations here are in pixels around 100, where float error is
	// larger. The trace puts the reason on each failure, so one helper can serve many cases.
	void ExpectMatrix(oCMatrix2 const& m, oCMatrix2 const& want, char const* why)
	{
		SCOPED_TRACE(why);
		EXPECT_NEAR(m.m_f00, want.m_f00, 1e-4f);
		EXPECT_NEAR(m.m_f01, want.m_f01, 1e-4f);
		EXPECT_NEAR(m.m_f10, want.m_f10, 1e-4f);
		EXPECT_NEAR(m.m_f11, want.m_f11, 1e-4f);
		EXPECT_NEAR(m.m_fTx, want.m_fTx, 1e-3f);
		EXPECT_NEAR(m.m_fTy, want.m_fTy, 1e-3f);
	}

	// A scale from (0, 0) at 0 to (1, 1) at 1, linear.
	void MakeGrow(oC2dElementAnim& anim)
	{
		// A default animation already holds keys, so they are cleared first. Otherwise a default
		// key could stay in the ramp, and StoredFormRoundTrips could not count on exactly two
		// scale keys.
		anim.m_oScaleAnim.Clear();
		anim.m_oScaleAnim.SetOrInsertAt(0.f, oCVec2(0.f, 0.f));
		anim.m_oScaleAnim.SetOrInsertAt(1.f, oCVec2(1.f, 1.f));
	}
} // namespace

TEST(UiElementAnimations, TransformAtATime)
{
	oCVec2 const pos(100.f, 50.f), size(200.f, 100.f); // centre (200, 100)
	oC2dElementAnim identity;
	for (float t : {0.f, 0.3f, 1.f})
	{
		// The nines make a call that leaves the matrix unwritten fail, since no case expects them.
		oCMatrix2 m(9, 9, 9, 9, 9, 9);
		identity.UpdateTransform(pos, size, t, m);
		ExpectMatrix(m, oCMatrix2::Identity, "default ramps: the identity at every time");
	}
	EXPECT_NEAR(oC2dElementAnim::Ease(0.5f), 0.5f, 1e-6f);
	EXPECT_NEAR(oC2dElementAnim::Ease(0.f), 0.f, 1e-6f);
	EXPECT_NEAR(oC2dElementAnim::Ease(2.f), 1.f, 1e-6f) << "clamped";

	oC2dElementAnim grow;
	MakeGrow(grow);
	oCMatrix2 m;
	// Scaling about the centre (200, 100) keeps that point fixed, so the translation is 200 - 0.5
	// * 200 = 100 in x and 100 - 0.5 * 100 = 50 in y.
	grow.UpdateTransform(pos, size, 0.5f, m);
	ExpectMatrix(m, oCMatrix2(0.5f, 0.f, 0.f, 0.5f, 100.f, 50.f), "half the size about the centre");
	EXPECT_NEAR(m.TransformPoint(oCVec2(200.f, 100.f)).m_fX, 200.f, 1e-3f);

	oC2dElementAnim drop;
	drop.m_oMoveAnim.Clear();
	drop.m_oMoveAnim.SetOrInsertAt(0.f, oCVec2(0.f, -1.f));
	drop.m_oMoveAnim.SetOrInsertAt(1.f, oCVec2(0.f, 0.f));
	// Move keys are fractions of the element's size, not pixels: -1 times the height of 100 gives
	// a y translation of -100.
	drop.UpdateTransform(pos, size, 0.f, m);
	ExpectMatrix(m, oCMatrix2(1, 0, 0, 1, 0.f, -100.f), "one height up at the start");

	oC2dElementAnim turn;
	turn.m_oRotAnim.Clear();
	// With a single key at 0, the ramp holds its value, so the evaluation at t = 1 still gives the
	// full quarter turn.
	turn.m_oRotAnim.SetOrInsertAt(0.f, float(M_PI / 2));
	turn.UpdateTransform(pos, size, 1.f, m);
	// This point lies 100 pixels to the right of the centre. A quarter turn moves it straight
	// above or below, to y = 0 or 200, and the absolute difference accepts either direction.
	oCVec2 const corner = m.TransformPoint(oCVec2(300.f, 100.f)); // right middle
	EXPECT_NEAR(corner.m_fX, 200.f, 1e-3f) << "a quarter turn about the centre";
	EXPECT_NEAR(std::fabs(corner.m_fY - 100.f), 100.f, 1e-3f);

	oC2dElementAnim empty;
	empty.m_oScaleAnim.Clear();
	empty.m_oMoveAnim.Clear();
	empty.m_oRotAnim.Clear();
	empty.UpdateTransform(pos, size, 0.4f, m);
	ExpectMatrix(m, oCMatrix2::Identity, "ramps without keys are skipped");
}

TEST(UiElementAnimations, RegistryFindsTheFirstOfAName)
{
	oC2dElementAnimMgr& mgr = oC2dElementAnimMgr::Grab();
	oC2dElementAnim first, second;
	first.m_sName = second.m_sName = "Pulse";
	// The registry keeps the addresses of these locals, so both must be unregistered before the
	// test returns.
	mgr.Register2dElemAnim(first);
	mgr.Register2dElemAnim(second);
	EXPECT_EQ(mgr.FindAnim(oCTStrLiteral<char>("Pulse")), &first);
	EXPECT_EQ(mgr.FindAnim(oCTStrLiteral<char>("pulse")), nullptr) << "case-sensitive";
	EXPECT_EQ(mgr.FindAnim(oCTStr<char>()), nullptr);
	mgr.Unregister2dElemAnim(first);
	EXPECT_EQ(mgr.FindAnim(oCTStrLiteral<char>("Pulse")), &second) << "the next one once the first leaves";
	mgr.Unregister2dElemAnim(second);
	// The repeated call checks that removing an animation that has already left is harmless.
	mgr.Unregister2dElemAnim(second);
	EXPECT_EQ(mgr.FindAnim(oCTStrLiteral<char>("Pulse")), nullptr);
}

TEST(UiElementAnimations, StoredFormRoundTrips)
{
	oC2dElementAnim anim;
	MakeGrow(anim);
	anim.m_fDuration = 0.25f;
	anim.m_oRotAnim.SetOrInsertAt(1.f, 2.f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oC2dElementAnim back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(anim, binary), binary));
		EXPECT_EQ(back.m_fDuration, 0.25f);
		// Loading replaces the keys a new object starts with instead of adding to them: two scale
		// keys come back, and the untouched move ramp still has its single default key.
		EXPECT_EQ(back.m_oScaleAnim.GetKeysCount(), 2u);
		EXPECT_EQ(back.m_oRotAnim.EvalAt(1.f), 2.f);
		EXPECT_EQ(back.m_oMoveAnim.GetKeysCount(), 1u);
	}
}

class UiElementAnimationWindows : public oCUiDesktopTest
{
protected:
	void SetUp() override
	{
		oCUiDesktopTest::SetUp();
		MakeGrow(m_oGrow);
		m_oGrow.m_sName = "Grow";
		m_oGrow.m_fDuration = 1.f;
		oC2dElementAnimMgr::Grab().Register2dElemAnim(m_oGrow);
		m_pWindow = m_pDesktop->AddWindow();
		m_pWindow->SetPosition(100, 100);
		m_pWindow->SetSize(200, 100, true);
	}
	// The registry is shared by all tests and refers to this member, so it has to leave before the
	// fixture is destroyed.
	void TearDown() override { oC2dElementAnimMgr::Grab().Unregister2dElemAnim(m_oGrow); }

	oC2dElementAnim m_oGrow;
	oCUIWindow* m_pWindow = nullptr;
};

TEST_F(UiElementAnimationWindows, PlayedByNameOverItsDuration)
{
	EXPECT_FALSE(m_pWindow->PlayAnimation(oCTStrLiteral<char>("Missing"), false));
	EXPECT_FALSE(m_pWindow->PlayAnimation(oCTStr<char>(), false));
	ASSERT_TRUE(m_pWindow->PlayAnimation(oCTStrLiteral<char>("Grow"), false));
	EXPECT_EQ(m_pWindow->GetTransform().m_f00, 0.f) << "the start is shown at once";
	Update(0.5f);
	EXPECT_NEAR(m_pWindow->GetTransform().m_f00, 0.5f, 1e-4f);
	// Update takes a time step, not an absolute time: 0.5 + 0.75 = 1.25 passes the duration of 1,
	// so the play stops on its last key.
	Update(0.75f);
	EXPECT_NEAR(m_pWindow->GetTransform().m_f00, 1.f, 1e-4f) << "a single play ends at its end";
	EXPECT_FALSE(m_pWindow->IsAnimationPlaying());

	ASSERT_TRUE(m_pWindow->PlayAnimation(m_oGrow, true));
	// The new play starts again from 0, so 1.25 wraps to 0.25 and the scale is about 0.25.
	Update(1.25f);
	EXPECT_TRUE(m_pWindow->IsAnimationPlaying()) << "a loop goes on";
	EXPECT_LT(m_pWindow->GetTransform().m_f00, 0.5f) << "wrapped to a quarter";
}

TEST_F(UiElementAnimationWindows, ShowHideAnimationFollowsTheFade)
{
	m_pWindow->SetFadeTime(1.f);
	// Hidden at once, without a fade, so the animation set on the next line starts from the fully
	// hidden state.
	m_pWindow->_SetVisible(false, true);
	m_pWindow->SetShowHideAnimation(&m_oGrow);
	EXPECT_EQ(m_pWindow->GetTransform().m_f00, 0.f) << "hidden: t = 0";
	m_pWindow->_SetVisible(true, false);
	Update(0.5f);
	EXPECT_NEAR(m_pWindow->GetAlpha(), 0.5f, 1e-4f);
	EXPECT_NEAR(m_pWindow->GetTransform().m_f00, 0.5f, 1e-4f) << "half faded in, half grown";
	Update(0.6f);
	EXPECT_NEAR(m_pWindow->GetTransform().m_f00, 1.f, 1e-4f) << "at rest when visible";
	m_pWindow->SetShowHideAnimation(nullptr);
	// Taking the animation away also resets the transform, so no scale stays behind in the window.
	EXPECT_EQ(m_pWindow->GetTransform(), oCMatrix2::Identity);
}

TEST_F(UiElementAnimationWindows, UnregisteringFreesEveryWindowOfIt)
{
	// Freed while two windows use it: neither may touch it afterwards (ASan).
	auto anim = std::make_unique<oC2dElementAnim>();
	MakeGrow(*anim);
	anim->m_sName = "Short";
	oC2dElementAnimMgr::Grab().Register2dElemAnim(*anim);
	oCUIWindow* shown = m_pDesktop->AddWindow();
	shown->SetFadeTime(1.f);
	shown->SetShowHideAnimation(anim.get());
	// One window loops the animation by name and the other follows it through its fade, so both
	// kinds of reference exist when it goes.
	ASSERT_TRUE(m_pWindow->PlayAnimation(oCTStrLiteral<char>("Short"), true));
	shown->_SetVisible(false, false);
	// Unregistering is what makes the windows drop their pointers, so it must come before the
	// object is freed.
	oC2dElementAnimMgr::Grab().Unregister2dElemAnim(*anim);
	anim.reset();
	EXPECT_EQ(shown->GetShowHideAnimation(), nullptr);
	EXPECT_EQ(m_pWindow->GetPlayingAnimation(), nullptr);
	EXPECT_FALSE(m_pWindow->IsAnimationPlaying());
	// A step and a change of visibility are the moments when a window would read its animation, so
	// a pointer left behind would be used here.
	Update(0.5f);
	shown->_SetVisible(true, true);
	EXPECT_EQ(shown->GetTransform(), oCMatrix2::Identity);
}
