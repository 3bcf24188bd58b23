// The game UI component and its four drivers on a spawned entity over a game
// UI desktop of 1920 x 1080 with the "Hud" layer. The widget is built in
// code by a game UI of the test's own (the real one builds it from a level,
// which the road test covers): a root "ROOT" holding a gauge "BAR", a label
// "COUNT" and a plain window "SLOT".
#include <gtest/gtest.h>

#include <string>

#include "Basis/oGameReport.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oIEngine.h"
#include "GameEntity/Ui/oEntityCpntGameUi.h"
#include "Logic/LogicTestTypes.h"
#include "SpawnerTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	constexpr int c_iHud = 0x1190114F;

	class oCUiTestEngine : public oIEngine
	{
	public:
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void _RemoveRenderWindow(oIRenderWindow&) override {}
		void SetUi(oCUIWindowMgr* manager) { m_pUIWindowMgr = manager; }
	};

	template <class T>
	T* oAddChild(oCUIWindow& parent, char const* id)
	{
		T* w = oNew<T>();
		w->SetIdentifier(oCTStr<char>(id));
		parent.AddChild(*w);
		w->SetSize(100, 20, true);
		return w;
	}
} // namespace

// Builds its widget in code, in the layer of its settings, unless told not to.
class oCTestGameUi : public oCEntityCpntGameUi
{
	oREFLECTED_VIRTUAL_CLASS(oCTestGameUi, oCEntityCpntGameUi, 0x7E57C501)

protected:
	void _CreateGameUi() override;
};

class oCTestGameUiSettings : public oCEntityCpntGameUiSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestGameUiSettings, oCEntityCpntGameUiSettings, 0x7E57C502)
public:
	oIMetaClass const* GetCpntMetaClass() const override { return oCTRegisterClass<oCTestGameUi>::MetaClass(); }
	bool m_bBuild = true;
};
void oCTestGameUiSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestGameUiSettings)

// When set, the widget is an instance of this description, laid out over
// the UI's root as a level's widget is.
oC2dElementDesc* s_pWidgetDesc = nullptr;

void oCTestGameUi::_CreateGameUi()
{
	{
		oCGameUiDesktop* desktop = oEntityGameUiDesktop(GrabEntity());
		if (!desktop || !GetSettingsAs<oCTestGameUiSettings>().m_bBuild)
			return;
		if (s_pWidgetDesc)
		{
			oCIntRect const rect = desktop->GetRootRect();
			oCUIWindow* root =
				s_pWidgetDesc->BuildInstance(*desktop->GetGameUiLayer(Settings().m_iGameUiLayerId), rect, false, &GrabHolder().GrabInstanceLayout());
			GrabHolder().InitFromExistingGameUi(*GrabEntity().GetEntityContext()->GetGameScene(), *root, rect);
			GrabHolder().SetVisibleRightNow(false);
			return;
		}
		oCUIWindow* root = oAddChild<oCUIWindow>(*desktop->GetGameUiLayer(Settings().m_iGameUiLayerId), "ROOT");
		oAddChild<oCUIGauge>(*root, "BAR");
		oAddChild<oCUILabel>(*root, "COUNT");
		oAddChild<oCUIWindow>(*root, "SLOT");
		GrabHolder().InitFromExistingGameUi(*GrabEntity().GetEntityContext()->GetGameScene(), *root);
		GrabHolder().SetVisibleRightNow(false);
	}
}
void oCTestGameUi::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestGameUi)

namespace
{
	class UiWidgets : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oEngine.SetUi(&m_oUi);
			m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1920, 1080, true);
			Game().PostModuleInitialization();
			ASSERT_NE(Game().GetGameUiDesktop(), nullptr);
			Game().GetGameUiDesktop()->AddGameUiLayer(c_iHud, oCTStrLiteral<char>("Hud"));
			m_pSpawner = &oAddTestSpawner(m_oLevel);
			// One signal per test component carries every kind: sources
			// that must stay apart publish from components of their own.
			Add<oCTestCpntSettings>("Src");
			Add<oCTestCpntSettings>("Num");
			m_pUi = &Add<oCTestGameUiSettings>("Ui");
			m_pUi->m_iGameUiLayerId = c_iHud;
		}
		void TearDown() override
		{
			if (m_oWorld.m_oRun.GrabScene().IsStarted())
				m_oWorld.m_oRun.Stop();
			m_oWorld.m_oRun.RemoveLevel(m_oLevel);
			m_oUi.CallWindowUpdates(oSTime());
			m_oEngine.SetUi(nullptr);
		}
		oIGame& Game() { return *m_oWorld.m_oRun.GrabScene().GetGame(); }
		template <class S>
		S& Add(char const* name)
		{
			return oAddSpawnerCpnt<S>(*m_pSpawner, name);
		}
		void Begin() { oBeginSpawnerLevel(m_oWorld, m_oLevel); }
		oCEntity& Entity() const { return *m_pSpawner->GetEntity(); }
		template <class C>
		C& Cpnt(char const* name) const
		{
			return *static_cast<C*>(oLogicCpnt(Entity(), name));
		}
		void Publish(oCEntityValueUnion const& v, char const* from = "Src") { oTestCpnt(Entity(), from)->Publish(v); }
		oCUIWindow* Widget(char const* ui = "Ui") const { return Cpnt<oCEntityCpntGameUi>(ui).GetWidget(); }
		oCUIWindow* Child(char const* id) const
		{
			return Widget()->FindChildByIdentifierAndTypeRec(oCTStr<char>(id), *oCTRegisterClass<oCUIWindow>::MetaClass());
		}

		oCUiTestEngine m_oEngine;
		oCUIWindowMgr m_oUi;
		oCUIDesktop* m_pDesktop = nullptr;
		oCGameLevel m_oLevel;
		oSPhaseWorld m_oWorld;
		oCEntitySpawnerGo* m_pSpawner = nullptr;
		oCTestGameUiSettings* m_pUi = nullptr;
	};
} // namespace

TEST(UiWidgetClasses, RegistrationsAndRoundTrips)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntGameUiSettings", 261911253, "oIEntityCpntSettings", 1, 5, false},
		{"oCEntityCpntGameUi", 261911251, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntFrameUiSettings", 266940329, "oIEntityCpntSettings", 1, 3, false},
		{"oCEntityCpntFrameUi", 266940327, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntLabelUiSettings", 266772273, "oIEntityCpntSettings", 1, 3, false},
		{"oCEntityCpntLabelUi", 266772271, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntGaugeUiSettings", 266406524, "oIEntityCpntSettings", 1, 3, false},
		{"oCEntityCpntGaugeUi", 266406521, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntPictureUiSettings", 266925649, "oIEntityCpntSettings", 1, 2, false},
		{"oCEntityCpntPictureUi", 266925652, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntGameUiSettings ui;
	EXPECT_TRUE(ui.m_bFollow3dPosition);
	EXPECT_EQ(ui.m_iGameUiLayerId, -1);
	ui.m_iGameUiLayerId = c_iHud;
	ui.m_fVerticalOffset = 2.2f;
	ui.m_sParentWindowId = "SLOT";
	oExpectLogicRoundTrip(ui);
	oCEntityCpntFrameUiSettings frame;
	frame.m_bUseGameUiLayer = true;
	oExpectLogicRoundTrip(frame);
	oCEntityCpntGaugeUiSettings gauge;
	gauge.m_bVisibleWhenFull = false;
	oExpectLogicRoundTrip(gauge);
	oCEntityCpntPictureUiSettings picture;
	oExpectLogicRoundTrip(picture);

	oCEntityCpntLabelUiSettings label;
	label.m_oString.SetCpntAndSignal("Src", c_iLogicFloat);
	label.m_oInt.SetCpntAndSignal("Src", c_iLogicInt);
	label.Ui_SetPickerType(oSEntityCpntLabelUiPicker::Int);
	EXPECT_TRUE(_oCEntityCpntLabelUiSettings_PickerTypeInt(&label));
	EXPECT_FALSE(_oCEntityCpntLabelUiSettings_PickerTypeString(&label));
	EXPECT_EQ(label.m_oString.GetSignalId(), -1) << "a new type forgets the picked values";
	EXPECT_EQ(label.m_oInt.GetSignalId(), -1);
	oExpectLogicRoundTrip(label);
}

TEST(UiWidgetClasses, FloatTextOfTheLabel)
{
	struct oSCase
	{
		float m_fValue;
		bool m_bPercent, m_bWhole;
		char const* m_szText;
		char const* m_szReason;
	} const cases[] = {
		{0.5f, true, true, "50 %", "a percent, whole"},
		{12.5f, false, false, "12.5 ", "as it is, then a blank"},
		{-2.75f, false, true, "-2 ", "whole truncates toward zero"},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(std::string(oCEntityCpntLabelUi::FormatFloat(c.m_fValue, c.m_bPercent, c.m_bWhole).GetPtr()), c.m_szText) << c.m_szReason;
}

// Older files, typed: a game UI of minor 4 with its plain locator, and a
// frame of minor 0 with its dropped float and no opacity.
TEST(UiWidgetClasses, OlderStoredFormsRead)
{
	auto& ui = oTestNewRecord<oCEntityCpntGameUiSettings>();
	ASSERT_TRUE(oTestLoadObject(ui, oTestReadFile(std::string(TARN_TEST_DATA) + "/Ui/GameUi.minor4.ot"), false));
	EXPECT_EQ(std::string(ui.m_oLocator.m_oLocator.m_sLocatorName.GetPtr()), "Head") << "the plain locator converted";
	EXPECT_EQ(ui.m_fVerticalOffset, 0.25f);
	EXPECT_EQ(ui.m_fHorizontalOffset, 0.5f);
	EXPECT_EQ(ui.m_iGameUiLayerId, 7);
	EXPECT_EQ(std::string(ui.m_sParentWindowId.GetPtr()), "SLOT");
	oExpectLogicRoundTrip(ui);
	oISerializable::DestroyObject(&ui);

	auto& frame = oTestNewRecord<oCEntityCpntFrameUiSettings>();
	ASSERT_TRUE(oTestLoadObject(frame, oTestReadFile(std::string(TARN_TEST_DATA) + "/Ui/FrameUi.minor0.ot"), false));
	EXPECT_EQ(std::string(frame.m_oTarget.m_sIdentifier.GetPtr()), "BAR");
	EXPECT_FALSE(frame.m_bUseGameUiLayer);
	EXPECT_EQ(frame.m_oOpacity.GetDefaultValue().GetFloat(), 1.f) << "no opacity before minor 1";
	EXPECT_EQ(frame.m_oVisible.GetDefaultValue().GetBool(), false);
	oExpectLogicRoundTrip(frame);
	oISerializable::DestroyObject(&frame);
}

// Hidden from its build until activated; the widget shows, hides and shows
// again with the component.
TEST_F(UiWidgets, GameUiShowsWhileActive)
{
	Begin();
	oCEntityCpntGameUi& ui = Cpnt<oCEntityCpntGameUi>("Ui");
	ASSERT_TRUE(ui.IsBuilt());
	EXPECT_EQ(Widget()->GetParent(), Game().GetGameUiDesktop()->GetGameUiLayer(c_iHud)) << "in its layer";
	EXPECT_FALSE(Widget()->IsVisible());
	oIEntityCpnt::SafeActivate(&ui);
	EXPECT_TRUE(Widget()->IsVisible());
	EXPECT_TRUE(ui.IsConnectedToLastUpdate()) << "placed every frame";
	oIEntityCpnt::SafeDeactivate(&ui);
	EXPECT_FALSE(Widget()->IsVisible());
	EXPECT_FALSE(ui.IsConnectedToLastUpdate());
	oIEntityCpnt::SafeActivate(&ui);
	EXPECT_TRUE(Widget()->IsVisible());
}

// A widget laid out over the UI's root is laid out again when the window is
// resized, as it is placed.
TEST_F(UiWidgets, AWidgetFollowsAResizeOfTheWindow)
{
	// ROOT and BADGE in units of the reference height.
	oC2dElementDesc root;
	root.m_sIdentifier = "ROOT";
	root.m_bAbsSize = true;
	root.m_v2Size = oCVec2(0.2f, 0.1f);
	oC2dElementDesc* badge = oNew<oC2dElementDesc>();
	badge->m_sIdentifier = "BADGE";
	badge->m_bAbsSize = true;
	badge->m_v2Size = oCVec2(0.05f, 0.05f);
	root.AddChild(*badge);
	s_pWidgetDesc = &root;
	Begin();
	s_pWidgetDesc = nullptr;
	oCEntityCpntGameUi& ui = Cpnt<oCEntityCpntGameUi>("Ui");
	ASSERT_TRUE(ui.IsBuilt());
	oIEntityCpnt::SafeActivate(&ui);
	ASSERT_NE(Child("BADGE"), nullptr);
	EXPECT_EQ(Widget()->GetSize(), oCInt2(384, 108));
	EXPECT_EQ(Child("BADGE")->GetSize(), oCInt2(96, 54));
	m_pDesktop->SetSize(960, 540, true);
	ui.LastUpdate(oSTime());
	EXPECT_EQ(Widget()->GetSize(), oCInt2(192, 54)) << "as if built at 960 x 540";
	EXPECT_EQ(Child("BADGE")->GetSize(), oCInt2(48, 27));
	EXPECT_EQ(ui.GrabHolder().GetLaidOutRect().m_i2Size, oCInt2(960, 540));
	// The descriptions go with this test: the widget first.
	m_oWorld.m_oRun.Stop();
}

// Parented under another game UI: the root for an empty or unknown
// identifier, the named window otherwise; a parent that built nothing
// leaves the widget in its layer; unlinking brings it back.
TEST_F(UiWidgets, GameUiParentsUnderAnotherWidget)
{
	struct oSChild
	{
		char const* m_szName;
		char const* m_szParent;
		char const* m_szWindow;
		char const* m_szUnder; // null: its layer
	} const children[] = {
		{"Root", "Ui", "", "ROOT"},
		{"Unknown", "Ui", "NOPE", "ROOT"},
		{"Named", "Ui", "SLOT", "SLOT"},
		{"Orphan", "Empty", "", nullptr},
	};
	oCTestGameUiSettings& empty = Add<oCTestGameUiSettings>("Empty");
	empty.m_iGameUiLayerId = c_iHud;
	empty.m_bBuild = false;
	for (oSChild const& c : children)
	{
		oCTestGameUiSettings& s = Add<oCTestGameUiSettings>(c.m_szName);
		s.m_iGameUiLayerId = c_iHud;
		s.m_oParentGameUi.SetCpntName(oCTStr<char>(c.m_szParent));
		s.m_sParentWindowId = c.m_szWindow;
	}
	Begin();
	oCUIWindow* layer = Game().GetGameUiDesktop()->GetGameUiLayer(c_iHud);
	for (oSChild const& c : children)
	{
		SCOPED_TRACE(c.m_szName);
		oCUIWindow* parent = Widget(c.m_szName)->GetParent();
		if (c.m_szUnder)
			EXPECT_EQ(std::string(parent->GetIdentifier().GetPtr()), c.m_szUnder);
		else
			EXPECT_EQ(parent, layer);
	}
	oCEntityCpntGameUi& named = Cpnt<oCEntityCpntGameUi>("Named");
	named.Unlink();
	EXPECT_EQ(Widget("Named")->GetParent(), layer) << "back in its layer";
	named.Link();
}

// A layer id the desktop lacks gives the level-check line.
TEST_F(UiWidgets, MissingLayerIsReported)
{
	m_pUi->m_iGameUiLayerId = 7;
	Begin();
	oCGameReport report;
	m_pUi->GameCheck(oSGameCheck::PreStart, report, m_pSpawner->GrabEntitySettings());
	bool found = false;
	for (oCGameReportEntry const* e : report.GetEntries())
		found = found || std::string(e->GetText().GetPtr()).find(" : Cannot find a GameUi Layer with id 7") != std::string::npos;
	EXPECT_TRUE(found);
}

// The frame: a false visible source ignores opacity changes, true applies
// the current opacity, 0 hides; an offset of 10 on a desktop 1080 high
// moves 108 to the right whatever the width.
TEST_F(UiWidgets, FrameFollowsVisibilityOpacityAndOffset)
{
	oCEntityCpntFrameUiSettings& f = Add<oCEntityCpntFrameUiSettings>("Frame");
	f.m_oTarget.m_sIdentifier = "SLOT";
	f.m_oVisible.SetCpntAndSignal("Num", c_iLogicBool);
	f.m_oOpacity.SetCpntAndSignal("Src", c_iLogicFloat);
	f.m_oHorizontalOffset.GrabDefaultValue().SetValue(10.f);
	Begin();
	oCEntityCpntFrameUi& frame = Cpnt<oCEntityCpntFrameUi>("Frame");
	ASSERT_EQ(frame.GetWindow(), Child("SLOT"));
	oCMatrix2 const before = frame.GetWindow()->GetTransform();
	Publish(oCEntityValueUnion(false), "Num");
	oIEntityCpnt::SafeActivate(&frame);
	EXPECT_FALSE(frame.GetWindow()->IsVisible()) << "the visible source is false";
	EXPECT_FLOAT_EQ(frame.GetWindow()->GetTransform().m_fTx - before.m_fTx, 108.f);
	Publish(oCEntityValueUnion(0.5f));
	EXPECT_FALSE(frame.GetWindow()->IsVisible()) << "opacity ignored while invisible";
	Publish(oCEntityValueUnion(true), "Num");
	EXPECT_TRUE(frame.GetWindow()->IsVisible());
	EXPECT_EQ(frame.GetWindow()->GetAlphaWhenVisible(), 0.5f) << "the current opacity";
	Publish(oCEntityValueUnion(0.f));
	EXPECT_FALSE(frame.GetWindow()->IsVisible()) << "opacity 0 hides";
}

// The gauge at exactly 1 hides when it should not show full; 0.999 shows.
// The label of type Int shows its int source alone.
TEST_F(UiWidgets, GaugeAndLabelFollowTheirSources)
{
	oCEntityCpntGaugeUiSettings& g = Add<oCEntityCpntGaugeUiSettings>("Gauge");
	g.m_oRatio.SetCpntAndSignal("Src", c_iLogicFloat);
	g.m_bVisibleWhenFull = false;
	oCEntityCpntLabelUiSettings& l = Add<oCEntityCpntLabelUiSettings>("Label");
	l.m_oTarget.m_sIdentifier = "COUNT";
	l.m_ePickerType = oSEntityCpntLabelUiPicker::Int;
	l.m_oInt.SetCpntAndSignal("Num", c_iLogicInt);
	l.m_oFloat.SetCpntAndSignal("Src", c_iLogicFloat);
	l.m_oString.SetCpntAndSignal("Src", 265472356 + oCEntityValueUnion::String);
	Begin();
	oCEntityCpntGaugeUi& gauge = Cpnt<oCEntityCpntGaugeUi>("Gauge");
	oCEntityCpntLabelUi& label = Cpnt<oCEntityCpntLabelUi>("Label");
	ASSERT_NE(gauge.GetGauge(), nullptr) << "the first gauge for an empty identifier";
	ASSERT_NE(label.GetLabel(), nullptr);
	oIEntityCpnt::SafeActivate(&gauge);
	oIEntityCpnt::SafeActivate(&label);
	EXPECT_FALSE(gauge.GetGauge()->IsVisible()) << "full at the default ratio 1";
	Publish(oCEntityValueUnion(0.999f));
	EXPECT_TRUE(gauge.GetGauge()->IsVisible());
	EXPECT_EQ(gauge.GetGauge()->GetValue(), 0.999f);
	Publish(oCEntityValueUnion(1.f));
	EXPECT_FALSE(gauge.GetGauge()->IsVisible());

	EXPECT_EQ(std::string(label.GetLabel()->GetTitle().GetPtr()), "0");
	Publish(oCEntityValueUnion(7), "Num");
	EXPECT_EQ(std::string(label.GetLabel()->GetTitle().GetPtr()), "7");
	Publish(oCEntityValueUnion(oCTStrLiteral<char>("text")));
	Publish(oCEntityValueUnion(3.5f));
	EXPECT_EQ(std::string(label.GetLabel()->GetTitle().GetPtr()), "7") << "the float and string sources are not read";
	oIEntityCpnt::SafeDeactivate(&label);
	Publish(oCEntityValueUnion(9), "Num");
	EXPECT_EQ(std::string(label.GetLabel()->GetTitle().GetPtr()), "7") << "the last text stays";
}

// Bad input: a game UI that builds nothing leaves every driver without a
// window, and nothing breaks.
TEST_F(UiWidgets, NothingBuiltDrivesNothing)
{
	oCEntityCpntGaugeUiSettings& g = Add<oCEntityCpntGaugeUiSettings>("Gauge");
	g.m_oTarget.m_oGameUi.SetCpntName(oCTStrLiteral<char>("Plain"));
	oCEntityCpntGameUiSettings& plain = Add<oCEntityCpntGameUiSettings>("Plain");
	plain.m_rUiLevel = oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Missing.level.ot"));
	plain.m_iGameUiLayerId = c_iHud;
	Begin();
	oCEntityCpntGameUi& ui = Cpnt<oCEntityCpntGameUi>("Plain");
	EXPECT_FALSE(ui.IsBuilt());
	oIEntityCpnt::SafeActivate(&ui);
	EXPECT_FALSE(ui.IsConnectedToLastUpdate());
	oCEntityCpntGaugeUi& gauge = Cpnt<oCEntityCpntGaugeUi>("Gauge");
	EXPECT_EQ(gauge.GetGauge(), nullptr);
	oIEntityCpnt::SafeActivate(&gauge);
}
