#pragma once
// oCGameCreditsGs: the end credits. A screen built from a description
// level holds a moving frame ("MOVING_FRAME") around a line frame
// ("LINE_FRAME"); every credits line whose sentence identifier names a line
// style gets one window built from that style's level, its "LABEL" showing
// the sentence, stacked downward in the line frame. The moving frame then
// scrolls upward at the normal speed (the fast one while the fast key is
// held, the third one, by default backwards, while the third key is held)
// until its top reaches its start minus its height; then the screen fades
// out and the state pops itself. The back button ("BACK_BUTTON"), or the
// back key pressing it, leaves early through the same fade.
//
//     oCGameCreditsGs* credits = oNew<oCGameCreditsGs>();
//     credits->Setup(game, scene, rootSettings.GetGameCredits());   // registered credits
//     credits->SetupCreditDesc(oCResourceRef("Ui", "Menus/CreditsUiDesc.level.ot"), menuLayerId);
//     credits->SetupLineCreditDesc(oSGameCreditsLineType::BigTitle, bigTitleRef); // before Title
//     credits->SetupLineCreditDesc(oSGameCreditsLineType::Title, titleRef);
//     credits->SetupLineCreditDesc(oSGameCreditsLineType::Name, nameRef);
//     credits->SetupInputs(back, fast, third);
//     stack.Push(time, *credits);
//
// A line takes the first style, in set-up order, whose pattern occurs in
// its identifier (case-sensitive), and none when an excluded pattern
// occurs in it. A line without a style, whose style does not build or
// whose sentence does not resolve takes no space (the last two are
// reported). A screen that does not build, or lacks its moving or line
// frame, leaves at the first update. Speeds are UI pixels a second. A
// resize of the UI while scrolling builds the screen and its lines again for
// the new size (shown at once), the roll kept at the same share of its way.
// The credits must outlive the state. Main thread only.

#include "Engine/App/oGameState.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Game/Ui/oGameCredits.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oStateObject.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oResourceRef.h"

class oCGameScene;
class oCInputKeyAction;
class oCUIEvent;
class oCUIGameButton;
class oCUIWindow;
class oIGame;

class oCGameCreditsGs : public oIGameState, public oCTStateObject<oCGameCreditsGs, oSTime const&, 0u>
{
	oREFLECTED_VIRTUAL_CLASS(oCGameCreditsGs, oIGameState, 267377384)
public:
	static constexpr float c_fDefaultNormalSpeed = 50.f;
	static constexpr float c_fDefaultFastSpeed = 300.f;
	static constexpr float c_fDefaultThirdSpeed = 10.f;

	struct oSLineStyle
	{
		oCTString<char> m_sPattern;
		oCResourceRef m_oLevel;
	};

	oCGameCreditsGs() = default;
	// Gives back whatever is still built.
	~oCGameCreditsGs() override;

	void Setup(oIGame& game, oCGameScene& scene, oCGameCredits const& credits);
	// The screen's level and the game UI layer it is built in.
	void SetupCreditDesc(oCResourceRef const& descLevel, int uiLayer);
	// A style whose pattern is the type's label; false for a type out of
	// range (nothing appended).
	bool SetupLineCreditDesc(oSGameCreditsLineType::EType type, oCResourceRef const& lineDescLevel);
	void SetupInputs(oCInputKeyAction& back, oCInputKeyAction& fast, oCInputKeyAction& third);
	// The lowest float as fast speed means 3 x normal, as third speed -2 x
	// normal (backwards).
	void SetupScrollSpeeds(float normal, float fast, float third);

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	// The current state's update, while the state has the focus.
	void PostUpdate(oSTime const& time) override;

	// The style of a sentence identifier, or null.
	oSLineStyle const* FindLineStyle(oCTStr<char> const& id) const;

	virtual void _StateCredits(oStateEvent::EType event, oSTime const& time);
	virtual void _StateLeavingCredits(oStateEvent::EType event, oSTime const& time);
	virtual void _CreateCreditGameUi();
	virtual void _DestroyCreditGameUi();
	virtual void _OnBackPressed(oCUIEvent& event);

	float GetNormalSpeed() const { return m_fNormalSpeed; }
	float GetFastSpeed() const { return m_fFastSpeed; }
	float GetThirdSpeed() const { return m_fThirdSpeed; }
	float GetTimer() const { return m_fTimer; }
	int32_t GetStartPosition() const { return m_iStartPosition; }
	float GetCurrentPosition() const { return m_fCurrentPosition; }
	oCUIWindow* GetScreen() const { return m_oHolder.GetWindow(); }
	oCUIWindow* GetMovingFrame() const { return m_pMovingFrame; }
	oCUIGameButton* GetBackButton() const { return m_pBackButton; }
	// The built lines, in order.
	oCTVector<oC2dWindowDescHolder*> const& GetLines() const { return m_apLineHolders; }
	oCTVector<oSLineStyle> const& GetLineStyles() const { return m_aLineStyles; }

	// Identifiers containing one of these get no line; the game's subclass
	// fills it.
	oCTVector<oCTString<char>> m_asExcludedPatterns;

protected:
	// What the game's screens share. The screen built on its layer and wired
	// (the back button; with fadeIn its fade runs before the scrolling, else
	// it shows at once), the moving frame found and room made for a line a
	// sentence: the line frame, or null when there is nothing to lay out.
	oCUIWindow* _BuildScreen(bool fadeIn);
	// The sentence's line built in the line frame (not placed), its "LABEL"
	// showing the sentence as tall as its wrapped text and the line grown by
	// as much; null, nothing kept, without a style, a build or a text.
	oC2dWindowDescHolder* _BuildLine(oCGameCreditsLine const& line, oCUIWindow& lineFrame);
	// The line frame as tall as its lines, the moving frame as both.
	void _SetLinesHeight(oCUIWindow& lineFrame, int32_t height);
	// Every credits line built in the line frame and placed from its top;
	// the running height. The base stacks them as built.
	virtual int32_t _LayOutLines(oCUIWindow& lineFrame);
	// After a resize of the UI, while scrolling: the screen and its lines
	// built and laid out again for the new size, the roll at the share of
	// its way it had come.
	void _FollowResize();
	oCGameCredits const* GetCredits() const { return m_pCredits; }

private:
	float _TransitionTime() const;
	void _DestroyLines();

	oIGame* m_pGame = nullptr;
	oCGameScene* m_pScene = nullptr;
	oCGameCredits const* m_pCredits = nullptr;
	int32_t m_iUiLayer = 0;
	oCResourceRef m_oCreditDesc;
	oCTVector<oSLineStyle> m_aLineStyles;
	oC2dWindowDescHolder m_oHolder;
	oCUIWindow* m_pMovingFrame = nullptr;
	oCTVector<oC2dWindowDescHolder*> m_apLineHolders;
	oCUIGameButton* m_pBackButton = nullptr;
	oCInputKeyAction* m_pBackKey = nullptr;
	oCInputKeyAction* m_pFastKey = nullptr;
	oCInputKeyAction* m_pThirdKey = nullptr;
	float m_fNormalSpeed = c_fDefaultNormalSpeed;
	float m_fFastSpeed = c_fDefaultFastSpeed;
	float m_fThirdSpeed = c_fDefaultThirdSpeed;
	float m_fTimer = 0.f;
	int32_t m_iStartPosition = 0;
	float m_fCurrentPosition = 0.f;
	// The UI's size when the lines were laid out, and the moving frame's
	// height then.
	oCInt2 m_i2LaidOutFor = oCInt2(0, 0);
	int32_t m_iLaidOutHeight = 0;
	// Built again after a resize: shown at once.
	bool m_bRebuilding = false;
};
