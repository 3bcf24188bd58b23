#pragma once
// The game flags manager: the replaceable process-wide writer and reader of
// the 32-bit flags word of every level object. A default manager exists from
// static initialisation and is current unless a game installs its own:
//
//     class oCMyGameFlagsMgr : public oCGameFlagsMgr { ... };
//     oCMyGameFlagsMgr s_oMgr;   // in the game object
//     s_oMgr.SetAsSingleFlagsMgr();
//     oCGameFlagsMgr::GetCurrent()->SerializeFlags(s, object, flags);
//
// The current manager is set and read on the main thread.

#include "Basis/oFlagsMgr.h"
#include "Kernel/Runtime/oSingleton.h"

class oISerializer;
class oIGameObject;

// On the list of flags managers like every other.
class oCGameFlagsMgr : public oIFlagsMgr
{
public:
	using oIFlagsMgr::SerializeFlags;

	oCGameFlagsMgr();
	oCGameFlagsMgr(oCGameFlagsMgr const&) = delete;
	oCGameFlagsMgr& operator=(oCGameFlagsMgr const&) = delete;
	// The current manager becomes null when it is this one.
	virtual ~oCGameFlagsMgr();
	void Shutdown() override {}
	// Manager version (unsigned 32-bit, written 0, read and ignored), then
	// the flags (unsigned 32-bit). False at the first value that fails; a
	// failed read leaves the flags unchanged.
	virtual bool SerializeFlags(oISerializer& s, oIGameObject const& object, unsigned int& flags) const;

	// Makes this manager current, whatever was before.
	void SetAsSingleFlagsMgr() { *_GrabPointer() = this; }

	static oCGameFlagsMgr* GetCurrent() { return *_GrabPointer(); }
	static oCGameFlagsMgr** _GrabPointer() { return oCTSingleton<oCGameFlagsMgr>::_GrabPointer(); }
	// The process-wide default manager.
	static oCGameFlagsMgr& GetDefault();

private:
	struct oSDefaultTag
	{
	};
	explicit oCGameFlagsMgr(oSDefaultTag);
};
