#pragma once
// oC2dWindowDescGo: the root of a screen description file. It holds the
// screen's root element description, whose children form the screen, and
// builds it under the first desktop when it starts (or becomes visible in a
// started scene), visible and set to build itself; the root window fades in
// over the show time. Invisibility, stopping or unregistering destroy the
// windows; the descriptions stay with the level and build again later.
//
// oC2dWindowDescWindow: a layout window that loads a screen level by itself,
// outside any scene, and builds its description under itself, its level's
// styles and animations published meanwhile; it lays the windows out again
// when it is resized or the "MNU" language changes.
//
//     Menus/Title.level.ot: one oC2dWindowDescGo (auto-build, show time 0.5)
//     and the level's animations and styles, found by name while the level
//     is registered.
//
// Stored after the game object: auto-build (from minor 5), the edition
// parameters (from 3), the root element (always the base class), the show
// time (from 2, at least 0).

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameLevel.h"
#include "Kernel/Platform/oLanguage.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIWindow.h"

class oCGameStream;
class oCResourceRef;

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
	// In a started scene: built when visible and set to build, else destroyed.
	void SetVisible(bool visible) override;

	// Builds when nothing is built, else fades the root in.
	void Sc_Show();
	void Sc_Hide();
	// The windows go at once.
	void Sc_HideRightNow();
	// Named elements anywhere in the tree; an unknown name does nothing.
	void Sc_ShowElement(char const* name);
	void Sc_HideElement(char const* name);
	void Sc_SetElementText(char const* name, char const* title);

	// The root window, null when nothing is built.
	oCUIWindow* GetRootWindow() const { return m_oRootElement.GetWindow(); }
	// Under the first desktop; false without one or when built already.
	bool BuildWindows();
	void DestroyWindows();
	// Destroys the built windows, now or through the manager's delayed delete.
	void _Kill(bool delayed);
	// Builds the tree under the window, laid out against the first desktop
	// (the window's own rectangle without one); the root window or null.
	oCUIWindow* BuildWindow(oCUIWindow& parent);
	// Lays the built windows out again against the first desktop.
	void ReplaceWindows();
	void SetCall(oT2dElementCall const& call, oCTStr<char> const& id, bool recursive);

	// With a name, that object when it is a description; with none, the
	// first object of exactly this class.
	static oC2dWindowDescGo* FindGoFromLevel(oCGameLevel const& level, oCTStr<char> const& name);
	// Finds as above, registers the description and builds it under parent.
	static oC2dWindowDescGo* BuildWindowFromLevel(oCGameLevel const& level, oCUIWindow& parent, oCTStr<char> const& name);

	bool m_bAutoBuild = false;
	oC2dElementEditionParam m_oEditionParam;
	oC2dElementDesc m_oRootElement;
	float m_fShowHideTime = 1.f;
};

class oC2dWindowDescWindow : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oC2dWindowDescWindow, oCUILayoutWindow, 0x078D6DD8)
public:
	oC2dWindowDescWindow();
	~oC2dWindowDescWindow() override;

	// Loads the level into the window's own level; false when it does not
	// load or holds no description (the window then has none).
	bool Load(oCGameStream& stream, oCTStr<char> const& name);
	bool Load(oCResourceRef const& ref, oCTStr<char> const& name);
	// Registers and builds the description under this window; false without
	// one. Hears the "MNU" language changes when that kind exists.
	bool Build();
	bool LoadAndBuildFromLevel(oCResourceRef const& ref, oCTStr<char> const& name);
	bool LoadAndBuildFromLevel(oCGameStream& stream, oCTStr<char> const& name);

	void OnSizeChanged(oCIntRect const& previous) override;
	// Releases the description (windows, registration, notifier) once,
	// whichever of this and the destructor runs first.
	void OnDestroying() override;

	void SetCall(oT2dElementCall const& call, oCTStr<char> const& id, bool recursive);
	void FindAndFocus(oCTStr<char> const& id);
	oC2dElementDesc* GetRootDesc() const { return m_pDesc ? &m_pDesc->m_oRootElement : nullptr; }
	oC2dWindowDescGo* GetDesc() const { return m_pDesc; }
	oCGameLevel& GrabLevel() { return m_oLevel; }

private:
	void _LanguangeChanged(oCTStr<char> const& kind, oSLanguage::EType oldLanguage, oSLanguage::EType newLanguage);
	void _Release();
	// Publishes (or withdraws) the level's styles and animations.
	void _RegisterLooks(bool on);

	oC2dWindowDescGo* m_pDesc = nullptr;
	oCGameLevel m_oLevel;
	bool m_bLanguageNotifier = false;
	bool m_bRegistered = false;
};
