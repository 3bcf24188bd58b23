#pragma once
// Style objects: the level objects, usually of a screen's level, that publish
// one shared look under the object's own name while their level is
// registered. Element descriptions find it by class and name
// (oC2dElementStyleMgr); before the registration and after it they use
// their embedded style. Of two with the same name and class, the one
// registered first is found. One kind per style class: text, split
// picture, scroll bar, game button.
//
//     oCUIGameButtonStyleGo* go = ...;  // "MenuButton", loaded with its level
//     go->OnGameRegister();              // textures, sounds, font; published
//     desc.m_sStyleName = "MenuButton";  // the next build uses it
//
// A style object that goes without unregistering still takes its style out
// of the registry. Not copyable. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Game/Ui/oUIGameButtonDesc.h"
#include "Ui/Descriptions/o2dElementStyle.h"
#include "Ui/Descriptions/oUISplitStyles.h"

class oIUIStyleGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oIUIStyleGo, oIImmaterialGo, 256120660)
	oREFLECTED_ABSTRACT
public:
	oIUIStyleGo(oIUIStyleGo const&) = delete;
	oIUIStyleGo& operator=(oIUIStyleGo const&) = delete;
	~oIUIStyleGo() override;

	// The game object, the edition parameters, then (concrete kinds) the style.
	bool Serialize(oISerializer& s) override;
	// Names the style after the object, publishes it, then lets it load.
	void OnGameRegister() override;
	// The style lets go of its resources and leaves the registry.
	void OnGameUnregister() override;
	virtual oI2dElementStyle* GetStyle() const { return m_pStyle; }
	bool IsPublished() const { return m_bPublished; }

	oC2dElementEditionParam m_oEditionParam;

protected:
	explicit oIUIStyleGo(oI2dElementStyle& style) : m_pStyle(&style) {}

private:
	oI2dElementStyle* m_pStyle;
	bool m_bPublished = false;
};

class oCUITextStyleGo : public oIUIStyleGo
{
	oREFLECTED_VIRTUAL_CLASS(oCUITextStyleGo, oIUIStyleGo, 256120663)
public:
	oCUITextStyleGo() : oIUIStyleGo(m_oStyle) {}
	bool Serialize(oISerializer& s) override;
	oCTextStyle m_oStyle;
};

class oCUISplitPictureStyleGo : public oIUIStyleGo
{
	oREFLECTED_VIRTUAL_CLASS(oCUISplitPictureStyleGo, oIUIStyleGo, 256120667)
public:
	oCUISplitPictureStyleGo() : oIUIStyleGo(m_oStyle) {}
	bool Serialize(oISerializer& s) override;
	oCUISplitPictureStyle m_oStyle;
};

class oCUISplitScrollBarStyleGo : public oIUIStyleGo
{
	oREFLECTED_VIRTUAL_CLASS(oCUISplitScrollBarStyleGo, oIUIStyleGo, 262184936)
public:
	oCUISplitScrollBarStyleGo() : oIUIStyleGo(m_oStyle) {}
	bool Serialize(oISerializer& s) override;
	oCUISplitScrollBarStyle m_oStyle;
};

class oCUIGameButtonStyleGo : public oIUIStyleGo
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGameButtonStyleGo, oIUIStyleGo, 256146698)
public:
	oCUIGameButtonStyleGo() : oIUIStyleGo(m_oStyle) {}
	bool Serialize(oISerializer& s) override;
	oCUIGameButtonStyle m_oStyle;
};
