#pragma once
// oC2dWindowDescHolder: a screen of the game built from a small level with
// one window description, loaded into the running scene as a manual level
// and built as a window tree inside a parent window and rectangle (option
// elements, the modal message, the credits, the HUD, entity UI):
//
//     oC2dWindowDescHolder holder;
//     if (holder.CreateGameUiFromLevel(scene, oCResourceRef("Menus", "Hud.level.ot"), *layer, layer->GetRect()))
//         holder.SetVisible(true);       // through the window's fade
//     ...
//     holder.DestroyGameUi();            // the window, then the level given back
//
// A build that fails gives its manual level back at once and leaves the
// holder empty. InitFromExistingGameUi adopts a window built elsewhere,
// without a level, and ReleaseFromExistingGameUi forgets it again. The
// destructor tears nothing down: owners call DestroyGameUi first. Derived
// holders hear GameUiCreated, GameUiDestroying and OnVisibilityChanged.
//
// oIWindowDescGs: the base of menu states whose whole screen is one
// description window loaded from a level (under the game UI desktop unless
// a parent is given); the window goes when the state exits, and the cursor
// shows while the state has the focus. Main thread only.

#include "Engine/App/oGameState.h"
#include "Kernel/Strings/oStr.h"
#include "Math/Geometry/oRect.h"
#include "Ui/Descriptions/o2dElementDesc.h"

class oC2dWindowDescGo;
class oC2dWindowDescWindow;
class oCGameScene;
class oCResourceRef;
class oCStreamedGameLevel;
class oCUIWindow;
class oIMetaClass;

class oC2dWindowDescHolder
{
public:
	oC2dWindowDescHolder() = default;
	oC2dWindowDescHolder(oC2dWindowDescHolder const&) = delete;
	oC2dWindowDescHolder& operator=(oC2dWindowDescHolder const&) = delete;
	virtual ~oC2dWindowDescHolder() = default;

	// The level joins the scene's streamer as a manual level (once), its
	// first description builds inside parent over rect, then GameUiCreated.
	// False when the level does not load, holds no description or does not
	// build: the level is given back and the holder stays empty.
	bool CreateGameUiFromLevel(oCGameScene& scene, oCResourceRef const& level, oCUIWindow& parent, oCIntRect const& rect);
	// GameUiDestroying, the window destroyed, the level given back; empty.
	void DestroyGameUi();
	// The built windows laid out again over rect, each where its description
	// puts it (the screen resized): the windows and what was set in them
	// stay. Instances the owner builds from the same descriptions with
	// GrabInstanceLayout follow too; what the owner placed by hand it places
	// again itself.
	void RelayoutGameUi(oCIntRect const& rect);
	oC2dInstanceLayout& GrabInstanceLayout() { return m_oLayout; }
	// The rectangle the windows were last laid out over (empty when none
	// was given).
	oCIntRect const& GetLaidOutRect() const { return m_oLaidOut; }
	// A window built elsewhere, laid out over rect (its windows in the
	// instance layout when they are to follow a relayout).
	void InitFromExistingGameUi(oCGameScene& scene, oCUIWindow& window, oCIntRect const& rect = oCIntRect(0, 0, 0, 0));
	// GameUiDestroying, then the window forgotten (not destroyed).
	void ReleaseFromExistingGameUi();

	void SetVisible(bool visible);
	void SetVisibleRightNow(bool visible);
	// False without a window.
	bool IsVisible() const;
	// Drawn above its siblings from now on.
	void MoveToTop();

	oCUIWindow* FindChildWindowByIdentifierRec(oCTStr<char> const& id) const;
	oCUIWindow* FindChildWindowByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const;
	// The same for a reflected window class T, as a T.
	template <class T>
	T* FindTypedChildRec(char const* id) const
	{
		return static_cast<T*>(FindChildWindowByIdentifierAndTypeRec(oCTStr<char>(id), *oCTRegisterClass<T>::MetaClass()));
	}
	// The same; these report a missing window.
	oCUIWindow* GetChildWindowByIdentifierRec(oCTStr<char> const& id) const;
	oCUIWindow* GetChildWindowByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const;

	// "Archive/path/in/it" (back-slashes count as slashes) as a reference;
	// empty for a path without a separator, an absolute one or one with a
	// ".." component, since the path comes from data.
	bool GetResourceRef(char const* path, oCResourceRef& out) const;

	oCGameScene* GetScene() const { return m_pScene; }
	oCStreamedGameLevel* GetLevel() const { return m_pLevel; }
	oC2dWindowDescGo* GetDesc() const { return m_pDesc; }
	oCUIWindow* GetWindow() const { return m_pWindow; }

protected:
	virtual void GameUiCreated(oCUIWindow&) {}
	virtual void GameUiDestroying() {}
	virtual void OnVisibilityChanged() {}
	// For messages: the description's name or "<no GO>", the level's or "<no level>".
	oCTStr<char> _GetGoName() const;
	oCTStr<char> _GetLevelName() const;

private:
	oCGameScene* m_pScene = nullptr;
	oCStreamedGameLevel* m_pLevel = nullptr;
	oC2dWindowDescGo* m_pDesc = nullptr;
	oCUIWindow* m_pWindow = nullptr;
	oC2dInstanceLayout m_oLayout;
	oCIntRect m_oLaidOut{0, 0, 0, 0};
};

class oIWindowDescGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oIWindowDescGs, oIGameState, 521)
	oREFLECTED_ABSTRACT

public:
	oIWindowDescGs();

	// Under parent, or the game UI desktop for null: a description window
	// kept by the state and built from the level. The window, kept even when
	// the level does not build (it is then empty); null without a parent.
	oC2dWindowDescWindow* CreateWindowDesc(oCResourceRef const& level, oCUIWindow* parent);
	void DestroyWindowDesc();
	oC2dWindowDescWindow* GetWindowDesc() const { return m_pWindow; }

	void OnExit(oSTime const& time) override;

private:
	oC2dWindowDescWindow* m_pWindow = nullptr;
};
