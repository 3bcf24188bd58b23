#pragma once
// The interactive elements of screen files: a button of a picture, a hover
// picture and a title, which is also where element events come from (a
// button with an identifier calls its description's callback when
// clicked, with the click as fractions of its size); a scroll bar; and a
// scroll panel whose bar is drawn by a scroll-bar style (the registered one
// it names, else its own).
//
//     root->SetCall(onOk, oCTStrLiteral<char>("OK"), true);  // the "OK" button's clicks
//
// A button without an identifier is neither a navigation stop nor an event
// source. Missing textures or fonts leave the widget without them (the
// title then in the render module's default font). Main thread only.

#include "Localization/oLocalSentence.h"
#include "Render/2d/oFont.h"
#include "Ui/Descriptions/oUISplitStyles.h"

struct oCRscEvent;
class oCUIPictureButton;
class oCUIScrollPanel;

class oC2dButtonDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oC2dButtonDesc, oC2dElementDesc, 126437327)
public:
	static constexpr unsigned c_uMinor = 5;

	~oC2dButtonDesc() override;

	// The base, the sentence, the font; title and colours (minor 1), zoom
	// (2), the pictures, picture colours (4), UVs (5).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void Ui_OnModified() override;
	float GetDefaultAspectRatio() const override;
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;
	// The base, then the text scale from the zoom and the font.
	void UpdateWindowsRect(oCIntRect const& reference) override;

	void Ui_SetFont(oCResourceRef const& ref);
	void Ui_SetPic(oCResourceRef const& ref);
	void Ui_SetPicHover(oCResourceRef const& ref);
	oCTStr<char> GetCurrentTitle() const;
	oCUIPictureButton* GetButton() const;
	void _OnButtonPressed(oCUIEvent& event);
	void _OnLanguageReloaded(oCRscEvent& event);

	oCTResourceRef<oCFont> m_oFont;
	oCLocalSentence m_oText;
	oCTString<char> m_sTempText;
	oCColor m_oTextColor = oColors::Black;
	oCColor m_oTextColorHover = oColors::White;
	float m_fTextZoom = 0.9f;
	oCColor m_oPictureColor = oColors::White;
	oCColor m_oPictureColorHover = oColors::White;
	oCTResourceRef<oCTexture> m_oPic;
	oCTResourceRef<oCTexture> m_oPicHover;
	oCFloatRect m_oPictureUvs{0.f, 0.f, 1.f, 1.f};
	oCFloatRect m_oPictureUvsHover{0.f, 0.f, 1.f, 1.f};

private:
	void _LoadResources();
	void _Unsubscribe();
	oCLocalText* m_pSubscribed = nullptr;
};

class oC2dScrollBarDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oC2dScrollBarDesc, oC2dElementDesc, 200243872)
public:
	static constexpr unsigned c_uMinor = 1;

	// The base, the three textures, the direction, the cursor ratio (minor 1).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;
	oCResourceRef const& Ui_GetScrollTexture(unsigned index) const { return m_aoTextures[index < 3 ? index : 0]; }
	// Reloads at once: unregistered, assigned, registered again.
	void Ui_SetScrollTexture(oCResourceRef const& ref, unsigned index);

	// Track, cursor, hovered cursor.
	oCTResourceRef<oCTexture> m_aoTextures[3];
	int32_t m_iDirection = 1;
	float m_fCursorSizeRatio = 0.1f;
};

class oCUIScrollPanelDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUIScrollPanelDesc, oC2dElementDesc, 12617668)
public:
	static constexpr unsigned c_uMinor = 5;

	// The base; up to minor 4 an older inline block first, which then
	// overrides the style's textures, direction, flags, ratios and anchors;
	// the style (from 3) and its name (from 4).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// A scroll panel set up from the current style.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;
	// The base, the bar thickness and wheel step, the bar's textures.
	void UpdateWindowsRect(oCIntRect const& reference) override;

	oCUISplitScrollBarStyle const& GetCurrentSplitScrollBarStyle() const;
	oCUIScrollPanel* GetPanel() const;

	oCUISplitScrollBarStyle m_oScrollBarStyle;
	oCTString<char> m_sScrollBarStyleName;
};
