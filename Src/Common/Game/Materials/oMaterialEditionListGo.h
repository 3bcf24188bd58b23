#pragma once
// A level object for editing materials inside a running level: a list of
// entries, each naming a material file and holding the definition that
// shows the loaded material and writes it back to disk. Internal edition;
// never updated per frame.
//
//     oCMaterialEditionListGo* list = ...;            // read from a level
//     list->Ui_AddMaterial();
//     oCMaterialEditionListEntry& entry = *list->m_vpMaterials.GetLast();
//     entry.SetMaterialRef(ref);                      // loads and shows it
//     entry.GetMaterial().m_bFog = false;
//     entry.GetMaterial().UpdateMaterialFromDefinition();
//     entry.Ui_Save();                                // writes the material file
//
// Main thread only.

#include "Engine/Objects/oGameObject.h"
#include "Game/Materials/oMaterialDef.h"

class oCMaterialEditionListEntry : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialEditionListEntry, oISerializable, 0x4DFD3EE)
public:
	oCMaterialEditionListEntry() = default;
	oCMaterialEditionListEntry(oCMaterialEditionListEntry const&) = default;
	oCMaterialEditionListEntry& operator=(oCMaterialEditionListEntry const&) = default;

	oCTResourceRef<oCMaterial> const& GetMaterialRef() const { return m_rMaterial; }
	// A reference that is not empty loads the material and shows it in the definition.
	void SetMaterialRef(oCTResourceRef<oCMaterial> const& ref);
	oCMaterialDef& GetMaterial() { return m_oDefinition; }
	oCMaterialDef const& GetMaterial() const { return m_oDefinition; }
	// The definition is edited in place: the argument is not used.
	void SetMaterial(oCMaterialDef const&) {}
	oCTResourcePtr<oCMaterial> const& GetLoadedMaterial() const { return m_pMaterial; }

	// The reference only; reading one that is not empty loads and shows it.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out = m_rMaterial.GetPath(); }
	// Writes the material to the referenced file; false (the editor's
	// "nothing to refresh"), whatever the write gave.
	bool Ui_Save();

private:
	void _LoadAndShow();

	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCMaterialDef m_oDefinition;
};

class oCMaterialEditionListGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialEditionListGo, oCGameObject, 0x4DFD312)
public:
	oCMaterialEditionListGo();
	~oCMaterialEditionListGo() override;
	oCMaterialEditionListGo(oCMaterialEditionListGo const&) = delete;
	oCMaterialEditionListGo& operator=(oCMaterialEditionListGo const&) = delete;

	// The game object, then the entries as owned polymorphic objects.
	bool Serialize(oISerializer& s) override;
	// Appends an empty entry; true.
	bool Ui_AddMaterial();
	void DestroyEntries();

	oCTVector<oCMaterialEditionListEntry*> m_vpMaterials;
};
