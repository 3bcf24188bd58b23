#pragma once
// The game's named inputs for display: each definition (oCGameInputDef) gives
// one input ("Navigate Validate", "Hero Attack") a key combination per
// controller kind, and the one list (oCGameInputDefList) keeps them with the
// icon atlases that picture a key. The list knows the current controller
// (the keyboard, or a pad model's atlas) and signals when it changes, so that
// prompts redraw with the right icons. Definitions are built by the game in
// code and their keyboard keys follow the player's bindings; nothing here is
// read from files.
//
//     oCGameInputDefList& list = *oCGameInputDefList::GrabSingle();
//     oCGameInputAtlas* pad = list.AddDefaultPadAtlas(padTexture, oCTStr<char>());
//     oCGameInputAtlas* keys = list.AddDefaultKeyboardAtlas(keyTexture);
//     list.Initialize(pad, keys, !oCInputModule::GetSingleton()->HasPad());
//     list.AddInputDef(oCTStrLiteral<char>("Jump"), oCGameInputCombo(oSInputKey::Space),
//         oCGameInputCombo(oSInputKey::FirstPadButton0));
//     list.GrabOnRecomputeCurrentController().Add(&prompt, &oCPrompt::OnController);
//
// The list exists between the start-up hook of priority 3000 and its
// shut-down; main thread only.

#include "Input/oInputKey.h"
#include "Kernel/Runtime/oSignal.h"
#include "Render/2d/o2dRenderModule.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"

// Four keys; Count (263) in a slot holds no key. Copied bitwise.
class oCGameInputCombo
{
public:
	static constexpr unsigned c_uKeyCount = 4;
	static oCGameInputCombo const None;

	oCGameInputCombo() = default;
	explicit oCGameInputCombo(oSInputKey::EType k0, oSInputKey::EType k1 = oSInputKey::Count,
		oSInputKey::EType k2 = oSInputKey::Count, oSInputKey::EType k3 = oSInputKey::Count)
		: m_aeKeys{k0, k1, k2, k3}
	{
	}
	bool operator==(oCGameInputCombo const& other) const
	{
		for (unsigned i = 0; i < c_uKeyCount; ++i)
			if (m_aeKeys[i] != other.m_aeKeys[i])
				return false;
		return true;
	}
	bool operator!=(oCGameInputCombo const& other) const { return !(*this == other); }

	oSInputKey::EType m_aeKeys[c_uKeyCount] = {oSInputKey::Count, oSInputKey::Count, oSInputKey::Count, oSInputKey::Count};
};

// A named input: slot 0 the keyboard combination, slot 1 the pad one, slots
// 2-4 further controllers.
class oCGameInputDef
{
public:
	static constexpr unsigned c_uSlotKeyboard = 0;
	static constexpr unsigned c_uSlotPad = 1;
	static constexpr unsigned c_uSlotCount = 5;

	// Slot 0 while the list allows the keyboard, else slot 1.
	oCGameInputCombo const& GetCurrentPlatformKey() const;

	oCTString<char> m_sName;
	oCGameInputCombo m_aoCombos[c_uSlotCount];
};

// The pictures of the keys of one controller: a UV quad per key and one for
// the frame behind keys without an icon, over one texture. A quad equal to
// the whole texture means "not set".
class oCGameInputAtlas
{
public:
	oCGameInputAtlas() = default;
	oCGameInputAtlas(oCGameInputAtlas const&) = delete;
	oCGameInputAtlas& operator=(oCGameInputAtlas const&) = delete;
	~oCGameInputAtlas() { UnloadTexture(); }

	// Stores the reference and requests the texture (UI stretch request);
	// an empty reference loads nothing.
	void SetTexture(oCResourceRef const& ref);
	void UnloadTexture() { m_rTexture.Unload(); }
	oCTResourceRef<oCTexture> const& GetTexture() const { return m_rTexture; }

	// Null when not set (and for keys at or past Count).
	oC2dQuadUv const* GetKeyUv(oSInputKey::EType key) const;
	oC2dQuadUv const* GetBackgroundUv() const;
	// Keys at or past Count are refused.
	void SetKeyUv(oSInputKey::EType key, oC2dQuadUv const& uv);
	void SetBackgroundKeyUv(oC2dQuadUv const& uv) { m_oBackgroundUv = uv; }
	// The key quads of other, not its background.
	void CopyAllUvFrom(oCGameInputAtlas const& other);

	static bool IsSet(oC2dQuadUv const& uv);
	// The cell (column, row) of an 8 × 4 grid.
	static oC2dQuadUv GridCell(unsigned column, unsigned row);

private:
	oC2dQuadUv m_aoKeyUvs[oSInputKey::Count];
	oC2dQuadUv m_oBackgroundUv;
	oCTResourceRef<oCTexture> m_rTexture;
};

class oCGameInputDefList
{
public:
	typedef oCTCallSignal1<oCGameInputAtlas const&, void> oTControllerSignal;
	static constexpr char c_sKeyboardInputId[] = "KEYBOARD";

	oCGameInputDefList() = default;
	oCGameInputDefList(oCGameInputDefList const&) = delete;
	oCGameInputDefList& operator=(oCGameInputDefList const&) = delete;
	~oCGameInputDefList() { Clear(); }

	// The list of the run; null outside the hook's lifetime.
	static oCGameInputDefList* GrabSingle();
	static oCGameInputDefList const* GetSingle() { return GrabSingle(); }

	// --- definitions ---------------------------------------------------------------
	// Appended; an earlier definition of the same name stays the one found.
	void AddInputDef(oCGameInputDef const& def);
	void AddInputDef(oCTStr<char> const& name, oCGameInputCombo const& c0, oCGameInputCombo const& c1, oCGameInputCombo const& c2,
		oCGameInputCombo const& c3, oCGameInputCombo const& c4);
	// The pad combination goes to slots 1 to 4.
	void AddInputDef(oCTStr<char> const& name, oCGameInputCombo const& keyboard, oCGameInputCombo const& pad)
	{
		AddInputDef(name, keyboard, pad, pad, pad, pad);
	}
	oCGameInputDef const* FindInputDef(oCTStr<char> const& name) const;
	// Slot 0 of the first definition of that name; false when none.
	bool SetKeyboardInputDef(oCTStr<char> const& name, oCGameInputCombo const& combo);
	oCTVector<oCGameInputDef> const& GetInputDefs() const { return m_aoDefs; }

	// --- atlases -------------------------------------------------------------------
	// A new atlas with nothing set, owned by the list.
	oCGameInputAtlas* AddInputAtlas();
	// The texture and the default grid cells; mapped to padId unless empty.
	oCGameInputAtlas* AddDefaultPadAtlas(oCResourceRef const& texture, oCTStr<char> const& padId);
	oCGameInputAtlas* AddDefaultKeyboardAtlas(oCResourceRef const& texture);
	void MapPadIdToInputAtlas(oCTStr<char> const& padId, oCGameInputAtlas* atlas);
	oCGameInputAtlas* FindAtlasPtrById(oCTStr<char> const& padId) const;
	// For ids known to be mapped.
	oCGameInputAtlas& FindAtlasById(oCTStr<char> const& padId) const { return *FindAtlasPtrById(padId); }
	// "KEYBOARD" for the keyboard atlas, else the pad id mapped to it, else empty.
	oCTStr<char> FindIdFromAtlas(oCGameInputAtlas const& atlas) const;
	// Per controller id (player); the list does not own them.
	oCTVector<oCGameInputAtlas*>& GrabControllerAtlases() { return m_apControllerAtlases; }
	oCTVector<oCGameInputAtlas*> const& GetControllerAtlases() const { return m_apControllerAtlases; }
	oCGameInputAtlas* GetDefaultPadAtlas() const { return m_pDefaultPadAtlas; }
	oCGameInputAtlas* GetKeyboardAtlas() const { return m_pKeyboardAtlas; }
	oCGameInputAtlas* GetCurrentAtlas() const { return m_pCurrentAtlas; }

	// --- current controller ----------------------------------------------------------
	void Initialize(oCGameInputAtlas* padAtlas);
	void Initialize(oCGameInputAtlas* padAtlas, oCGameInputAtlas* keyboardAtlas, bool keyboardAllowed);
	bool IsKeyboardAllowed() const { return m_bKeyboardAllowed; }
	void SetKeyboardAllowed(bool allowed);
	// The keyboard atlas when allowed; otherwise the atlas of the pad
	// driver's model (the default pad atlas when unmapped; no change when
	// that is null too), or the default pad atlas without a pad. A new
	// non-null atlas becomes current and is signalled.
	void RecomputeCurrentController();
	void _SetCurrentController(oCGameInputAtlas* atlas);
	oTControllerSignal& GrabOnRecomputeCurrentController();

	// Unloads the default pad and keyboard textures, frees the definitions and
	// every owned atlas and forgets the current, keyboard and default pad
	// atlases, the pad-id map and the controller atlases (which would
	// otherwise point at freed atlases).
	void Clear();
	void Terminate() { Clear(); }

private:
	struct oSPadIdAtlas
	{
		oCTString<char> m_sPadId;
		oCGameInputAtlas* m_pAtlas = nullptr;
	};

	bool m_bKeyboardAllowed = false;
	oCTVector<oCGameInputDef> m_aoDefs;
	oCTVector<oCGameInputAtlas*> m_apAtlases;
	oCGameInputAtlas* m_pCurrentAtlas = nullptr;
	oCTVector<oCGameInputAtlas*> m_apControllerAtlases;
	oCGameInputAtlas* m_pDefaultPadAtlas = nullptr;
	oCGameInputAtlas* m_pKeyboardAtlas = nullptr;
	oCTVector<oSPadIdAtlas> m_aoPadIdMap;
};

extern oCGameInputDefList* g_pCGameInputDefList;
extern oCGameInputDefList::oTControllerSignal s_oControllerChangeCallBack;

// The start-up hook's work (priority 3000): creates the list, or destroys it.
void _oCreateGameInputDefList(bool start);
