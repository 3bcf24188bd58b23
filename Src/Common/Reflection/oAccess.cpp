#include "Reflection/oAccess.h"

#include "Kernel/Containers/oAlloc.h"

void oIAccess::StaticConstructor(oCMetaClass&) {}
void oIPopupMenuAccess::StaticConstructor(oCMetaClass&) {}
void oIMemberNotificationAccess::StaticConstructor(oCMetaClass&) {}
void oIValuesUiAccess::StaticConstructor(oCMetaClass&) {}
void oCFuncValuesUiAccess::StaticConstructor(oCMetaClass&) {}
void oISaveRestoreAccess::StaticConstructor(oCMetaClass&) {}
void oIConfirmDestroyAccess::StaticConstructor(oCMetaClass&) {}
void oIDuplicateAccess::StaticConstructor(oCMetaClass&) {}
void oIDeleteAccess::StaticConstructor(oCMetaClass&) {}
void oIDraw3dAccess::StaticConstructor(oCMetaClass&) {}
void oCFuncDraw3dAccess::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oIAccess)
oREGISTER_CLASS(oIPopupMenuAccess)
oREGISTER_CLASS(oIMemberNotificationAccess)
oREGISTER_CLASS(oIValuesUiAccess)
oREGISTER_CLASS(oCFuncValuesUiAccess)
oREGISTER_CLASS(oISaveRestoreAccess)
oREGISTER_CLASS(oIConfirmDestroyAccess)
oREGISTER_CLASS(oIDuplicateAccess)
oREGISTER_CLASS(oIDeleteAccess)
oREGISTER_CLASS(oIDraw3dAccess)
oREGISTER_CLASS(oCFuncDraw3dAccess)

void oCreateMemberNotificationAdapter(oIMetaField& field, oCFuncMemberNotificationAccess::oTFunction function)
{
	field.AddAdapter(*oNew<oCTMetaAdapterImpl<oIMemberNotificationAccess, oCFuncMemberNotificationAccess>>(function), nullptr);
}

void oIMemberNotificationAccess::NotifyHierarchy(oCRecSubject const& changed, oSMemberNotificationCause::EType cause)
{
	oIMetaClass const* api = oCTRegisterClass<oIMemberNotificationAccess>::MetaClass();
	for (oCRecSubject const* level = &changed; level; level = level->GetParent())
	{
		if (oIMetaField const* field = level->GetField())
		{
			void* found = level->GetAspect() ? field->FindAdaptedApi(c_uClassId, *level->GetAspect()) : field->FindAdaptedApi(c_uClassId);
			if (found)
				static_cast<oIMemberNotificationAccess*>(found)->FieldSet(*level, changed, cause);
		}
		if (api)
			if (void* found = level->oCSubject::FindApi(*api, true))
				static_cast<oIMemberNotificationAccess*>(found)->FieldSet(*level, changed, cause);
	}
}
