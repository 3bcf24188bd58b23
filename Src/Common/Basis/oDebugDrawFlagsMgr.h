#pragma once
// Debug-draw categories: oCDebugDrawFlagsMgr is the one registry of the
// switches that debug drawing asks before it draws (boxes, axes, light
// ranges...). Subsystems register their categories at start-up; the on/off
// states are saved and loaded as a reflected object so the editor keeps them.
//
//     oCDebugDrawFlagsMgr& flags = *oCDebugDrawFlagsMgr::GetSingleton();
//     flags.RegisterFlag(c_iMyFlag, "Navigation", oIcons::DebugDraw);
//     if (info.HasFlag(c_iMyFlag))  // oCDebugDrawInfo: registered and on
//         DrawNavMesh(renderer);
//
// A load merges: a registered id takes only the stored state, an unknown id
// is appended with an empty label (so it counts as unregistered but keeps its
// state for when it registers). Used on the main thread.

#include "Basis/oFlagsMgr.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Serialization/oSerializer.h"

class oCRecSubject;

// One named on/off switch; only the state is stored.
class oCDebugDrawFlag : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCDebugDrawFlag, oISerializable, 264420754)
public:
	static constexpr unsigned c_uActiveAttributeId = 264420867;

	bool Serialize(oISerializer& s) override;

	// The editor's flag list: a flag shows with its label and icon only once
	// registered, so one loaded from a saved list but unknown stays hidden.
	oCTStr<char> const& Ui_GetLabelCb() const { return m_sLabel; }
	oCTStr<char> const& Ui_GetIconCb() const { return m_sIcon; }
	bool Ui_GetVisibleCb() const { return m_sLabel.IsNotEmpty(); }

	bool m_bActive = false;
	oCTString<char> m_sLabel;
	oCTString<char> m_sIcon;
};

// On the list of flags managers; the latest built is the process-wide one.
class oCDebugDrawFlagsMgr : public oISerializable, public oCTSingleton<oCDebugDrawFlagsMgr>, public oIFlagsMgr
{
	oREFLECTED_VIRTUAL_CLASS(oCDebugDrawFlagsMgr, oISerializable, 264420752)
public:
	static constexpr unsigned c_uFlagsAttributeId = 264504211;
	typedef oCTCall3<oCRecSubject const&, oCRecSubject const&, unsigned, void> oTModifiedCall;

	oCDebugDrawFlagsMgr() = default;
	oCDebugDrawFlagsMgr(oCDebugDrawFlagsMgr const&) = default;
	oCDebugDrawFlagsMgr& operator=(oCDebugDrawFlagsMgr const&) = default;

	// A registered id keeps its state and takes the new label and icon;
	// another is appended, off.
	oCDebugDrawFlag* RegisterFlag(int id, oCTStr<char> const& label, oCTStr<char> const& icon);
	// Keeps the order of the others; an unknown id is ignored.
	void UnregisterFlag(int id);
	bool IsFlagActive(int id) const;
	// Registered with a non-empty label.
	bool IsFlagRegistered(int id) const;
	oCDebugDrawFlag* _FindFlag(int id) const;
	oCDebugDrawFlag* _FindFlag(int id, unsigned& index) const;
	void ClearAllRegisteredFlags();

	// ids then flags. A read whose two vectors differ in length, or that
	// fails part-way, merges nothing and fails (the reader then resets the
	// object it failed to load, as it does every main object).
	bool Serialize(oISerializer& s) override;
	// Reads a stored registry aside and merges it only when the whole read
	// succeeds, so a bad file leaves the registrations as they were.
	bool LoadFlagsFromFile(oCTStr<char> const& path, bool binary);

	void SetModificationCallback(oTModifiedCall const& call) { m_oModified = call; }
	// Forwards to the current registry's modification callback, when set.
	static void Ui_FlagModifiedNotification(oCRecSubject const& object, oCRecSubject const& member, unsigned cause);

	oCTVector<int> const& GetIds() const { return m_viIds; }
	oCTVector<oCDebugDrawFlag> const& GetFlags() const { return m_vFlags; }

private:
	void _Merge(oCTVector<int> const& ids, oCTVector<oCDebugDrawFlag> const& flags);

	oCTVector<int> m_viIds;
	oCTVector<oCDebugDrawFlag> m_vFlags;
	oTModifiedCall m_oModified;
};

// The engine's own categories, registered by the start-up hook of priority
// 1750 and cleared at shut-down.
namespace oEngineDebugDrawFlags
{
	constexpr int c_iWorldOBox = 264442687;
	constexpr int c_iGraphic = 264442688;
	constexpr int c_iLight = 264442689;
	constexpr int c_iSound = 264442690;
	constexpr int c_iFx = 278977177;
	constexpr int c_iCinematic = 278977178;
	constexpr int c_i3dLines = 302440769;
	constexpr int c_iEntitySpawner = 302440770;
	constexpr int c_iCamera = 302440771;
	constexpr int c_iDummy = 302440772;
} // namespace oEngineDebugDrawFlags

void _oInitTermDebugDrawFlagsMgr(bool start);
