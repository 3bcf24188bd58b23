/*
 * Defines one empty function for each UI handler family and one file-local oCGlobalFunction object
 * that ties it to a start-up priority. Constructing these objects during static initialisation is
 * all the work done here; the functions have no effect whenever they are called. The hooks are
 * grouped by stage: native accesses, root class, classes, preferences and last. Two of them carry
 * oNullGlobalFunction instead of a function defined here.
 */
#include "Ui/Commands/oUIValueHandlerHooks.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The argument, called start in the header, is unnamed because no body reads it. A family can be
// given a body here without touching its hook, which refers to the function by address. Changing a
// parameter type here but not in the header would declare an overload rather than raise an error
// at the definition.
void _oCreateBasicUiHandlers(bool) {}
void _oCreateCollectionUiHandlers(bool) {}
void _oCreateColorRampUiHandler(bool) {}
void _oCreateColorUiHandler(bool) {}
void _oCreateCurveControlUiHandler(bool) {}
void _oCreateCurveUiHandler(bool) {}
void _oRegisterDefaultEnumValuesUiHandler(bool) {}
void _oCreateExternalValueUiHandlers(bool) {}
void _oCreateVec2RampUiHandler(bool) {}
void _oCreateVariantUiHandlers(bool) {}
void _oCreateKernelUiHandlers(bool) {}
void _oCreateMathSpecificAccessUiHandlers(bool) {}
// The root class default is alone in its stage, between the native group above and the class group
// below; the header gives these 6000, 5000 and 3900.
void _oCreateRootClassDefaultUiHandlers(bool) {}
void _oFlagSetUiHandler(bool) {}
void _oGamePtrUiHandler(bool) {}
void _oGoStateUiHandler(bool) {}
void _oIRsSettingsGroupUiHandler(bool) {}
void _oCreateExtentUnionUiHandlers(bool) {}
void _oExternalValuesUiHandlers(bool) {}
void _oCreateUniqueIdFieldsUiHandlers(bool) {}
void _oCreateMathAdditionnalAccessUiHandlers(bool) {}
void _oCreateEventTrackUiHandlers(bool) {}
void _oCreateLine3dUiHandlers(bool) {}
void _oVec3ValueComputeUiHandler(bool) {}
void _oRenderUiHandlers(bool) {}
void _oVisualEffectParticleUiHandler(bool) {}
void _oParticleSettingUiHandler(bool) {}
void _oC3dParticleEffectorSizeRampSettingsUiHandler(bool) {}
void _oC3dParticleEffectorAlphaRampSettingsUiHandler(bool) {}
void _oC3dParticleEffectorSubImageIndexSettingsUiHandler(bool) {}
void _oShadowRenderSettingsUiHandler(bool) {}
void _oParticleEmitterUiHandler(bool) {}
void _oColorValueComputeUiHandler(bool) {}
void _oLocalSentenceUiHandlers(bool) {}
void _oSynchronizableUiHandler(bool) {}
// This one belongs to the final stage, not to the class group whose functions precede it.
void _oClearValuesUiReflectionClipboard(bool) {}

namespace
{
	// The objects have internal linkage, so no other source file can name them; they matter only
	// through their constructors, which run from top to bottom within this file. When this code is
	// linked from a static library, the linker takes the object file in only if some symbol of it
	// is needed, and without it none of the hooks exist.
	oCGlobalFunction g_oCreateBasicUiHandlersHook(&_oCreateBasicUiHandlers, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateCollectionUiHandlersHook(&_oCreateCollectionUiHandlers, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateColorRampUiHandlerHook(&_oCreateColorRampUiHandler, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateColorUiHandlerHook(&_oCreateColorUiHandler, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateCurveControlUiHandlerHook(&_oCreateCurveControlUiHandler, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateCurveUiHandlerHook(&_oCreateCurveUiHandler, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oRegisterDefaultEnumValuesUiHandlerHook(&_oRegisterDefaultEnumValuesUiHandler, oStartup::c_uNativeAccesses, nullptr);
	// Easily confused with _oExternalValuesUiHandlers, which is a separate function hooked in the
	// later class group. Swapping the two would still compile, since both take a bool and return
	// nothing.
	oCGlobalFunction g_oCreateExternalValueUiHandlersHook(&_oCreateExternalValueUiHandlers, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateVec2RampUiHandlerHook(&_oCreateVec2RampUiHandler, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateVariantUiHandlersHook(&_oCreateVariantUiHandlers, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateKernelUiHandlersHook(&_oCreateKernelUiHandlers, oStartup::c_uNativeAccesses, nullptr);
	oCGlobalFunction g_oCreateMathSpecificAccessUiHandlersHook(&_oCreateMathSpecificAccessUiHandlers, oStartup::c_uNativeAccesses, nullptr);
	// The resource-reference handlers: present, never called.
	oCGlobalFunction g_oResourceRefUiHandlersHook(&oNullGlobalFunction, oStartup::c_uNativeAccesses, nullptr);
	// The stage is decided by the constant, not by the position in this list. Moving a hook to
	// another stage means changing its constant, and the priority headings in the header should
	// follow.
	oCGlobalFunction g_oCreateRootClassDefaultUiHandlersHook(&_oCreateRootClassDefaultUiHandlers, oStartup::c_uRootClassHandlers, nullptr);
	oCGlobalFunction g_oFlagSetUiHandlerHook(&_oFlagSetUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oGamePtrUiHandlerHook(&_oGamePtrUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oGoStateUiHandlerHook(&_oGoStateUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oIRsSettingsGroupUiHandlerHook(&_oIRsSettingsGroupUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oCreateExtentUnionUiHandlersHook(&_oCreateExtentUnionUiHandlers, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oExternalValuesUiHandlersHook(&_oExternalValuesUiHandlers, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oCreateUniqueIdFieldsUiHandlersHook(&_oCreateUniqueIdFieldsUiHandlers, oStartup::c_uClassHandlers, nullptr);
	// The doubled n in "Additionnal" is part of the identifier and has to match in the header, the
	// definition and this hook.
	oCGlobalFunction g_oCreateMathAdditionnalAccessUiHandlersHook(&_oCreateMathAdditionnalAccessUiHandlers, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oCreateEventTrackUiHandlersHook(&_oCreateEventTrackUiHandlers, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oCreateLine3dUiHandlersHook(&_oCreateLine3dUiHandlers, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oVec3ValueComputeUiHandlerHook(&_oVec3ValueComputeUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oRenderUiHandlersHook(&_oRenderUiHandlers, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oVisualEffectParticleUiHandlerHook(&_oVisualEffectParticleUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oParticleSettingUiHandlerHook(&_oParticleSettingUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oC3dParticleEffectorSizeRampSettingsUiHandlerHook(&_oC3dParticleEffectorSizeRampSettingsUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oC3dParticleEffectorAlphaRampSettingsUiHandlerHook(&_oC3dParticleEffectorAlphaRampSettingsUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oC3dParticleEffectorSubImageIndexSettingsUiHandlerHook(&_oC3dParticleEffectorSubImageIndexSettingsUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oShadowRenderSettingsUiHandlerHook(&_oShadowRenderSettingsUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oParticleEmitterUiHandlerHook(&_oParticleEmitterUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oColorValueComputeUiHandlerHook(&_oColorValueComputeUiHandler, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oLocalSentenceUiHandlersHook(&_oLocalSentenceUiHandlers, oStartup::c_uClassHandlers, nullptr);
	oCGlobalFunction g_oSynchronizableUiHandlerHook(&_oSynchronizableUiHandler, oStartup::c_uClassHandlers, nullptr);
	// The resource-reference preferences: present, never called.
	oCGlobalFunction g_oResourceRefUiPreferencesHook(&oNullGlobalFunction, oStartup::c_uUiPreferences, nullptr);
	// Uses c_uLast, which the header lists as priority 0, the lowest value named there.
	oCGlobalFunction g_oClearValuesUiReflectionClipboardHook(&_oClearValuesUiReflectionClipboard, oStartup::c_uLast, nullptr);
} // namespace
