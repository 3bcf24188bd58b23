/*
 * Keeps the named input definitions, with one key combination per slot, and the atlases that map
 * keys to pictures for the pad or keyboard in use. A startup hook creates the single list; callers
 * then fill it with definitions and atlases and call Initialize, which picks the current atlas.
 * That choice is made again when keyboard permission changes, and listeners are signalled only if
 * the atlas differs. The list owns its atlases until Clear, so pointers to them must not outlive
 * that call.
 */
#include "Engine/App/oGameInputDef.h"

#include "Input/oInputModule.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oRegisterClass.h"

oCGameInputCombo const oCGameInputCombo::None;

// Null before the startup hook has run and again after shutdown.
oCGameInputDefList* g_pCGameInputDefList = nullptr;
// Stands outside the list, so clearing or deleting the list does not disconnect its listeners.
oCGameInputDefList::oTControllerSignal s_oControllerChangeCallBack;

namespace
{
	oCGlobalFunction g_oGameInputDefListHook(&_oCreateGameInputDefList, oStartup::c_uServices, "Game input definitions");

	// The whole texture: the quad of "not set".
	oC2dQuadUv const c_oUnsetUv;

	// Exact float comparison is enough here, since an unset quad still holds the very values it
	// was built with.
	bool oSameUv(oC2dQuadUv const& a, oC2dQuadUv const& b)
	{
		for (unsigned i = 0; i < 4; ++i)
			if (a.m_av2Uvs[i].m_fX != b.m_av2Uvs[i].m_fX || a.m_av2Uvs[i].m_fY != b.m_av2Uvs[i].m_fY)
				return false;
		return true;
	}

	struct oSKeyCell
	{
		// A plain number rather than the key type, so that the tables can hold sums such as
		// FirstPadButton0 + 6; oSetCells casts it back.
		unsigned m_uKey;
		unsigned char m_uColumn, m_uRow;
	};

	// First-pad inputs (the block at 94, input order of the key table).
	oSKeyCell const c_aPadCells[] = {
		{oSInputKey::FirstPadButton0 + 0, 0, 0},  // QuadDown
		{oSInputKey::FirstPadButton0 + 1, 1, 0},  // QuadRight
		{oSInputKey::FirstPadButton0 + 2, 2, 0},  // QuadLeft
		{oSInputKey::FirstPadButton0 + 3, 3, 0},  // QuadUp
		{oSInputKey::FirstPadButton0 + 6, 4, 0},  // TriggerLeft
		{oSInputKey::FirstPadButton0 + 7, 5, 0},  // TriggerRight
		{oSInputKey::FirstPadButton0 + 4, 6, 0},  // ShoulderLeft
		{oSInputKey::FirstPadButton0 + 5, 7, 0},  // ShoulderRight
		{oSInputKey::FirstPadButton0 + 16, 0, 1}, // left stick up, down, left, right
		{oSInputKey::FirstPadButton0 + 17, 0, 1},
		{oSInputKey::FirstPadButton0 + 18, 0, 1},
		{oSInputKey::FirstPadButton0 + 19, 0, 1},
		{oSInputKey::FirstPadButton0 + 20, 1, 1}, // right stick
		{oSInputKey::FirstPadButton0 + 21, 1, 1},
		{oSInputKey::FirstPadButton0 + 22, 1, 1},
		{oSInputKey::FirstPadButton0 + 23, 1, 1},
		{oSInputKey::FirstPadButton0 + 12, 2, 1}, // DirUp, DirDown, DirLeft, DirRight
		{oSInputKey::FirstPadButton0 + 13, 3, 1},
		{oSInputKey::FirstPadButton0 + 14, 4, 1},
		{oSInputKey::FirstPadButton0 + 15, 5, 1},
		{oSInputKey::FirstPadButton0 + 9, 0, 2}, // Start
		{oSInputKey::FirstPadButton0 + 8, 1, 2}, // Back
	};

	// Cell (0, 0) is absent because AddDefaultKeyboardAtlas uses it as the background. Keys
	// without an entry stay unset, and GetKeyUv answers null for them.
	oSKeyCell const c_aKeyboardCells[] = {
		{oSInputKey::MouseButtonLeft, 3, 0},
		{oSInputKey::MouseButtonRight, 4, 0},
		{oSInputKey::MouseButtonMiddle, 5, 0},
		{oSInputKey::MouseWheelUp, 6, 0},
		{oSInputKey::MouseWheelDown, 7, 0},
		{oSInputKey::Up, 0, 1},
		{oSInputKey::Down, 1, 1},
		{oSInputKey::Left, 2, 1},
		{oSInputKey::Right, 3, 1},
		{oSInputKey::PageUp, 4, 1},
		{oSInputKey::PageDown, 5, 1},
		{oSInputKey::Begin, 6, 1},
		{oSInputKey::End, 7, 1},
		{oSInputKey::Backspace, 0, 2},
		{oSInputKey::Return, 1, 2},
		{oSInputKey::Shift, 2, 2},
		{oSInputKey::Space, 3, 2},
		{oSInputKey::Tab, 4, 2},
		{oSInputKey::None, 5, 3},
		{oSInputKey::MouseButtonForward, 6, 3},
		{oSInputKey::MouseButtonBack, 7, 3},
	};

	// The table size is deduced from the array, so a row can be added to either table without
	// touching a count.
	template <unsigned N>
	void oSetCells(oCGameInputAtlas& atlas, oSKeyCell const (&cells)[N])
	{
		for (oSKeyCell const& cell : cells)
			atlas.SetKeyUv(oSInputKey::EType(cell.m_uKey), oCGameInputAtlas::GridCell(cell.m_uColumn, cell.m_uRow));
	}
}

// --- definitions ----------------------------------------------------------------------

oCGameInputCombo const& oCGameInputDef::GetCurrentPlatformKey() const
{
	// Without a list the pad slot is used, as when the keyboard is not allowed.
	oCGameInputDefList const* list = oCGameInputDefList::GetSingle();
	return m_aoCombos[list && list->IsKeyboardAllowed() ? c_uSlotKeyboard : c_uSlotPad];
}

// --- atlases ----------------------------------------------------------------------------

void oCGameInputAtlas::SetTexture(oCResourceRef const& ref)
{
	// The new reference is stored first, so an empty one still replaces the old texture and simply
	// loads nothing.
	m_rTexture = ref;
	if (m_rTexture.IsEmpty())
		return;
	oIMetaClass const* meta = oCTRegisterClass<oCTexture>::MetaClass();
	if (!meta)
		return;
	oCRscRequest const request(oCTexture::RqUiStretch);
	oCTResourcePtr<oIResource> loaded;
	_oLoadResourceByType(m_rTexture, *meta, loaded, &request);
	// The cast rests on the request above having named the class of oCTexture.
	m_rTexture.m_pResource = static_cast<oCTexture*>(loaded.Get());
}

bool oCGameInputAtlas::IsSet(oC2dQuadUv const& uv)
{
	// A quad covering the whole texture is the mark for "not set", so it cannot serve as a real
	// key or background picture.
	return !oSameUv(uv, c_oUnsetUv);
}

oC2dQuadUv oCGameInputAtlas::GridCell(unsigned column, unsigned row)
{
	// The texture is divided into 8 columns and 4 rows. Column 2, row 1 spans u from 0.25 to 0.375
	// and v from 0.25 to 0.5, and the corners are then stored in order around the cell.
	float const u0 = float(column) / 8.f, u1 = float(column + 1) / 8.f;
	float const v0 = float(row) / 4.f, v1 = float(row + 1) / 4.f;
	oC2dQuadUv uv;
	uv.m_av2Uvs[0] = oCVec2(u0, v0);
	uv.m_av2Uvs[1] = oCVec2(u1, v0);
	uv.m_av2Uvs[2] = oCVec2(u1, v1);
	uv.m_av2Uvs[3] = oCVec2(u0, v1);
	return uv;
}

oC2dQuadUv const* oCGameInputAtlas::GetKeyUv(oSInputKey::EType key) const
{
	// The range test must come first, as it guards the array access. The pointer leads into the
	// atlas itself, so a later SetKeyUv changes what it shows.
	return key < oSInputKey::Count && IsSet(m_aoKeyUvs[key]) ? &m_aoKeyUvs[key] : nullptr;
}

oC2dQuadUv const* oCGameInputAtlas::GetBackgroundUv() const
{
	return IsSet(m_oBackgroundUv) ? &m_oBackgroundUv : nullptr;
}

void oCGameInputAtlas::SetKeyUv(oSInputKey::EType key, oC2dQuadUv const& uv)
{
	if (key < oSInputKey::Count)
		m_aoKeyUvs[key] = uv;
}

// Copies key quads only, unset ones included; the texture and the background stay this atlas's
// own.
void oCGameInputAtlas::CopyAllUvFrom(oCGameInputAtlas const& other)
{
	for (unsigned i = 0; i < oSInputKey::Count; ++i)
		m_aoKeyUvs[i] = other.m_aoKeyUvs[i];
}

// --- the list ---------------------------------------------------------------------------

oCGameInputDefList* oCGameInputDefList::GrabSingle()
{
	return g_pCGameInputDefList;
}

void oCGameInputDefList::AddInputDef(oCGameInputDef const& def)
{
	// Names are not checked for duplicates: with two definitions of one name, FindInputDef answers
	// the first added.
	m_aoDefs.AddCopy(def);
}

void oCGameInputDefList::AddInputDef(oCTStr<char> const& name, oCGameInputCombo const& c0, oCGameInputCombo const& c1,
	oCGameInputCombo const& c2, oCGameInputCombo const& c3, oCGameInputCombo const& c4)
{
	oCGameInputDef def;
	def.m_sName = name;
	// The argument order is the slot order: c0 fills slot 0 and c4 slot 4.
	oCGameInputCombo const* combos[oCGameInputDef::c_uSlotCount] = {&c0, &c1, &c2, &c3, &c4};
	for (unsigned i = 0; i < oCGameInputDef::c_uSlotCount; ++i)
		def.m_aoCombos[i] = *combos[i];
	AddInputDef(def);
}

oCGameInputDef const* oCGameInputDefList::FindInputDef(oCTStr<char> const& name) const
{
	for (oCGameInputDef const& def : m_aoDefs)
		if (def.m_sName == name)
			return &def;
	return nullptr;
}

bool oCGameInputDefList::SetKeyboardInputDef(oCTStr<char> const& name, oCGameInputCombo const& combo)
{
	oCGameInputDef* def = const_cast<oCGameInputDef*>(FindInputDef(name));
	if (!def)
		return false;
	// Only the keyboard slot is replaced; the combinations in the other slots stay.
	def->m_aoCombos[oCGameInputDef::c_uSlotKeyboard] = combo;
	return true;
}

oCGameInputAtlas* oCGameInputDefList::AddInputAtlas()
{
	oCGameInputAtlas* atlas = new oCGameInputAtlas;
	// From here the list owns the atlas, and Clear deletes it. Callers get a pointer to use, not
	// to free.
	m_apAtlases.AddCopy(atlas);
	return atlas;
}

oCGameInputAtlas* oCGameInputDefList::AddDefaultPadAtlas(oCResourceRef const& texture, oCTStr<char> const& padId)
{
	oCGameInputAtlas* atlas = AddInputAtlas();
	atlas->SetTexture(texture);
	oSetCells(*atlas, c_aPadCells);
	// Without an id the atlas is not found by pad model; it can still be passed to Initialize as
	// the default or mapped later.
	if (!padId.IsEmpty())
		MapPadIdToInputAtlas(padId, atlas);
	return atlas;
}

oCGameInputAtlas* oCGameInputDefList::AddDefaultKeyboardAtlas(oCResourceRef const& texture)
{
	oCGameInputAtlas* atlas = AddInputAtlas();
	atlas->SetTexture(texture);
	atlas->SetBackgroundKeyUv(oCGameInputAtlas::GridCell(0, 0));
	oSetCells(*atlas, c_aKeyboardCells);
	return atlas;
}

void oCGameInputDefList::MapPadIdToInputAtlas(oCTStr<char> const& padId, oCGameInputAtlas* atlas)
{
	// An id has one entry at most: mapping it again redirects that entry, and the atlas it pointed
	// to stays in the list.
	for (oSPadIdAtlas& entry : m_aoPadIdMap)
		if (entry.m_sPadId == padId)
		{
			entry.m_pAtlas = atlas;
			return;
		}
	oSPadIdAtlas entry;
	entry.m_sPadId = padId;
	entry.m_pAtlas = atlas;
	m_aoPadIdMap.AddCopy(entry);
}

oCGameInputAtlas* oCGameInputDefList::FindAtlasPtrById(oCTStr<char> const& padId) const
{
	for (oSPadIdAtlas const& entry : m_aoPadIdMap)
		if (entry.m_sPadId == padId)
			return entry.m_pAtlas;
	return nullptr;
}

oCTStr<char> oCGameInputDefList::FindIdFromAtlas(oCGameInputAtlas const& atlas) const
{
	// The keyboard atlas has a fixed id and is tested before the pad map. An atlas mapped under
	// several ids answers the first, and one that is not mapped gives an empty string.
	if (&atlas == m_pKeyboardAtlas)
		return oCTStrLiteral<char>(c_sKeyboardInputId);
	for (oSPadIdAtlas const& entry : m_aoPadIdMap)
		if (entry.m_pAtlas == &atlas)
			return entry.m_sPadId;
	return oCTStr<char>();
}

void oCGameInputDefList::Initialize(oCGameInputAtlas* padAtlas)
{
	m_pDefaultPadAtlas = padAtlas;
	RecomputeCurrentController();
}

void oCGameInputDefList::Initialize(oCGameInputAtlas* padAtlas, oCGameInputAtlas* keyboardAtlas, bool keyboardAllowed)
{
	// All three values are set before the single recompute, so listeners are not signalled for a
	// half-finished setup.
	m_pDefaultPadAtlas = padAtlas;
	m_pKeyboardAtlas = keyboardAtlas;
	m_bKeyboardAllowed = keyboardAllowed;
	RecomputeCurrentController();
}

void oCGameInputDefList::SetKeyboardAllowed(bool allowed)
{
	if (allowed == m_bKeyboardAllowed)
		return;
	m_bKeyboardAllowed = allowed;
	RecomputeCurrentController();
}

// An allowed keyboard wins even when a pad is connected. Otherwise the pad's model id selects an
// atlas, with the default pad atlas for an unknown model or no pad.
void oCGameInputDefList::RecomputeCurrentController()
{
	oCGameInputAtlas* candidate = nullptr;
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (m_bKeyboardAllowed)
		candidate = m_pKeyboardAtlas;
	else if (input && input->HasPad())
	{
		candidate = FindAtlasPtrById(input->GetPadDriver()->GetModelId());
		if (!candidate)
			candidate = m_pDefaultPadAtlas;
	}
	else
		candidate = m_pDefaultPadAtlas;
	// With no candidate, such as an allowed keyboard without an atlas, the current atlas is kept.
	if (candidate)
		_SetCurrentController(candidate);
}

void oCGameInputDefList::_SetCurrentController(oCGameInputAtlas* atlas)
{
	if (atlas == m_pCurrentAtlas)
		return;
	// Stored before the signal, so a listener that asks the list already finds the new atlas.
	m_pCurrentAtlas = atlas;
	if (atlas)
		s_oControllerChangeCallBack.Call(*atlas);
}

oCGameInputDefList::oTControllerSignal& oCGameInputDefList::GrabOnRecomputeCurrentController()
{
	return s_oControllerChangeCallBack;
}

void oCGameInputDefList::Clear()
{
	// Textures are unloaded while the atlases still exist; the loop below deletes them.
	if (m_pDefaultPadAtlas)
		m_pDefaultPadAtlas->UnloadTexture();
	if (m_pKeyboardAtlas)
		m_pKeyboardAtlas->UnloadTexture();
	m_aoDefs.Clear();
	for (oCGameInputAtlas* atlas : m_apAtlases)
		delete atlas;
	m_apAtlases.Clear();
	// Reset directly rather than through _SetCurrentController, and no signal is sent. The
	// keyboard permission is left as it was.
	m_pCurrentAtlas = nullptr;
	m_pKeyboardAtlas = nullptr;
	m_pDefaultPadAtlas = nullptr;
	m_aoPadIdMap.Clear();
	// The per-controller entries point at atlases just freed.
	m_apControllerAtlases.Clear();
}

// A repeated start keeps the existing list. Stopping resets the pointer after the delete, so a
// later start can create a new one.
void _oCreateGameInputDefList(bool start)
{
	if (start && !g_pCGameInputDefList)
		g_pCGameInputDefList = new oCGameInputDefList;
	else if (!start)
	{
		delete g_pCGameInputDefList;
		g_pCGameInputDefList = nullptr;
	}
}
