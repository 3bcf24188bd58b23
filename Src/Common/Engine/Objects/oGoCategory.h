#pragma once
// Game-object class categories and editions: the level editor lists the game
// object classes a designer may create, grouped by category, and hides those
// that are abstract, obsolete or kept to an edition. A level-object class
// files itself from its static constructor:
//
//     void oCMyTrigger::StaticConstructor(oCMetaClass& meta)
//     {
//         oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Build());
//         oSGameObjectClass::SetMetaClassEdition(meta, oCGameObjectEdition::WorkInProgress());
//     }
//
// An edition with an empty name is creatable; a class without an edition of
// its own takes that of its nearest super class that has one. Editions and
// categories are set during start-up and read on the main thread.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oIteration.h"
#include "Kernel/Strings/oString.h"
#include "Reflection/oAccess.h"
#include "Reflection/oMetaCategory.h"

// The fixed categories, built on first use.
namespace oGameObjectMetaClassCategory
{
	oCMetaClassCategory const& Default(); // "Default"
	oCMetaClassCategory const& Sample();  // "Sample"
	oCMetaClassCategory const& Test();    // "Test"
	oCMetaClassCategory const& Build();   // "Level building"
	oCMetaClassCategory const& Code();    // "Script & structure"
	oCMetaClassCategory const& Render();  // "Render"
	oCMetaClassCategory const& Audio();   // "Audio"
	oCMetaClassCategory const& Ui();      // "Ui"
} // namespace oGameObjectMetaClassCategory

class oCGameObjectEdition
{
public:
	// The metaclass user-data id under which a class keeps its edition.
	static constexpr unsigned c_uUserDataId = 13246;

	oCGameObjectEdition() = default;
	explicit oCGameObjectEdition(oCTStr<char> const& name) : m_sName(name) {}

	oCTString<char> const& GetName() const { return m_sName; }
	// True when the name is empty; the reason, when asked, is the name.
	bool CanBeCreated(oCTString<char>* reason) const;

	// The empty edition.
	static oCGameObjectEdition const& Default();
	// Empty when the launch mode was the developer mode ("-dev") at its first
	// use, "Internal" otherwise: fixed from then on.
	static oCGameObjectEdition const& Internal();
	// "Work in progress": never creatable.
	static oCGameObjectEdition const& WorkInProgress();

private:
	oCTString<char> m_sName;
};

// The static operations that game objects offer on their classes. Each takes
// the metaclass of a game-object class.
struct oSGameObjectClass
{
	// The category stored on the class or its nearest super class; the
	// game-object Default category when none.
	static oCMetaClassCategory const& GetMetaClassCategory(oIMetaClass const& meta);
	static void SetMetaClassCategory(oIMetaClass& meta, oCMetaClassCategory const& category);
	// The edition of the class or its nearest super class; Default when none.
	static oCGameObjectEdition const& GetMetaClassEdition(oIMetaClass const& meta);
	// Gives the class a copy of the edition; a class is given one at most
	// once (the first is the one found).
	static void SetMetaClassEdition(oIMetaClass const& meta, oCGameObjectEdition const& edition);
	// False with "Abstract", else "Obsolete", else the edition's answer and
	// name. The reason is written only when given.
	static bool CanMetaClassBeCreated(oIMetaClass const& meta, oCTString<char>* reason);
	// The class id of the game-object interface, the root of the classes a
	// designer creates.
	static constexpr unsigned c_uGameObjectClassId = 6033;

	// Calls the call for every creatable class below the game-object
	// interface (indirect heirs included) until it answers other than
	// Continue; nothing while that class is not registered.
	static void IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType> const& call);
	// The same below another base class.
	static void IterateCreatableClasses(oIMetaClass const& base, oCTCall1<oIMetaClass const&, oIteration::EType> const& call);
};

// The editor's access to objects with a unique name; no code of its own.
class oIUniqueNameAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIUniqueNameAccess, oIAccess, 2635714)
	oREFLECTED_ABSTRACT
};
