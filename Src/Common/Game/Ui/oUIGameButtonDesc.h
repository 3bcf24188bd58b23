#pragma once
// How game buttons come out of screen files. oCUIGameButtonStyle is the
// look: the five states' textures, sprite animations, colours and text
// colours, three sounds, the picture and text rectangles and a text style.
// oCUIGameButtonDesc builds a button (oUIGameButton.h) from it, with its own
// overlay pictures, text and mode, and binds it to the nearest navigable
// above it. A description either embeds its style or names a shared one
// (a style object registered under its name, oUIStyleGo.h); a name that no
// registered style has uses the embedded style, and a style registered
// later applies at the next build and layout.
//
// The text is the localized sentence when one is chosen (built buttons are
// retitled when the texts reload, as after a language switch), else the
// literal text. Text height = the reference height × the text style's
// height, rounded to the nearest pixel with exactly 0.5 rounding down.
//
// A style tells the buttons built from it when it unregisters or goes, and
// they forget its sounds. A stored mode outside the range reads as Push.
// Main thread only.

#include "Audio/oSoundDesc.h"
#include "Game/Ui/oUIGameButton.h"
#include "Localization/oLocalSentence.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/Descriptions/o2dElementStyle.h"

struct oCRscEvent;

class oCUIGameButtonStyle : public oI2dElementStyle
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGameButtonStyle, oI2dElementStyle, 256146624)
public:
	static constexpr unsigned c_uStateCount = oSUIGameButtonState::Count;

	oCUIGameButtonStyle() = default;
	oCUIGameButtonStyle(oCUIGameButtonStyle const&) = delete;
	oCUIGameButtonStyle& operator=(oCUIGameButtonStyle const&) = delete;
	// The buttons built from it forget it.
	~oCUIGameButtonStyle() override;

	// Textures, state animations, button colours, text colours, the three
	// sounds, the four rectangles, the text style; a read loads the textures.
	bool Serialize(oISerializer& s) override;
	// Textures, sounds and the text style.
	void OnGameRegister() override;
	// Also makes the buttons built from it forget its sounds.
	void OnGameUnregister() override;
	void _LoadTextures();

	// The buttons' side (a registered style is reached as const).
	void _AddButton(oCUIGameButton& button) const;
	void _RemoveButton(oCUIGameButton& button) const;
	unsigned _GetButtonCount() const { return m_apButtons.GetLength(); }

	oCTResourceRef<oCTexture> m_aoTextures[c_uStateCount];
	oCUIGameButtonStateAnim m_aoStateAnims[c_uStateCount];
	oCColor m_acButtonColors[c_uStateCount] = {oColors::White, oColors::White, oColors::White, oColors::White, oColors::White};
	oCColor m_acTextColors[c_uStateCount] = {oColors::White, oColors::White, oColors::White, oColors::White, oColors::White};
	oCSoundDesc m_oActivateSound, m_oRefuseSound, m_oHoverSound;
	oC2dElemCoord m_oPicturePos, m_oPictureSize, m_oTextPos, m_oTextSize;
	oCTextStyle m_oTextStyle;

private:
	void _ReleaseButtons();
	mutable oCTVector<oCUIGameButton*> m_apButtons;
};

class oCUIGameButtonDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGameButtonDesc, oC2dElementDesc, 256146614)
public:
	static constexpr unsigned c_uMinor = 12;
	static constexpr unsigned c_uStateCount = oSUIGameButtonState::Count;

	~oCUIGameButtonDesc() override;

	// The base; before minor 12 four dropped neighbour names; mode, style,
	// style name, sentence, text, overlay pictures; colours from minor 10.
	bool Serialize(oISerializer& s) override;
	// Loads data stored while the class derived from the navigable description.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The identifier, else the text (or the sentence's name), else the
	// current text, else the class label.
	void BuildShortName(oCTString<char>& out) const override;
	// The base, the embedded style, the sentence and its reloads, the pictures.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The Standard texture's proportions, 1 without one.
	float GetDefaultAspectRatio() const override;
	// A button with the current style's look, listening to the nearest
	// navigable above the parent, in Standard.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	// One frame of a Standard sprite sheet keeps the cell's proportion.
	int AutoComputeWidth(oCIntRect const& parent, int height) const override;
	int AutoComputeHeight(oCIntRect const& parent, int width) const override;
	// The base, then the text height, alignments and the four rectangles.
	void UpdateWindowsRect(oCIntRect const& reference) override;

	oCUIGameButtonStyle const& GetCurrentButtonStyle() const;
	oCTStr<char> GetText() const;
	void _OnLanguageReloaded(oCRscEvent& event);
	oCUIGameButton* GetButton() const;
	// round(height × ratio), exactly 0.5 rounding down.
	static int32_t ComputeTextHeight(int32_t referenceHeight, float ratio);

	uint32_t m_uMode = oSUIGameButtonMode::Push;
	oCUIGameButtonStyle m_oStyle;
	oCTString<char> m_sStyleName;
	oCLocalSentence m_oText;
	oCTString<char> m_sText;
	oCTResourceRef<oCTexture> m_aoPictures[c_uStateCount];
	oCColor m_acPictureColors[c_uStateCount] = {oColors::White, oColors::White, oColors::White, oColors::White, oColors::White};

private:
	void _LoadPictures();
	void _Unsubscribe();
	oCLocalText* m_pSubscribed = nullptr;
};
