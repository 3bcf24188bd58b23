// Button, scroll-bar and scroll-panel descriptions: which buttons are event
// sources and where their clicks land, the older stored forms (a minor-0
// button, a minor-4 scroll panel whose inline block overrides its style),
// bar thickness measured against the screen or the panel, round trips, and
// the short names of buttons and labels.
#include "UiDescFixtures.h"
#include "UiRecording2d.h"

#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/Descriptions/oUIControlDescs.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIScroll.h"

namespace
{
	// Builds control descriptions into live windows, and loads and saves them as streams. The
	// fixture is its own event sink: OnEvent collects click positions, which a test compares with
	// fractions of the button's size. The older forms are spelled out field by field, because the
	// stored fields carry no names and are told apart by order and type letter alone. Building,
	// layout and destruction happen on the desktop; the round trips and short names need none.
	class UiControlDescs : public oCUiDrawTest
	{
	public:
		void OnEvent(oC2dElementEvent& event) { m_av2Clicks.push_back(event.GetClickPosition()); }

	protected:
		void SetUp() override
		{
			oCUiDrawTest::SetUp();
			// Comes after the base SetUp because it uses the desktop made there. The height of
			// 1080 is what the bar thickness is worked out from below.
			m_pDesktop->SetSize(1920, 1080, true);
		}
		std::vector<oCVec2> m_av2Clicks;
	};

	// A text texture reference: archive and path.
	std::string const c_sNoRef = "s|(null)=\ns|(null)=\n";
	// Five fields in order: a number, two strings, a number and a string. A field more or less
	// would shift whatever is read after them.
	std::string const c_sNoSentence = "u|(null)=3\ns|(null)=\ns|(null)=\nu|(null)=4294967295\ns|(null)=\n";
} // namespace

TEST_F(UiControlDescs, ButtonsWithAnIdentifierAreEventSourcesWithTheClickAsFractions)
{
	// Name, class id, parent, then major and minor version. The panel is registered as 1.5 here,
	// while the stored text further down declares 1.4 and so takes the older reading path.
	oSTestClassRegistration const rows[] = {
		{"oC2dButtonDesc", 126437327, "oC2dElementDesc", 1, 5, false},
		{"oC2dScrollBarDesc", 200243872, "oC2dElementDesc", 1, 1, false},
		{"oCUIScrollPanelDesc", 12617668, "oC2dElementDesc", 1, 5, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	struct
	{
		char const* m_pWhy;
		char const* m_pId;
		bool m_bSource;
	} const cases[] = {
		{"an identifier: navigable, clicks fire the event", "OK", true},
		{"no identifier: not navigable, no event", "", false},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		oC2dButtonDesc desc;
		desc.m_sIdentifier = c.m_pId;
		desc.m_sTempText = "Ok";
		// The call is set in both cases, so the identifier alone decides whether a click reports
		// anything.
		desc.SetCall(oT2dElementCall(this, &UiControlDescs::OnEvent), oCTStr<char>(), false);
		oCUIWindow* window = desc.Build(*m_pDesktop);
		ASSERT_NE(window, nullptr);
		oCUIPictureButton* button = desc.GetButton();
		ASSERT_NE(button, nullptr);
		// A fixed size makes the fractions exact: the click at (30, 10) on 120 x 40 gives 30 / 120
		// = 0.25 and 10 / 40 = 0.25.
		button->SetSize(120, 40, true);
		EXPECT_EQ(button->IsNavigable(), c.m_bSource);
		EXPECT_EQ(button->m_bHandCursor, c.m_bSource);
		EXPECT_EQ(button->m_oClickHandler.IsValid(), c.m_bSource);
		EXPECT_EQ(oStr(button->GetTitle()), "Ok");
		m_av2Clicks.clear();
		oCUIEvent click(button, oCInt2(30, 10), oCUIMouseBtnStatus());
		// The handler is called directly, so the case without an identifier shows that the
		// description itself stays silent, and not merely that the button has no handler.
		desc._OnButtonPressed(click);
		if (c.m_bSource)
		{
			ASSERT_EQ(m_av2Clicks.size(), 1u);
			EXPECT_EQ(m_av2Clicks[0], oCVec2(0.25f, 0.25f));
		}
		else
			EXPECT_TRUE(m_av2Clicks.empty());
		desc.Destroy(false);
	}
}

TEST_F(UiControlDescs, OlderFormsAndBarThicknessAgainstTheScreen)
{
	// Button minor 0: the sentence, the font, the two pictures.
	oC2dButtonDesc button;
	// The stream ends after the three references, so colours, zoom and picture rectangles are not
	// in it. The checks that follow pin the values these come out with when an old button is
	// loaded.
	ASSERT_TRUE(oTestLoadObject(button, oUiDescHeader("oC2dButtonDesc", 126437327, 0) + oUiDescBase("B") + c_sNoSentence + c_sNoRef + c_sNoRef + c_sNoRef + "}\n",
		false));
	EXPECT_EQ(button.m_oTextColor, oColors::Black);
	EXPECT_EQ(button.m_oTextColorHover, oColors::White);
	EXPECT_EQ(button.m_fTextZoom, 0.9f);
	EXPECT_EQ(button.m_oPictureUvs, oCFloatRect(0.f, 0.f, 1.f, 1.f));
	EXPECT_EQ(button.m_oPictureUvsHover, oCFloatRect(0.f, 0.f, 1.f, 1.f));

	// Scroll panel minor 4: the inline block (direction 0) overrides the embedded style (vertical).
	std::string style = "(null)=C4\n{\nu|(null)=1\nb|(null)=0\nb|(null)=0\nf|(null)=1\nf|(null)=1\nb|(null)=0\nb|(null)=0\nf|(null)=1\n";
	// The loops only repeat runs of fields: 3 references of two strings, 12 floats, 6 integers,
	// then 6 groups of two flags and two floats. The counts have to match what the loader reads
	// for this version of the style.
	for (unsigned i = 0; i < 3; ++i)
		style += c_sNoRef;
	for (unsigned i = 0; i < 3; ++i)
		style += "f|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\n";
	for (unsigned i = 0; i < 3; ++i)
		style += "i|(null)=1\ni|(null)=1\n";
	for (unsigned i = 0; i < 6; ++i)
		style += "b|(null)=0\nb|(null)=0\nf|(null)=0\nf|(null)=0\n";
	style += "f|(null)=0\nf|(null)=0\nf|(null)=0\nu|(null)=1\nu|(null)=1\nu|(null)=1\nu|(null)=1\nu|(null)=1\nu|(null)=1\n"
			 "b|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nf|(null)=0\n}\n";
	// The head lists five classes, 0 to 4, each with its id, version and parent. "Object=C2" picks
	// the panel from that list and the embedded style opens with C4, so the order of the entries
	// matters.
	std::string const panel4 = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n*Class0=oISerializable[1941868](1.0)\n"
							   "*Class1=oC2dElementDesc[126437069](1.11)<[1941868]\n*Class2=oCUIScrollPanelDesc[12617668](1.4)<[126437069]\n"
							   "*Class3=oI2dElementStyle[12668469](1.0)<[1941868]\n*Class4=oCUISplitScrollBarStyle[262099201](1.3)<[12668469]\n"
							   "*Objects=0\nObject=C2\n{\n" +
							   oUiDescBase("LIST") + c_sNoRef + c_sNoRef + c_sNoRef +
							   "i|(null)=0\nb|(null)=0\nb|(null)=1\nf|(null)=0.02\nf|(null)=0.1\nb|(null)=1\nb|(null)=0\n"
							   "b|(null)=0\nf|(null)=0\nb|(null)=0\nb|(null)=0\n" +
							   style + "s|(null)=\n}\n";
	oCUIScrollPanelDesc desc;
	ASSERT_TRUE(oTestLoadObject(desc, panel4, false));
	EXPECT_EQ(desc.m_oScrollBarStyle.m_uDirection, 0u) << "the inline direction wins";
	// The embedded style holds no true flag and no 0.02, so this value and the two after it can
	// only have come from the inline block.
	EXPECT_TRUE(desc.m_oScrollBarStyle.m_bScreenRelative);
	EXPECT_EQ(desc.m_oScrollBarStyle.m_fThicknessRatio, 0.02f);
	EXPECT_TRUE(desc.m_oScrollBarStyle.m_bEndAnchored);
	ASSERT_NE(desc.Build(*m_pDesktop), nullptr);
	ASSERT_NE(desc.GetPanel(), nullptr);
	EXPECT_EQ(desc.GetPanel()->GetDirection(), oSScrollDir::Horizontal);

	// Against the screen (1080 × 0.02 = 21.6 → 22) whatever the panel's size.
	for (float size : {0.2f, 0.6f})
	{
		// The new size takes effect in the layout pass of the next line, which also works out the
		// thickness again.
		desc.SetSizeY(size);
		desc.UpdateWindowsRectRec(m_pDesktop->GetRect());
		EXPECT_EQ(desc.GetPanel()->m_iBarThickness, 22) << size;
	}
	// Changing the flag does nothing to the built panel until the layout pass is run again.
	desc.m_oScrollBarStyle.m_bScreenRelative = false;
	desc.UpdateWindowsRectRec(m_pDesktop->GetRect());
	EXPECT_EQ(desc.GetPanel()->m_iBarThickness, o2dRound(0.02f * float(desc.GetPanel()->GetWidth()))) << "against its width";
	desc.Destroy(false);
}

TEST(UiControlDescsStored, EveryClassRoundTrips)
{
	oC2dElementDesc root;
	// One child of each kind, added in the order button, bar, panel; the casts after loading
	// depend on that order.
	oC2dButtonDesc* button = oNew<oC2dButtonDesc>();
	button->m_sTempText = "Go";
	button->m_fTextZoom = 0.5f;
	button->m_oPictureUvsHover = oCFloatRect(0.5f, 0.f, 0.5f, 1.f);
	button->m_oPictureColorHover = oColors::Red;
	oC2dScrollBarDesc* bar = oNew<oC2dScrollBarDesc>();
	bar->m_iDirection = 0;
	bar->m_fCursorSizeRatio = 0.25f;
	oCUIScrollPanelDesc* panel = oNew<oCUIScrollPanelDesc>();
	panel->m_sScrollBarStyleName = "Bar";
	panel->m_oScrollBarStyle.m_fScrollSpeed = 2.f;
	root.AddChild(*button);
	root.AddChild(*bar);
	root.AddChild(*panel);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oC2dElementDesc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(root, binary), binary));
		// Has to stop the test on failure, because the next lines index three children.
		ASSERT_EQ(back.GetChildren().GetLength(), 3u);
		// The casts are unchecked. Each class is asserted below before a member of that object is
		// read.
		auto* b = static_cast<oC2dButtonDesc*>(back.GetChildren()[0]);
		auto* s = static_cast<oC2dScrollBarDesc*>(back.GetChildren()[1]);
		auto* p = static_cast<oCUIScrollPanelDesc*>(back.GetChildren()[2]);
		ASSERT_EQ(b->GetMetaClass(), oCTRegisterClass<oC2dButtonDesc>::MetaClass());
		EXPECT_EQ(oStr(b->m_sTempText), "Go");
		EXPECT_EQ(b->m_fTextZoom, 0.5f);
		EXPECT_EQ(b->m_oPictureUvsHover, oCFloatRect(0.5f, 0.f, 0.5f, 1.f));
		EXPECT_EQ(b->m_oPictureColorHover, oColors::Red);
		ASSERT_EQ(s->GetMetaClass(), oCTRegisterClass<oC2dScrollBarDesc>::MetaClass());
		EXPECT_EQ(s->m_iDirection, 0);
		EXPECT_EQ(s->m_fCursorSizeRatio, 0.25f);
		ASSERT_EQ(p->GetMetaClass(), oCTRegisterClass<oCUIScrollPanelDesc>::MetaClass());
		EXPECT_EQ(oStr(p->m_sScrollBarStyleName), "Bar");
		EXPECT_EQ(p->m_oScrollBarStyle.m_fScrollSpeed, 2.f);
	}
}

// Buttons and labels name themselves alike; only the fallback for an element
// with nothing to show differs.
TEST(UiControlDescsShortName, IdentifierElseTemporaryTextElseSentence)
{
	oCLocalSentence named;
	named.Set(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Menus.csv"), oCTStrLiteral<char>("TITLE"));
	oCTString<char> sentence;
	// The expected text is taken from the sentence itself, so the cases test which source wins and
	// not how a sentence is spelled.
	named.BuildShortName(sentence);
	oC2dButtonDesc const plain;
	// Taken from a button with nothing set: its class label is the fallback that the last case
	// expects, where the label gives an empty name.
	std::string const buttonClass = oStr(plain.GetMetaClass()->GetLabel());
	struct oSCase
	{
		char const* identifier;
		bool sentence;
		char const* temp;
		std::string label, button;
		char const* why;
	} const cases[] = {
		{"Play", true, "Start", "Play", "Play", "the identifier comes first"},
		{"", false, "Start", "Start", "Start", "without a sentence, the temporary text"},
		{"", true, "Start", oStr(sentence), oStr(sentence), "a named sentence wins over the temporary text"},
		{"", false, "", "", buttonClass, "nothing to show: a label stays empty, a button names its class"},
	};
	for (oSCase const& c : cases)
	{
		oC2dLabelDesc label;
		oC2dButtonDesc button;
		label.m_sIdentifier = button.m_sIdentifier = c.identifier;
		label.m_sTempText = button.m_sTempText = c.temp;
		if (c.sentence)
			label.m_oText = button.m_oText = named;
		oCTString<char> labelName, buttonName;
		label.BuildShortName(labelName);
		button.BuildShortName(buttonName);
		EXPECT_EQ(oStr(labelName), c.label) << c.why;
		EXPECT_EQ(oStr(buttonName), c.button) << c.why;
	}
}
