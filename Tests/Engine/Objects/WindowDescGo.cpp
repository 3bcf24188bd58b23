// The screen file's root object: building on start under the first desktop
// with the show fade, script calls on elements, windows gone when it stops
// or unregisters, and its stored forms (older minors keep the defaults).
#include <gtest/gtest.h>

#include <string>

#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	class WindowDescGo : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1280, 720, true);
			m_oGo.m_bAutoBuild = true;
			m_oGo.m_fShowHideTime = 0.5f;
			m_pTitle = oNew<oC2dElementDesc>();
			m_pTitle->m_sIdentifier = "TITLE";
			m_pTitle->m_v2Size = oCVec2(0.5f, 0.5f);
			m_oGo.m_oRootElement.AddChild(*m_pTitle);
		}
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

TEST_F(WindowDescGo, BuildsOnStartAndFadesIn)
{
	m_oGo._GameRegister();
	EXPECT_TRUE(m_oGo.m_oRootElement.IsRegistered());
	EXPECT_EQ(m_oGo.m_oRootElement.GetGameOwner(), &m_oGo);
	EXPECT_EQ(m_pTitle->GetGameOwner(), &m_oGo);
	m_oGo._GameStart();
	oCUIWindow* root = m_oGo.GetRootWindow();
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->GetParent(), m_pDesktop);
	EXPECT_EQ(root->GetRect(), oCIntRect(0, 0, 1280, 720));
	EXPECT_EQ(m_pTitle->GetWindow()->GetRect(), oCIntRect(320, 180, 640, 360));
	EXPECT_EQ(root->GetAlpha(), 0.f) << "hidden at once, then shown with the fade";
	Update(0.25f);
	EXPECT_NEAR(root->GetAlpha(), 0.5f, 1e-4f);
	Update(0.5f);
	EXPECT_EQ(root->GetAlpha(), 1.f);

	m_oGo.Sc_SetElementText(oCTString<char>("TITLE"), oCTString<char>("Hello"));
	EXPECT_EQ(oStr(m_pTitle->GetWindow()->GetTitle()), "Hello");
	m_oGo.Sc_HideElement(oCTString<char>("TITLE"));
	EXPECT_FALSE(m_pTitle->GetWindow()->IsVisible());
	m_oGo.Sc_ShowElement(oCTString<char>("TITLE"));
	EXPECT_TRUE(m_pTitle->GetWindow()->IsVisible());
	m_oGo.Sc_ShowElement(oCTString<char>("NONE"));

	m_oGo.Sc_HideRightNow();
	EXPECT_EQ(m_oGo.GetRootWindow(), nullptr);
	m_oGo.Sc_Show();
	EXPECT_NE(m_oGo.GetRootWindow(), nullptr) << "shown again: built again";
	m_oGo._GameStop();
	EXPECT_EQ(m_oGo.GetRootWindow(), nullptr);
	Update(0.f);
	EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());
	m_oGo._GameUnregister();
	EXPECT_FALSE(m_oGo.m_oRootElement.IsRegistered());
}

TEST_F(WindowDescGo, BuildsOnlyWhenAskedAndVisible)
{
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
			EXPECT_EQ(go.GetRootWindow()->GetAlpha(), 1.f) << "no show time: shown at once";
		go._GameUnregister();
		EXPECT_EQ(go.GetRootWindow(), nullptr) << "unregistering destroys the windows";
	}
}

TEST_F(WindowDescGo, StoredForm)
{
	m_oGo.m_oEditionParam.m_fEditRatio = 0.5f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oC2dWindowDescGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oGo, binary), binary));
		EXPECT_TRUE(back.m_bAutoBuild);
		EXPECT_EQ(back.m_fShowHideTime, 0.5f);
		EXPECT_EQ(back.m_oEditionParam.m_fEditRatio, 0.5f);
		ASSERT_NE(back.m_oRootElement.FindChild(oCTStrLiteral<char>("TITLE")), nullptr);
		EXPECT_EQ(back.m_oRootElement.FindChild(oCTStrLiteral<char>("TITLE"))->GetParent(), &back.m_oRootElement);
	}
	// A negative show time reads as 0.
	m_oGo.m_fShowHideTime = -2.f;
	oC2dWindowDescGo back;
	ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oGo, false), false));
	EXPECT_EQ(back.m_fShowHideTime, 0.f);
}
