/*
 * Stores the chapters and other technics that the game menu shows, and makes them known to
 * oCK7GameMenuGs while the object is registered. The object passes each registration step on to
 * every entry of its two tables, and the entries resolve their checkpoints, prepare their
 * sentences and request their pictures. Checkpoint pointers are bound to this object in the
 * constructor. Loading may later overwrite entries by assignment, so the chapter's assignment has
 * to keep that binding.
 */
#include "Tarn/FrontEnd/oK7GameMenuSettingsGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7FixedArray.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

namespace
{
	unsigned oK7StoredMinor(oISerializer& s, unsigned classId, unsigned current)
	{
		// The minor that decides the layout: the current one when saving, the stored class's when
		// loading.
		return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
	}

	void oK7LoadUiPicture(oTK7TextureRef& picture)
	{
		// Requested only when the reference names a picture and holds no resource yet, so a
		// repeated call asks for nothing.
		if (!picture.IsEmpty() && !picture.m_pResource)
			picture.m_pResource = oCTexture::Request(picture, oCRscRequest(oCTexture::RqUi));
	}

	bool oK7SerializeSentence(oISerializer& s, oCLocalSentence& sentence) { return oSTSerialize<oCLocalSentence>::Serialize(s, sentence, nullptr); }
	bool oK7SerializePicture(oISerializer& s, oTK7TextureRef& picture) { return oSTSerialize<oTK7TextureRef>::Serialize(s, picture, nullptr); }

	// The stored count, the first N read in place, the missing ones reset.
	template <class T, unsigned N>
	bool oK7SerializeDescs(oISerializer& s, T (&items)[N])
	{
		unsigned read = 0;
		if (!oK7SerializeFixedArray(s, items, N, read, [](oISerializer& s, T& item) { return s.Serialize(item, ""); }))
			return false;
		// With 3 entries read, entries 3 to N - 1 become new ones, so nothing from before the load
		// survives. Saving must skip this, as it would wipe live entries.
		if (!s.IsSaving())
			for (unsigned i = read; i < N; ++i)
				items[i] = T();
		return true;
	}
} // namespace

// --- chapter -------------------------------------------------------------------------------------

void oCK7LevelSettingsItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn LevelSettingsItemDesc"));
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7LevelSettingsItemDesc)

oCK7LevelSettingsItemDesc::oCK7LevelSettingsItemDesc(oCK7LevelSettingsItemDesc const& other)
	: m_lsLevelName(other.m_lsLevelName), m_oCheckPoint(other.m_oCheckPoint), m_rPicture(other.m_rPicture)
{
}

oCK7LevelSettingsItemDesc& oCK7LevelSettingsItemDesc::operator=(oCK7LevelSettingsItemDesc const& other)
{
	// The owner stays: only the name of the checkpoint is taken.
	m_lsLevelName = other.m_lsLevelName;
	m_oCheckPoint = other.m_oCheckPoint;
	m_rPicture = other.m_rPicture;
	return *this;
}

bool oCK7LevelSettingsItemDesc::Serialize(oISerializer& s)
{
	// Stored order is checkpoint, name, picture, although the name is declared first in the copy
	// constructor; changing it would misread existing data.
	unsigned const minor = oK7StoredMinor(s, c_uClassId, c_uMinor);
	if (!oISerializable::Serialize(s) || !m_oCheckPoint.Serialize(s, nullptr) || !oK7SerializeSentence(s, m_lsLevelName))
		return false;
	if (minor < 1)
	{
		// An older chapter has no picture.
		if (!s.IsSaving())
			m_rPicture = oTK7TextureRef();
		return true;
	}
	return oK7SerializePicture(s, m_rPicture);
}

void oCK7LevelSettingsItemDesc::OnGameRegister()
{
	m_oCheckPoint._TryToResolve(oSGoPtrResolvingChangeReason::EType(2));
	m_lsLevelName.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	oK7LoadUiPicture(m_rPicture);
}

void oCK7LevelSettingsItemDesc::OnPostGameRegister()
{
	// Only the checkpoint and the sentence have a second step; the picture was fully requested at
	// registration.
	m_oCheckPoint.SceneChanged();
	m_lsLevelName.OnPostGameRegister();
}

void oCK7LevelSettingsItemDesc::OnGameUnregister()
{
	m_oCheckPoint.Unresolve();
	m_lsLevelName.OnGameUnregister();
	// Pairs with the request made in OnGameRegister.
	m_rPicture.Unload();
}

// --- other technic -------------------------------------------------------------------------------

void oCK7OtherTechnicItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn OtherTechnicItemDesc"));
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7OtherTechnicItemDesc)

bool oCK7OtherTechnicItemDesc::Serialize(oISerializer& s)
{
	unsigned const minor = oK7StoredMinor(s, c_uClassId, c_uMinor);
	if (!oISerializable::Serialize(s) || !oK7SerializeSentence(s, m_lsName) || !oK7SerializeSentence(s, m_lsDesc) ||
		!s.Serialize(m_sIdentifier, nullptr) || !oK7SerializePicture(s, m_rPicture))
		return false;
	// Cleared before the version tests: data of minor 0 leaves both ids empty and data of minor 1
	// leaves only the second empty, even if this object held values before. When saving, the ids
	// are about to be written and must stay.
	if (!s.IsSaving())
	{
		m_sInputId.Clear();
		m_sInputSecId.Clear();
	}
	if (minor >= 1 && !s.Serialize(m_sInputId, nullptr))
		return false;
	return minor < 2 || s.Serialize(m_sInputSecId, nullptr);
}

void oCK7OtherTechnicItemDesc::OnGameRegister()
{
	m_lsName.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	m_lsDesc.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	oK7LoadUiPicture(m_rPicture);
}

void oCK7OtherTechnicItemDesc::OnPostGameRegister()
{
	m_lsName.OnPostGameRegister();
	m_lsDesc.OnPostGameRegister();
}

void oCK7OtherTechnicItemDesc::OnGameUnregister()
{
	m_lsName.OnGameUnregister();
	m_lsDesc.OnGameUnregister();
	m_rPicture.Unload();
}

// --- settings ------------------------------------------------------------------------------------

void oCK7GameMenuSettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("GameMenu Settings"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/2dDesc.png"));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Ui());
}
oREGISTER_CLASS(oCK7GameMenuSettingsGo)

oCK7GameMenuSettingsGo::oCK7GameMenuSettingsGo()
{
	// The checkpoints resolve for this object, in the default context.
	for (oCK7LevelSettingsItemDesc& level : m_aoLevelSettings)
		level.m_oCheckPoint._Rebuild(this, *oCTRegisterClass<oCEntitySpawnerGo>::MetaClass());
}

bool oCK7GameMenuSettingsGo::Serialize(oISerializer& s)
{
	unsigned const minor = oK7StoredMinor(s, c_uClassId, c_uMinor);
	// Chapters come first in the data, the technics after them. A failure in the chapters returns
	// before the technics are touched.
	if (!oIImmaterialGo::Serialize(s) || !oK7SerializeDescs(s, m_aoLevelSettings))
		return false;
	if (minor < 1)
	{
		// No other technics before minor 1: all keep their defaults.
		if (!s.IsSaving())
			for (oCK7OtherTechnicItemDesc& technic : m_aoOtherTechnics)
				technic = oCK7OtherTechnicItemDesc();
		// Success, not failure: data of minor 0 is complete at this point.
		return true;
	}
	return oK7SerializeDescs(s, m_aoOtherTechnics);
}

void oCK7GameMenuSettingsGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	for (oCK7LevelSettingsItemDesc& level : m_aoLevelSettings)
		level.OnGameRegister();
	for (oCK7OtherTechnicItemDesc& technic : m_aoOtherTechnics)
		technic.OnGameRegister();
	// Comes after the loops, so the menu receives settings whose entries have all been registered.
	// It is handed a raw pointer, which OnGameUnregister must withdraw with the matching call.
	oCK7GameMenuGs::RegisterGameMenuSettings(this);
}

void oCK7GameMenuSettingsGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	// A checkpoint of a level not loaded yet resolves when it comes.
	for (oCK7LevelSettingsItemDesc& level : m_aoLevelSettings)
		level.OnPostGameRegister();
	for (oCK7OtherTechnicItemDesc& technic : m_aoOtherTechnics)
		technic.OnPostGameRegister();
}

void oCK7GameMenuSettingsGo::OnGameUnregister()
{
	// Entries let go of their checkpoints, sentences and pictures before the base unregisters; the
	// menu is told last.
	for (oCK7LevelSettingsItemDesc& level : m_aoLevelSettings)
		level.OnGameUnregister();
	for (oCK7OtherTechnicItemDesc& technic : m_aoOtherTechnics)
		technic.OnGameUnregister();
	oIImmaterialGo::OnGameUnregister();
	oCK7GameMenuGs::UnregisterGameMenuSettings(this);
}

oCK7OtherTechnicItemDesc const* oCK7GameMenuSettingsGo::FindOtherTechnic(oCTStr<char> const& identifier, unsigned& position) const
{
	// The first match wins: with the same identifier at 2 and 5, position becomes 2. Without a
	// match position is not written, so callers must test the pointer before using it. The pointer
	// leads into this object's own table, so it must not outlive the object, and a later load can
	// change the entry behind it.
	for (unsigned i = 0; i < c_uOtherTechnicCount; ++i)
		if (m_aoOtherTechnics[i].m_sIdentifier == identifier)
		{
			position = i;
			return &m_aoOtherTechnics[i];
		}
	return nullptr;
}
