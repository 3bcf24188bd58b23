#pragma once
// oC2dWindowDescGo: the root of a screen description file. It holds the
// screen's root element description, whose children form the screen, and
// builds it under the first desktop when it starts, visible and set to
// build itself; the root window fades in over the show time. Stopping or
// unregistering destroys the windows; the descriptions stay with the level.
//
//     Menus/Title.level.ot: one oC2dWindowDescGo (auto-build, show time 0.5)
//     and the level's animations and styles, found by name while the level
//     is registered.
//
// Stored after the game object: auto-build (from minor 5), the edition
// parameters (from 3), the root element (always the base class), the show
// time (from 2, at least 0).

#include "Engine/Objects/oGameObject.h"
#include "Ui/Descriptions/o2dElementDesc.h"

class oC2dWindowDescGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oC2dWindowDescGo, oCGameObject, 126437803)
public:
	oC2dWindowDescGo();
	~oC2dWindowDescGo() override;

	bool Serialize(oISerializer& s) override;
	// The object owns the description tree's game-object pointers; the tree
	// registers (textures, fonts, texts).
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;

	// Builds when nothing is built, else fades the root in.
	void Sc_Show();
	void Sc_Hide();
	// The windows go at once.
	void Sc_HideRightNow();
	void Sc_ShowElement(oCTString<char> const& name);
	void Sc_HideElement(oCTString<char> const& name);
	void Sc_SetElementText(oCTString<char> const& name, oCTString<char> const& title);

	// The root window, null when nothing is built.
	oCUIWindow* GetRootWindow() const { return m_oRootElement.GetWindow(); }
	// Under the first desktop; false without one or when built already.
	bool BuildWindows();
	void DestroyWindows();

	bool m_bAutoBuild = false;
	oC2dElementEditionParam m_oEditionParam;
	oC2dElementDesc m_oRootElement;
	float m_fShowHideTime = 1.f;
};
