/*
 * Assembles the credits roll from the root state's data and styles, places its lines from top to
 * bottom and ends it with or without a fade. Building the screen finds the fade part, lays out the
 * lines and passes their total height to the base. The leaving state later hides that same fade
 * part and counts its fade time down before asking for the pop.
 */
#include "Tarn/App/oK7GameCreditsGs.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

void oCK7GameCreditsGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn credits")); }
oREGISTER_CLASS(oCK7GameCreditsGs)

namespace
{
	// Compares the whole sentence with each entry, so "Traduction et Adaptation" is not matched by
	// "Traduction" and needs its own entry.
	template <size_t N>
	bool oK7IsOneOf(oCTString<char> const& text, char const* const (&table)[N])
	{
		for (char const* entry : table)
			if (text.Equals(oCTStr<char>(entry)))
				return true;
		return false;
	}
} // namespace

oCK7GameCreditsGs* oCK7GameCreditsGs::Create(oIGame& game, oCK7RootGs& root, unsigned layer)
{
	oCK7GameCreditsGs* credits = oNew<oCK7GameCreditsGs>();
	credits->Setup(game, root.GrabK7Scene(), root.GetGameCredits());
	credits->SetupCreditDesc(oCK7RootGs::GetCreditUiDesc(), oSK7GameUiLayer::GetId(layer));
	for (unsigned type = 0; type < oSGameCreditsLineType::Count; ++type)
		credits->SetupLineCreditDesc(oSGameCreditsLineType::EType(type), oCK7RootGs::GetLineCreditUiDesc(type));
	// The menu keys belong to oCK7Game; with another game class the roll is returned without
	// SetupInputs having been called.
	if (oCK7Game* k7 = dynamic_cast<oCK7Game*>(&game))
		credits->SetupInputs(k7->GrabMenuKey(oCK7Game::CancelKey), k7->GrabMenuKey(oCK7Game::DownKey), k7->GrabMenuKey(oCK7Game::UpKey));
	return credits;
}

void oCK7GameCreditsGs::OnEnter(oSTime const& time)
{
	SetCursorWish(false);
	oCGameCreditsGs::OnEnter(time);
}

void oCK7GameCreditsGs::_CreateCreditGameUi()
{
	oCUIWindow* lineFrame = _BuildScreen(m_bFadeInOnCreation);
	// Found again in a screen built again after a resize.
	oCUIWindow* screen = GetScreen();
	m_pFade = screen ? screen->FindChildByIdentifierRec(oCTStrLiteral<char>("FADE")) : nullptr;
	if (lineFrame)
		_SetLinesHeight(*lineFrame, _LayOutLines(*lineFrame));
}

int32_t oCK7GameCreditsGs::_LayOutLines(oCUIWindow& lineFrame)
{
	oCTVector<oCGameCreditsLine*> const& lines = GetCredits()->m_apLines;
	unsigned const count = lines.GetLength();
	oCUIWindow* logo = GetScreen()->FindChildByIdentifierRec(oCTStrLiteral<char>("BVK_LOGO"));
	int32_t height = 0;
	// The first line's room above its text, which the localization titles keep.
	int32_t firstGap = 0;
	for (unsigned i = 0; i < count; ++i)
	{
		// With 20 lines the logo goes at index 11, at the height reached so far. The length is
		// tested first because the unsigned subtraction would wrap on a shorter list. This runs
		// before the line is built, so a skipped line still places the logo.
		if (logo && count >= c_uLogoFromEnd && i == count - c_uLogoFromEnd)
		{
			logo->SetPosition(logo->GetPosition().m_iX, height);
			logo->_SetVisible(true, true);
		}
		oC2dWindowDescHolder* holder = lines[i] ? _BuildLine(*lines[i], lineFrame) : nullptr;
		if (holder == nullptr)
			continue;
		oCUIWindow& window = *holder->GetWindow();
		if (oCUILabel* label = holder->FindTypedChildRec<oCUILabel>("LABEL"))
		{
			// The base has made the label as tall as its text and grown the line by as much.
			int32_t const text = label->GetHeight();
			int32_t const gap = window.GetHeight() - text;
			oCTString<char> const& sentence = lines[i]->m_oText.GetSentenceIfSet();
			if (oK7IsOneOf(sentence, c_aszFlushTopTexts))
			{
				label->SetPosition(label->GetPosition().m_iX, 0);
				window.SetHeight(text);
			}
			else if (oK7IsOneOf(sentence, c_aszGapTitleTexts))
			{
				label->SetPosition(label->GetPosition().m_iX, firstGap);
				window.SetHeight(firstGap + text);
			}
			if (i == 0)
				firstGap = gap;
		}
		// Placed last, since the next line starts below the height as adjusted above.
		window.SetPosition(window.GetPosition().m_iX, height);
		height += window.GetHeight();
	}
	return height;
}

void oCK7GameCreditsGs::_StateLeavingCredits(oStateEvent::EType event, oSTime const& time)
{
	if (event == oStateEvent::Enter)
	{
		if (!m_bFadeOutOnLeaving)
		{
			AskPopThisStateRec();
			return;
		}
		// Without a fade part the delay stays 0 and the first update pops the state.
		m_fLeavingDelay = 0.f;
		if (m_pFade)
		{
			m_pFade->_SetVisible(false, false);
			m_fLeavingDelay = m_pFade->GetFadeTime();
		}
		return;
	}
	if (event != oStateEvent::Update || !m_bFadeOutOnLeaving)
		return;
	// A fade of 0.5 s with updates of 0.25 s pops on the second one.
	m_fLeavingDelay -= time.m_fDelta;
	if (m_fLeavingDelay <= 0.f)
		AskPopThisStateRec();
}
