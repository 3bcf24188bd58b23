/*
 * Files a category and an edition on metaclasses as user data, and decides from them and the class
 * flags which classes may be created. Reading falls back to a shared default when nothing is
 * filed. The walk over creatable classes passes each one through the same test that gives a
 * refusal its reason. The shared categories and editions are function-local statics, so static
 * constructors can use them during start-up whatever the order in which source files are
 * initialized.
 */
#include "Engine/Objects/oGoCategory.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oIcons.h"

typedef oCTMetaItemUserData<oCGameObjectEdition> oCGameObjectEditionUserData;

namespace
{
	// The fixed categories, built together on the first use of any.
	oCMetaClassCategory const& oFixedCategory(unsigned index)
	{
		// The order of the rows is fixed by the accessors below, which pass literal indices:
		// Build() passes 3 and gets "Level building". A new row belongs at the end, or every index
		// after it must change too.
		static oCMetaClassCategory const s_aCategories[] = {
			{oCTStrLiteral<char>("Default"), oIcons::Actor},
			{oCTStrLiteral<char>("Sample"), oIcons::Help},
			{oCTStrLiteral<char>("Test"), oIcons::Test},
			{oCTStrLiteral<char>("Level building"), oIcons::Level},
			{oCTStrLiteral<char>("Script & structure"), oIcons::Script},
			{oCTStrLiteral<char>("Render"), oIcons::Actor},
			{oCTStrLiteral<char>("Audio"), oIcons::Sound},
			{oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Editor/Icon/2dDesc.png")},
		};
		// The index is not checked here; the accessors pass 0 to 7, one for each row.
		return s_aCategories[index];
	}
} // namespace

namespace oGameObjectMetaClassCategory
{
	oCMetaClassCategory const& Default() { return oFixedCategory(0); }
	oCMetaClassCategory const& Sample() { return oFixedCategory(1); }
	oCMetaClassCategory const& Test() { return oFixedCategory(2); }
	oCMetaClassCategory const& Build() { return oFixedCategory(3); }
	oCMetaClassCategory const& Code() { return oFixedCategory(4); }
	oCMetaClassCategory const& Render() { return oFixedCategory(5); }
	oCMetaClassCategory const& Audio() { return oFixedCategory(6); }
	oCMetaClassCategory const& Ui() { return oFixedCategory(7); }
} // namespace oGameObjectMetaClassCategory

bool oCGameObjectEdition::CanBeCreated(oCTString<char>* reason) const
{
	// The reason is written on success too: it then receives the empty name, which clears any text
	// left in it by an earlier call.
	if (reason)
		*reason = m_sName;
	return m_sName.IsEmpty();
}

oCGameObjectEdition const& oCGameObjectEdition::Default()
{
	static oCGameObjectEdition const s_o;
	return s_o;
}

oCGameObjectEdition const& oCGameObjectEdition::Internal()
{
	// The name does two jobs here: an empty one makes CanBeCreated answer true, and "Internal"
	// both blocks creation and serves as the reason.
	static oCGameObjectEdition const s_o(oPlatform::GetLaunchMode() == oPlatform::ELaunchMode::Development ? oCTStr<char>()
																										   : oCTStrLiteral<char>("Internal"));
	return s_o;
}

oCGameObjectEdition const& oCGameObjectEdition::WorkInProgress()
{
	static oCGameObjectEdition const s_o(oCTStrLiteral<char>("Work in progress"));
	return s_o;
}

oCMetaClassCategory const& oSGameObjectClass::GetMetaClassCategory(oIMetaClass const& meta)
{
	oCMetaClassCategory const* category = oCMetaClassCategory::Get(meta);
	return category ? *category : oGameObjectMetaClassCategory::Default();
}

void oSGameObjectClass::SetMetaClassCategory(oIMetaClass& meta, oCMetaClassCategory const& category) { oCMetaClassCategory::Set(meta, category); }

oCGameObjectEdition const& oSGameObjectClass::GetMetaClassEdition(oIMetaClass const& meta)
{
	oIMetaItemUserData const* data = meta.FindUserDataRec(oCGameObjectEdition::c_uUserDataId);
	// The cast relies on the id alone, so whatever is filed under c_uUserDataId must be an
	// oCGameObjectEditionUserData, as SetMetaClassEdition does.
	return data ? static_cast<oCGameObjectEditionUserData const*>(data)->GetValue() : oCGameObjectEdition::Default();
}

void oSGameObjectClass::SetMetaClassEdition(oIMetaClass const& meta, oCGameObjectEdition const& edition)
{
	// Editions are filed on the registry's own metaclasses, which the class
	// registration hands out as const once they are built.
	const_cast<oIMetaClass&>(meta).AddUserData(*_oNewParam<oCGameObjectEditionUserData>(oCGameObjectEdition::c_uUserDataId, edition));
}

bool oSGameObjectClass::CanMetaClassBeCreated(oIMetaClass const& meta, oCTString<char>* reason)
{
	// The flags are tested before the edition, so an abstract class that is also a work in
	// progress reports "Abstract".
	if (meta.HasFlags(oSMetaFlags::Abstract))
	{
		if (reason)
			*reason = oCTStrLiteral<char>("Abstract");
		return false;
	}
	if (meta.HasFlags(oSMetaFlags::Obsolete))
	{
		if (reason)
			*reason = oCTStrLiteral<char>("Obsolete");
		return false;
	}
	// From here the edition alone decides, and it also writes the reason.
	return GetMetaClassEdition(meta).CanBeCreated(reason);
}

void oSGameObjectClass::IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType> const& call)
{
	// The root is found by its id at every call, so classes registered since the last call are
	// taken into account.
	if (oIMetaClass const* base = oCMetaClassLister::GrabInstance()->TryFindMetaClass(c_uGameObjectClassId))
		IterateCreatableClasses(*base, call);
}

void oSGameObjectClass::IterateCreatableClasses(oIMetaClass const& base, oCTCall1<oIMetaClass const&, oIteration::EType> const& call)
{
	base.IterateInheritedClasses(
		[&call](oIMetaClass const& meta) -> int {
			// Continue skips only this class; any other answer would end the walk and lose the
			// creatable classes after it. The reason is not needed here, hence the null.
			if (!CanMetaClassBeCreated(meta, nullptr))
				return oIteration::Continue;
			// The caller's answer is handed on unchanged, which is how it stops the walk early.
			return call.Call(meta);
		},
		true);
}

oREGISTER_CLASS(oIUniqueNameAccess)

void oIUniqueNameAccess::StaticConstructor(oCMetaClass&)
{
}

// They hold the place of editor menus (popup adapters, transform copy) that
// this system does not build.
static oCGlobalFunction s_oCreateGameCompositeUiHandlersHook(&oNullGlobalFunction, oStartup::c_uClassHandlers, "_oCreateGameCompositeUiHandlers");
static oCGlobalFunction s_oSerializablePopupMenuAdapterHook(&oNullGlobalFunction, oStartup::c_uClassHandlers, "_oSerializablePopupMenuAdapter");
// Filed under another start-up stage than the two hooks above, though all three run the same null
// function.
static oCGlobalFunction s_oInitTermGameObjectTransformCopyHook(&oNullGlobalFunction, oStartup::c_uObjectTransforms, "_oInitTermGameObjectTransformCopy");
